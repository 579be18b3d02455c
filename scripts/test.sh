#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game and runs every test: optimised (and from the same tree the
# Debian package, with its checks), then everything again under
# AddressSanitizer and UndefinedBehaviorSanitizer, built with clang, but for
# the end-to-end tests that win a game, beside a short fuzzing run of the
# high-score file.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

# Each phase says when it began, so a slow one shows.
phase_start=$SECONDS
phase() {
  echo "=== $* (after $((SECONDS - phase_start)) s)"
}

phase "install: the Debian packages that are missing"
scripts/install-deps.sh test

phase "release: build"
cmake --preset release
cmake --build --preset release

# The sanitizer tree is built beside the release tests and the package's
# checks, which wait for windows and servers much of their time: at the
# lowest priority, so that it takes only the time they leave, and in a
# process group of its own (but in this session, whose share of the
# processors nice divides), so that a failure before it is done ends it whole.
set -m
nice -n 19 bash -c 'cmake --preset asan && cmake --build --preset asan' >build/asan-build.log 2>&1 &
asan_build=$!
set +m
trap 'kill -- "-$asan_build" 2>/dev/null || true' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
phase "asan: build begun, beside the release tests and the package"

phase "release: tests"
ctest --preset release

phase "package: built from the release tree, judged by lintian, unpacked and run"
tests/package/package_test.sh

phase "asan: the rest of its build"
built=0
wait "$asan_build" || built=$?
tail -n 3 build/asan-build.log
[ "$built" -eq 0 ] || { tail -n 40 build/asan-build.log >&2; echo "the asan build failed: build/asan-build.log" >&2; exit "$built"; }
# The fuzzer takes one core for 15 seconds (some 75,000 inputs to the
# codec) while the tests, which wait for windows and servers much of their
# time, take the rest.
phase "fuzz: any bytes as the high-score file, 15 seconds, beside the asan tests"
build/asan/tests/score_file_fuzzer -max_total_time=15 -max_len=2048 -print_final_stats=1 \
  -artifact_prefix="$root/build/asan/" >build/asan/fuzz.log 2>&1 &
fuzzer=$!
tests=0
ctest --preset asan || tests=$?
fuzzed=0
wait "$fuzzer" || fuzzed=$?
tail -n 12 build/asan/fuzz.log
phase "done"
[ "$fuzzed" -eq 0 ] || { echo "the fuzzer found a failure: build/asan/fuzz.log" >&2; exit "$fuzzed"; }
exit "$tests"
