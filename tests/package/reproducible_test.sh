#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package twice from the commit checked out here, in two
# clones that differ in their path, the umask, the locale, the time zone and
# the time of the build, and compares the two packages byte for byte, so
# that anyone can check that a package was built from its source. Where they
# differ, diffoscope (where installed) says how.
set -uo pipefail
cd "$(dirname "$0")/../.."
source=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A German locale of our own, since the machine need not have one.
mkdir -p "$work/locale"
localedef -i de_DE -f UTF-8 "$work/locale/de_DE.UTF-8" 2>/dev/null

build() {  # build <clone> <umask> <locale> <time zone>
    (
        umask "$2"
        LOCPATH=$work/locale LANG=$3 LC_ALL=$3 TZ=$4 bash -ec '
            git clone -q --no-hardlinks "$1" "$2"
            cd "$2"
            cmake --preset package >/dev/null
            cmake --build --preset package >/dev/null
            cpack --preset package >/dev/null' build "$source" "$1"
    ) || {
        echo "FAILED: the build in $1"
        exit 1
    }
}
first=$work/a
second="$work/a longer path/mit Ümlaut/b"
build "$first" 022 C.UTF-8 UTC
build "$second" 002 de_DE.UTF-8 Pacific/Chatham  # UTC+13:45, a minute or more later

debs=("$first"/build/release/quaderfeld_*.deb "$second"/build/release/quaderfeld_*.deb)
sha256sum "${debs[@]}" | sed "s|$work/||"
if cmp -s "${debs[@]}"; then
    echo "reproducible: 1 passed, 0 failed"
    exit 0
fi
echo "FAILED: the two packages differ"
if command -v diffoscope >/dev/null; then
    diffoscope --text - --max-report-size 200000 "${debs[@]}"
else
    diff <(dpkg-deb -c "${debs[0]}") <(dpkg-deb -c "${debs[1]}")
fi
echo "reproducible: 0 passed, 1 failed"
exit 1
