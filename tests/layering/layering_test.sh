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

cp -r "$scratch" "$scratch.up" && trap 'rm -rf "$scratch" "$scratch.up" "$scratch.out"' EXIT
echo '#include "game/battle/battle.h"' >> "$scratch.up/draw/status.cpp"
out=$(bash "$check" "$scratch.up") && fail "draw/ including battle/ passed"
[[ $out == *"draw/status.cpp: draw/ includes battle/battle.h of the higher folder battle/"* ]] ||
    fail "unexpected report: $out"

cp -r "$scratch" "$scratch.out"
echo '#include "runtime/core/runtime.h"' >> "$scratch.out/state/game_view.cpp"
out=$(bash "$check" "$scratch.out") && fail "state/ including runtime/ passed"
[[ $out == *"state/game_view.cpp: includes runtime/core/runtime.h from outside the module"* ]] ||
    fail "unexpected report: $out"
echo "layering holds"
