#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A game as a blind player plays it: keys only, with the screen reader Orca
# speaking in a desktop session of the test's own; prints what Orca said.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh screen-reader
cmake --preset release
cmake --build --preset release
ctest --preset screen-reader --verbose
