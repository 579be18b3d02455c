#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that a task needs, where they are missing.
# Uses sudo when not run as root.
#   install-deps.sh build    building and playing the game
#   install-deps.sh test     that, and everything the test command runs
#   install-deps.sh longer   building the package, for scripts/longer-checks.sh
#   install-deps.sh desktops the game under mutter, KWin and openbox, for
#                            scripts/desktop-checks.sh
set -euo pipefail

build=(
  cmake ninja-build g++            # the build
  qt6-base-dev                     # Qt 6 Widgets and Gui
  qt6-translations-l10n            # Qt's own texts in German
  libxcb1-dev                      # the frame hints for X11 window managers
  libwayland-dev pkg-config        # whether a Wayland compositor draws the frames
  fonts-liberation2                # the faces the windows were laid out for (Arial's metrics)
)
test=(
  libgtest-dev libbenchmark-dev    # tests and benchmarks
  clang libclang-rt-14-dev         # the fuzz target
  xvfb xauth xdotool x11-utils     # end-to-end tests under an X server of their own
  faketime                         # ... with a clock that seeds the mines where the test knows them
  weston qt6-wayland               # the app id on Wayland, under a headless compositor
  dbus-daemon at-spi2-core python3-pyatspi  # what a screen reader hears, through the accessibility bus
  fonts-dejavu-core                # the other face the windows are checked in
  desktop-file-utils appstream     # checks of the menu entry and the metainfo
)
package=(
  dpkg-dev lintian groff file locales  # the Debian package, its checks and manual pages
)
bench=(
  python3-xlib xtrace              # bench/startup/measure.py
)
longer=(
  diffoscope-minimal               # where two builds of the package differ
)
desktops=(
  mutter                           # GNOME's compositor
  kwin-wayland kwin-style-breeze   # Plasma's, with its frames
  openbox                          # an X11 window manager that minimises a window with its owner
)

# A compositor's recommendations are a whole desktop, which no test needs:
# these come without them.
bare=()
[ "${1:-test}" = desktops ] && bare=("${desktops[@]}")

case ${1:-test} in
  build) packages=("${build[@]}") ;;
  test) packages=("${build[@]}" "${test[@]}" "${package[@]}" "${bench[@]}") ;;
  longer) packages=("${build[@]}" "${package[@]}" "${longer[@]}") ;;
  desktops) packages=("${build[@]}" "${test[@]}") ;;
  *) echo "usage: $0 [build|test|longer|desktops]" >&2; exit 2 ;;
esac

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=() missing_bare=()
for package in "${packages[@]}"; do installed "$package" || missing+=("$package"); done
for package in "${bare[@]}"; do installed "$package" || missing_bare+=("$package"); done
((${#missing[@]} + ${#missing_bare[@]} == 0)) && exit 0
all_missing=("${missing[@]}" "${missing_bare[@]}")

if ! command -v apt-get >/dev/null; then
  echo "Please install these Debian packages (or your system's equivalents): ${all_missing[*]}" >&2
  exit 1
fi
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    # Debian installs no sudo when root has a password of its own.
    echo "These Debian packages are missing: ${all_missing[*]}" >&2
    echo "Install them as root, then run this command again:" >&2
    echo "  su -c 'apt-get update && apt-get install -y ${all_missing[*]}'" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing ${all_missing[*]}"
"${sudo[@]}" apt-get update
if ((${#missing[@]})); then
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi
if ((${#missing_bare[@]})); then
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing_bare[@]}"
fi
