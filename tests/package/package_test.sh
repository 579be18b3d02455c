#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the release tree, lets lintian judge it,
# reads its manual pages, and runs the game and its menu launcher unpacked
# from it under an X server of the test's own.
set -uo pipefail
cd "$(dirname "$0")/../.."

# The package's layout is only the tree's install settings: nothing is
# compiled again. The tree is given the release layout back at the end.
trap 'cmake --preset release >/dev/null' EXIT
rm -f build/release/quaderfeld_*.deb
cmake --preset package >/dev/null && cmake --build --preset package || exit 1

passed=0 failed=0
check() {  # check <what> <command...>
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $what"
    fi
}

# Where the dependencies cannot be read off the game, no package is made.
# The tools cpack finds are those of a folder of ours: every program of the
# system but dpkg-shlibdeps, and then a dpkg-shlibdeps that finds nothing.
tools=$(mktemp -d)
trap 'rm -rf "$tools"; cmake --preset release >/dev/null' EXIT
for tool in /usr/bin/*; do
    [ "${tool##*/}" = dpkg-shlibdeps ] || ln -s "$tool" "$tools/"
done
no_package() {  # no_package <what cpack must say>
    local said
    said=$(PATH=$tools cpack --preset package -D "CMAKE_IGNORE_PATH=/usr/local/bin;/usr/bin;/bin;/usr/sbin;/sbin" 2>&1) &&
        return 1
    # Not `echo | grep -q`: echo writes line by line, grep ends at the line
    # it looks for, and the write after it fails the pipe (pipefail).
    grep -q "$1" <<<"$said" || { echo "$said"; return 1; }
    ! ls build/release/quaderfeld_*.deb >/dev/null 2>&1
}
check "without dpkg-shlibdeps no package is made, and cpack says why" no_package 'dpkg-shlibdeps is missing'
printf '#!/bin/sh\necho "shlibs:Depends=libc6 (>= 2.34)"\n' >"$tools/dpkg-shlibdeps"
chmod +x "$tools/dpkg-shlibdeps"
check "a package whose dependencies lack Qt is not made, and cpack says why" no_package 'name no libqt6core6'

cpack --preset package >/dev/null || exit 1
deb=$(ls build/release/quaderfeld_*.deb) || exit 1

# Informational tags we accept, each for its reason:
#   spelling-error-in-binary: the game's texts are German; lintian's English
#     word list takes "Autor", "Programm" and "Ressource" for misspellings.
#   hardening-no-fortify-functions: built with -D_FORTIFY_SOURCE=2, and the
#     calls it can check are checked; lintian counts the rest anyway (a read
#     into a buffer sized at run time, the standard library's inline copies).
accepted_tags='spelling-error-in-binary|hardening-no-fortify-functions'
lintian_says=$(lintian --display-info --tag-display-limit 0 "$deb" 2>&1)
echo "$lintian_says"
unaccepted=$(echo "$lintian_says" | grep -E '^[EWI]: ' | grep -vE ": ($accepted_tags)( |$)")
check "lintian reports no error, warning or unaccepted note" test -z "$unaccepted"

root=$(mktemp -d)
trap 'rm -rf "$root" "$tools"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null; cmake --preset release >/dev/null' EXIT
dpkg-deb -x "$deb" "$root"
check "the game is in /usr/games" test -x "$root/usr/games/quaderfeld"
check "the game is stripped" sh -c "! file '$root/usr/games/quaderfeld' | grep -q 'not stripped'"
check "the menu entry runs the launcher" grep -qx 'Exec=/usr/libexec/quaderfeld/quaderfeld-menu' \
    "$root"/usr/share/applications/*.desktop
check "docks can tie the windows to the menu entry" grep -qx 'StartupWMClass=Quaderfeld' \
    "$root"/usr/share/applications/*.desktop
check "the package depends on the faces the windows were laid out for" \
    sh -c "dpkg-deb -f '$deb' Depends | grep -q 'fonts-liberation2'"
check "the package depends on Qt's libraries, read off the game" \
    sh -c "dpkg-deb -f '$deb' Depends | grep -q 'libqt6widgets6 (>= 6'"
# The pin by the name this release's Qt core library gives it.
qt_abi=$(dpkg-query --show --showformat='${Provides}\n' 'libqt6core6*' 2>/dev/null |
    grep -o 'qt6-base\(-private\)\?-abi (= [^)]*)' | head -n 1)
check "the package holds for the Qt it was built with ($qt_abi), whose platform interface the game calls" \
    sh -c "[ -n '$qt_abi' ] && dpkg-deb -f '$deb' Depends | grep -qF '$qt_abi'"
check "copyright in the machine-readable format" grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$root/usr/share/doc/quaderfeld/copyright"
check "the changelog names this version" sh -c "zcat '$root/usr/share/doc/quaderfeld/changelog.gz' | head -1 | grep -q '^quaderfeld (1.15)'"
for page in man6/quaderfeld.6.gz de/man6/quaderfeld.6.gz; do
    check "$page renders without a warning" test -z "$(zcat "$root/usr/share/man/$page" | groff -ww -z -man 2>&1)"
done
# man picks the page by the locale; a German one of our own, since the
# machine need not have one.
mkdir -p "$root/locale"
localedef -i de_DE -f UTF-8 "$root/locale/de_DE.UTF-8" 2>/dev/null
man_shows() {  # man_shows <locale> <heading>
    grep -q "^$2" <<<"$(LOCPATH=$root/locale LANG=$1 MANPATH=$root/usr/share/man man quaderfeld 2>/dev/null)"
}
check "man shows the English page" man_shows C.UTF-8 DESCRIPTION
check "man shows the German page under a German locale" man_shows de_DE.UTF-8 BESCHREIBUNG

# The unpacked game and launcher under an X server of our own.
# Xvfb writes the number of the display it took once it takes connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$root/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$root/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$root/display") QT_QPA_PLATFORM=xcb
shows_a_window() {  # shows_a_window <file that must appear>
    for _ in $(seq 100); do
        [ -s "$1" ] && xdotool search --onlyvisible --name '^Quaderfeld$' >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
mkdir -p "$root/play" "$root/home"
(cd "$root/play" && exec "$root/usr/games/quaderfeld") &
game=$!
check "the unpacked game starts and writes its high-score file" shows_a_window "$root/play/qufehisc.dat"
kill "$game" 2>/dev/null; wait "$game" 2>/dev/null
HOME=$root/home XDG_DATA_HOME= sh "$root/usr/libexec/quaderfeld/quaderfeld-menu" &
game=$!
check "the unpacked launcher starts the game beside it, in the data folder" \
    shows_a_window "$root/home/.local/share/quaderfeld/qufehisc.dat"
kill "$game" 2>/dev/null; wait "$game" 2>/dev/null

# Installed without root under a prefix of the player's, as with
# `cmake --install build --prefix ~/.local`, the menu entry runs that
# launcher, which starts that game.
prefix=$root/prefix
cmake --install build/release --prefix "$prefix" >/dev/null
entry=$prefix/share/applications/io.github.quaderfeld.Quaderfeld.desktop
check "an entry installed under another prefix runs the launcher there" \
    grep -qx "Exec=$prefix/libexec/quaderfeld/quaderfeld-menu" "$entry"
rm -rf "$root/home"/.local
HOME=$root/home XDG_DATA_HOME= sh "$(sed -n 's/^Exec=//p' "$entry")" &
game=$!
check "that launcher starts the game installed beside it" shows_a_window "$root/home/.local/share/quaderfeld/qufehisc.dat"
kill "$game" 2>/dev/null; wait "$game" 2>/dev/null
DESTDIR=$root/staged cmake --install build/release --prefix /opt/quaderfeld >/dev/null
check "a staged install names the final prefix" grep -qx "Exec=/opt/quaderfeld/libexec/quaderfeld/quaderfeld-menu" \
    "$root/staged/opt/quaderfeld/share/applications/io.github.quaderfeld.Quaderfeld.desktop"

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
