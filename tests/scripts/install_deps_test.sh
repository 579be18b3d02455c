#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# install-deps.sh as a user whom nothing lets install: on a system without
# sudo, and where sudo refuses the user, it names the missing packages and
# the one command to run as root, and installs nothing.
# Usage: install_deps_test.sh <install-deps.sh>
set -u
bin=$(mktemp -d)
chmod 755 "$bin"
trap 'rm -rf "$bin"' EXIT
# The clone may lie where only its owner may look (a home of mode 0700, a
# folder made by mktemp -d): the other user gets a copy of the script.
cp "$1" "$bin/install-deps.sh"
chmod 755 "$bin/install-deps.sh"
script=$bin/install-deps.sh
# A system where every package is missing: only the commands the script
# needs, dpkg-query answering "not installed".
for tool in sh bash grep id; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
printf '#!/bin/sh\nexit 1\n' >"$bin/dpkg-query"
printf '#!/bin/sh\necho "apt-get ran" >&2\nexit 0\n' >"$bin/apt-get"
chmod +x "$bin/dpkg-query" "$bin/apt-get"
# As root (in CI), the test runs the script as the user nobody.
as_user=
[ "$(id -u)" -eq 0 ] && as_user="$(command -v setpriv) --reuid=65534 --regid=65534 --clear-groups"
failed=0
for system in "without sudo" "where sudo refuses the user"; do
    if [ "$system" = "without sudo" ]; then
        rm -f "$bin/sudo"
    else
        printf '#!/bin/sh\necho "Sorry, user nobody may not run sudo on this host." >&2\nexit 1\n' >"$bin/sudo"
        chmod +x "$bin/sudo"
    fi
    said=$(PATH=$bin $as_user "$bin/bash" "$script" build 2>&1)
    status=$?
    echo "$system:"
    echo "$said"
    fail() { echo "FAILED $system: $1"; failed=1; }
    [ "$status" -eq 1 ] || fail "exit status $status, not 1"
    echo "$said" | grep -q "missing: .*qt6-base-dev" || fail "the missing packages are not named"
    echo "$said" | grep -q "su -c 'apt-get update && apt-get install -y --no-install-recommends .*qt6-base-dev" ||
        fail "no command to run as root"
    echo "$said" | grep -q "apt-get ran" && fail "apt-get ran"
done
exit "$failed"
