#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that a task needs, where they are missing,
# without the packages they merely recommend: every tool here does its job
# without them. Uses sudo when not run as root.
#   install-deps.sh build    building and playing the game
#   install-deps.sh package  that, and building the Debian package
#   install-deps.sh test     that, and everything the test command runs
#   install-deps.sh bench    the release tree, and what bench/startup/measure.py
#                            measures with
#   install-deps.sh longer   the package twice, for scripts/longer-checks.sh
#   install-deps.sh desktops the game under mutter, KWin and openbox, for
#                            scripts/desktop-checks.sh
#   install-deps.sh screen-reader  the game with Orca speaking, for
#                            scripts/screen-reader-check.sh
#   install-deps.sh releases roots of other Debian releases, for
#                            scripts/debian-releases.sh
set -euo pipefail

build=(
  cmake ninja-build g++            # the build
  qt6-base-dev                     # Qt 6 Widgets and Gui
  qt6-translations-l10n            # Qt's own texts in German
  libxcb1-dev                      # the frame hints for X11 window managers
  libwayland-dev pkg-config        # whether a Wayland compositor draws the frames
  qt6-base-private-dev             # ... and its window menu, through Qt's platform interface
  fonts-liberation2                # the faces the windows were laid out for (Arial's metrics)
)
test=(
  libgtest-dev libbenchmark-dev    # tests and benchmarks
  clang libclang-rt-dev            # the fuzz target, with the runtime of the release's own clang
  xvfb xauth xdotool x11-utils     # end-to-end tests under an X server of their own
  libxtst-dev                      # ... pressing keys by their codes, as a keyboard does
  faketime                         # ... with a clock that seeds the mines where the test knows them
  weston qt6-wayland               # the app id on Wayland, under a headless compositor
  dbus-daemon at-spi2-core python3-pyatspi  # what a screen reader hears, through the accessibility bus
  fonts-dejavu-core                # the other face the windows are checked in
  desktop-file-utils appstream     # checks of the menu entry and the metainfo
)
package=(
  dpkg-dev file                    # the Debian package, its dependencies read off the game
)
package_checks=(
  lintian groff locales            # its checks and manual pages
)
bench=(
  xvfb xauth xdotool               # bench/startup/measure.py: an X server of its own
  python3-xlib                     # ... where it looks for the board
  valgrind                         # ... counting instructions, the figure a busy machine keeps
  xtrace                           # ... and tracing what each second's repaint sends
)
longer=(
  git                              # the two clones of the commit it builds
  locales                          # a German locale for one of the two builds
  diffoscope-minimal               # where two builds of the package differ
)
desktops=(
  mutter                           # GNOME's compositor
  kwin-wayland kwin-style-breeze   # Plasma's, with its frames
  openbox                          # an X11 window manager that minimises a window with its owner
)
releases=(
  debootstrap                      # a minimal root of each release
)
screen_reader=(
  orca                             # the screen reader
  speech-dispatcher espeak-ng speech-dispatcher-espeak-ng  # the speech it hands on, to no sound device
  openbox                          # a window manager: focus follows the keys
  locales                          # the German locale it speaks in
)

case ${1:-test} in
  build) packages=("${build[@]}") ;;
  package) packages=("${build[@]}" "${package[@]}") ;;
  test) packages=("${build[@]}" "${test[@]}" "${package[@]}" "${package_checks[@]}") ;;
  bench) packages=("${build[@]}" "${test[@]}" "${bench[@]}") ;;
  longer) packages=("${build[@]}" "${package[@]}" "${longer[@]}") ;;
  desktops) packages=("${build[@]}" "${test[@]}" "${desktops[@]}") ;;
  screen-reader) packages=("${build[@]}" "${test[@]}" "${screen_reader[@]}") ;;
  releases) packages=("${releases[@]}") ;;
  *) echo "usage: $0 [build|package|test|bench|longer|desktops|screen-reader|releases]" >&2; exit 2 ;;
esac

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for package in "${packages[@]}"; do installed "$package" || missing+=("$package"); done
((${#missing[@]} == 0)) && exit 0

if ! command -v apt-get >/dev/null; then
  echo "Please install these Debian packages (or your system's equivalents): ${missing[*]}" >&2
  exit 1
fi
as_root() {  # what to run as root where this user may not
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them as root, then run this command again:" >&2
  echo "  su -c 'apt-get update && apt-get install -y --no-install-recommends ${missing[*]}'" >&2
  exit 1
}
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  # Debian installs no sudo when root has a password of its own; and a user
  # whom sudo refuses is asked for a password first, then told no.
  command -v sudo >/dev/null || as_root
  sudo -v || as_root
  sudo=(sudo)
fi
echo "Installing ${missing[*]}"
"${sudo[@]}" apt-get update
unknown=()
for package in "${missing[@]}"; do
  apt-cache show --no-all-versions "$package" >/dev/null 2>&1 || unknown+=("$package")
done
if ((${#unknown[@]})); then
  . /etc/os-release 2>/dev/null || true
  echo "${PRETTY_NAME:-This system}'s package sources have no package named: ${unknown[*]}." >&2
  echo "The comments in $0 say what each is for; install that by the name this release gives it." >&2
  exit 1
fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
