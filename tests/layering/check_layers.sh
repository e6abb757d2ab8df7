#!/bin/bash
# The module's folders include one way: host/ at the bottom, then state/, then draw/ and save/,
# then battle/, then front/ (its screens start battles), then scene/ (the dispatcher over them all). Reports every include of a higher folder's header, or of
# anything outside the module, and fails when there is one. The module's includes are written
# from the tree's root, as game/FOLDER/FILE.
set -u
root=${1:?usage: check_layers.sh GAME_DIR}
declare -A level=([host]=0 [state]=1 [draw]=2 [save]=2 [battle]=3 [front]=4 [scene]=5)
bad=0
checked=0
for folder in "${!level[@]}"; do
    for file in "$root/$folder"/*.h "$root/$folder"/*.cpp; do
        [ -e "$file" ] || continue
        checked=$((checked + 1))
        while IFS= read -r line; do
            path=${line#*\"}
            path=${path%%\"*}
            inner=${path#game/}
            target=${inner%%/*}
            if [ "$inner" = "$path" ] || [ -z "${level[$target]+set}" ]; then
                echo "${file#"$root"/}: includes $path from outside the module"
                bad=1
            elif [ "${level[$target]}" -gt "${level[$folder]}" ]; then
                echo "${file#"$root"/}: $folder/ includes $inner of the higher folder $target/"
                bad=1
            fi
        done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed 's/[[:space:]]*$//')
    done
done
if [ "$checked" -eq 0 ]; then
    echo "no module sources under $root"
    exit 1
fi
exit $bad
