#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game under the desktops players use that the test command does not
# install: GNOME's mutter and Plasma's KWin as Wayland compositors, and the
# X11 window manager openbox, each nested in an X server of the tests' own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh desktops
cmake --preset release
cmake --build --preset release
ctest --preset desktops
