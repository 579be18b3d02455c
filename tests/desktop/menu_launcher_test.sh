#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Where the menu launcher starts the game, for the environments a desktop
# hands it: the launcher under test runs `pwd` in the game's place.
# Usage: menu_launcher_test.sh <launcher template>
set -u
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The game beside the launcher only says where it was started.
sed 's|@LAUNCHER_TO_GAME@|say-where|' "$1" > "$scratch/launcher"
printf '#!/bin/sh\npwd\n' > "$scratch/say-where"
chmod +x "$scratch/say-where"
mkdir -p "$scratch/home" "$scratch/start" "$scratch/bin" "$scratch/passwd-home"
: > "$scratch/a-file"
# When HOME is unset, the password database names the home folder.
printf '#!/bin/sh\necho "player:x:1000:1000::%s:/bin/sh"\n' "$scratch/passwd-home" > "$scratch/bin/getent"
chmod +x "$scratch/bin/getent"

passed=0 failed=0
# check <name> <expected folder> <env arguments...>
check() {
    name=$1 expected=$2
    shift 2
    got=$(cd "$scratch/start" && env -u HOME -u XDG_DATA_HOME PATH="$scratch/bin:$PATH" "$@" sh "$scratch/launcher")
    if [ $? -eq 0 ] && [ "$got" = "$expected" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $name: started in '$got', expected '$expected'"
    fi
}

check "data folder" "$scratch/data/quaderfeld" HOME="$scratch/home" XDG_DATA_HOME="$scratch/data"
check "no XDG_DATA_HOME" "$scratch/home/.local/share/quaderfeld" HOME="$scratch/home"
check "relative XDG_DATA_HOME is ignored" "$scratch/home/.local/share/quaderfeld" HOME="$scratch/home" XDG_DATA_HOME=rel
check "XDG_DATA_HOME is a file" "$scratch/home" HOME="$scratch/home" XDG_DATA_HOME="$scratch/a-file"
check "HOME unset" "$scratch/passwd-home/.local/share/quaderfeld"
check "HOME unset, XDG_DATA_HOME set" "$scratch/data2/quaderfeld" XDG_DATA_HOME="$scratch/data2"
check "nothing can be made" "$scratch/start" HOME="$scratch/a-file"
[ "$(stat -c %a "$scratch/data/quaderfeld")" = 700 ] || { failed=$((failed + 1)); echo "FAILED: the data folder is the player's alone"; }

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
