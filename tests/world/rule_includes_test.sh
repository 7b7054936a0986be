#!/usr/bin/env bash
# The include check on small trees of its own: rule_includes_test.sh CHECK. It must refuse a rule
# file that includes a header of the picture or the sound, let one through while it is listed as
# waiting, refuse a listed file that no longer needs to be listed, and leave the screens alone.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/scripts "$tree"/src/{world/units,heroes/screens,net/handlers,battle}

expect() {  # STATUS WHAT
  local status=0
  "$check" "$tree" >"$tree/out" 2>&1 || status=$?
  if [[ $status != "$1" ]]; then
    echo "expected $1, got $status: $2" >&2
    cat "$tree/out" >&2
    exit 1
  fi
}

printf '#include "world/units/unit.h"\n' >"$tree/src/world/units/unit.cpp"
printf '#include "sprites/object_grid.h"\n' >"$tree/src/heroes/screens/hero_screen.cpp"
printf '#include "battleview/map_view.h"\n' >"$tree/src/battle/battle_frame.cpp"
expect 0 "a clean tree, screens and a battle's frame aside"

for header in sprites/object_grid.h battleview/map_view.h audio/sound_system.h panels/game_panel.h; do
  printf '#include "world/units/unit.h"\n#include "%s"\n' "$header" >"$tree/src/net/handlers/steps.cpp"
  expect 1 "a handler that includes $header"
  grep -q "src/net/handlers/steps.cpp" "$tree/out"
done

printf '# waiting\nsrc/net/handlers/steps.cpp\n' >"$tree/scripts/rules-that-still-draw"
expect 0 "a listed file"

printf '#include "world/events/pictures.h"\n' >"$tree/src/net/handlers/steps.cpp"
expect 1 "a listed file that no longer needs to be listed"
grep -q "take it off" "$tree/out"
echo "the include check refuses what it should"
