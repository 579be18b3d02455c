#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The checks that take too long for the test command: the Debian package
# built twice from the commit checked out here, in two clones that differ in
# path, umask, locale, time zone and time, must be the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh longer
tests/package/reproducible_test.sh
