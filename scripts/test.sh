#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game and runs every test: optimised, then the Debian package's
# checks, then a short fuzzing run of the high-score file, then everything
# again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
scripts/install-deps.sh test

# Each phase says how long it took, so a slow one shows.
phase_start=$SECONDS
phase() {
  echo "=== $* (after $((SECONDS - phase_start)) s)"
}

run_tests() {
  phase "$1"
  cmake --preset "$1"
  cmake --build --preset "$1"
  ctest --preset "$1"
}

run_tests release

phase "package: built in a folder of its own, judged by lintian, unpacked and run"
tests/package/package_test.sh

phase "fuzz: any bytes as the high-score file, 30 seconds"
cmake --preset fuzz
cmake --build --preset fuzz
# The target works in a scratch folder of its own: give it absolute paths.
build/fuzz/tests/score_file_fuzzer -max_total_time=30 -max_len=2048 -print_final_stats=1 \
  -artifact_prefix="$root/build/fuzz/"

run_tests asan
phase "done"
