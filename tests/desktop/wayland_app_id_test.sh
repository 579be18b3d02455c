#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# On Wayland, where docks know a window only by its app id, the game's main
# window announces the desktop entry's id. Runs the game under a headless
# weston of the test's own and reads the requests it sends.
# Usage: wayland_app_id_test.sh <game> <app id>
set -u
game=$1 app_id=$2
scratch=$(mktemp -d)
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR" "$scratch/play"
weston --backend=headless-backend.so --socket=quaderfeld-test --width=1024 --height=768 >"$scratch/weston.log" 2>&1 &
weston=$!
trap 'kill "$weston" 2>/dev/null; wait "$weston" 2>/dev/null; rm -rf "$scratch"' EXIT
# Each wait up to a minute, which a loaded machine meets.
for _ in $(seq 600); do [ -S "$XDG_RUNTIME_DIR/quaderfeld-test" ] && break; sleep 0.1; done
(cd "$scratch/play" && WAYLAND_DISPLAY=quaderfeld-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
    exec "$game" >"$scratch/requests.log" 2>&1) &
game_pid=$!
announced() { grep -q "xdg_toplevel[@#][0-9]*\.set_app_id(\"$app_id\")" "$scratch/requests.log"; }
for _ in $(seq 600); do announced && break; sleep 0.1; done
kill "$game_pid" 2>/dev/null
# Qt's Wayland client can hang in its own teardown, waiting for its event
# thread after the game has ended: what this test reads was sent long before.
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -KILL "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null
if announced; then
    echo "1 passed, 0 failed"
else
    echo "FAILED: no set_app_id(\"$app_id\") among the game's requests:"
    grep -E 'xdg_toplevel|error' "$scratch/requests.log" | head -20
    echo "0 passed, 1 failed"
    exit 1
fi
