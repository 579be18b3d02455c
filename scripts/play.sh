#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game and starts it in the current folder, where it keeps its
# high-score file.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" build
(cd "$root" && cmake --preset play && cmake --build --preset play)
exec "$root/build/play/quaderfeld"
