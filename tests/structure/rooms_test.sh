#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Each folder of src/ is a room whose includes point down only: it names its
# own files and those of the rooms listed for it here, which lie below it, so
# no include runs up and none closes a circle.
# Usage: rooms_test.sh <src folder>
src=$1
allowed() {
    case $1 in
        engine | desktop) echo "" ;;
        scores | view) echo "engine" ;;
        widgets) echo "scores" ;;
        artwork | help) echo "widgets" ;;
        hiscores) echo "engine scores widgets" ;;
        access) echo "engine view" ;;
        ui) echo "access artwork desktop engine help hiscores scores view widgets" ;;
        *) echo "?" ;;
    esac
}
failed=0
for room in "$src"/*/; do
    room=$(basename "$room")
    may=$(allowed "$room")
    if [ "$may" = "?" ]; then
        echo "src/$room is no room this test knows: say which rooms it may include"
        failed=1
        continue
    fi
    for file in "$src/$room"/*; do
        for named in $(sed -n 's|^#include "\([a-z_]*\)/.*|\1|p' "$file"); do
            case " $room $may " in
                *" $named "*) ;;
                *) echo "src/$room/$(basename "$file") includes from $named/, which src/$room may not use"; failed=1 ;;
            esac
        done
    done
done
[ "$failed" -eq 0 ] && echo "every include points down"
exit "$failed"
