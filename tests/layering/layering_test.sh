#!/bin/bash
# The layering check passes on the tree, and catches a lower folder that includes a higher one,
# and an include from outside the module, in a copy of the tree made to break the rule.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=${1:?usage: layering_test.sh GAME_DIR}
check="$here/check_layers.sh"
fail() { echo "FAIL: $*"; exit 1; }

out=$(bash "$check" "$root") || fail "the tree breaks the layering: $out"

scratch=$(mktemp -d -t talven-layers-XXXXXX) || fail "no scratch folder"
trap 'rm -rf "$scratch"' EXIT
for folder in host state draw save scene front battle; do
    mkdir -p "$scratch/$folder"
    cp "$root/$folder"/*.h "$root/$folder"/*.cpp "$scratch/$folder/" 2>/dev/null
done
bash "$check" "$scratch" >/dev/null || fail "the copy of the tree should pass"

trap 'rm -rf "$scratch" "$scratch".*' EXIT
# Each planted include reaches one level or more up: FILE, the include, the higher folder.
planted=(
    "draw/status.cpp|battle/battle.h|battle"
    "battle/explosions.cpp|scene/scene.h|scene"
    "battle/battle_frame.cpp|front/front.h|front"
    "front/menu.cpp|scene/scene.h|scene"
    "state/game_view.cpp|draw/text.h|draw"
)
n=0
for case in "${planted[@]}"; do
    IFS='|' read -r file header higher <<<"$case"
    n=$((n + 1))
    cp -r "$scratch" "$scratch.up$n"
    echo "#include \"game/$header\"" >>"$scratch.up$n/$file"
    folder=${file%%/*}
    out=$(bash "$check" "$scratch.up$n") && fail "$folder/ including $higher/ passed"
    [[ $out == *"$file: $folder/ includes $header of the higher folder $higher/"* ]] ||
        fail "unexpected report: $out"
done

cp -r "$scratch" "$scratch.out"
echo '#include "runtime/core/runtime.h"' >> "$scratch.out/state/game_view.cpp"
out=$(bash "$check" "$scratch.out") && fail "state/ including runtime/ passed"
[[ $out == *"state/game_view.cpp: includes runtime/core/runtime.h from outside the module"* ]] ||
    fail "unexpected report: $out"
echo "layering holds"
