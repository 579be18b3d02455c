#!/usr/bin/env bash
# Builds the game and starts it in the current folder, where it keeps its
# high-score file.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
(cd "$root" && cmake --preset release && cmake --build --preset release)
if [ ! -x "$root/build/release/quaderfeld" ]; then
  echo "The game rules are built and tested, but the game window does not exist yet: nothing to start." >&2
  exit 1
fi
exec "$root/build/release/quaderfeld"
