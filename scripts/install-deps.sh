#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, playing and testing need,
# where they are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  cmake ninja-build g++            # the build
  qt6-base-dev                     # Qt 6 Widgets, Gui and Test
  qt6-translations-l10n            # Qt's own texts in German
  libgtest-dev libbenchmark-dev    # tests and benchmarks
  clang libclang-rt-14-dev         # the fuzz target
  xvfb xauth xdotool x11-utils     # end-to-end tests under an X server of their own
  faketime                         # ... with a clock that seeds the mines where the test knows them
  libxcb1-dev                      # the frame hints for X11 window managers
  desktop-file-utils appstream     # checks of the menu entry and the metainfo
  dpkg-dev lintian groff file locales  # the Debian package, its checks and manual pages
  python3-xlib xtrace              # bench/startup/measure.py
  fonts-liberation2 fonts-dejavu-core  # sans-serif faces where MS Sans Serif and Arial are missing
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
((${#missing[@]} == 0)) && exit 0

if ! command -v apt-get >/dev/null; then
  echo "Please install these Debian packages (or your system's equivalents): ${missing[*]}" >&2
  exit 1
fi
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing ${missing[*]}"
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
