#!/usr/bin/env bash
# scripts/check-includes on a small tree with one offence of each kind, then on the repository itself.
set -u
check="$1/scripts/check-includes"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/engine/log" "$tree/game/board" "$tree/app/core" "$tree/app/frontend" "$tree/tools"
printf '# engine/log/\n\nMay include: nothing\n' >"$tree/engine/log/README.md"
printf '# game/board/\n\nMay include: engine/, app/core/Shown.h\n' >"$tree/game/board/README.md"
printf '# app/core/\n\nMay include: engine/\n' >"$tree/app/core/README.md"
printf '# app/frontend/\n\nMay include: engine/, app/core/, SDL\n' >"$tree/app/frontend/README.md"
printf '#pragma once\n' >"$tree/engine/log/Log.h"
printf '#pragma once\n' >"$tree/app/core/Shown.h"
printf '#pragma once\n' >"$tree/app/core/Hidden.h"
printf '#include "engine/log/Log.h"\n#include "game/board/Board.h"\n' >"$tree/engine/log/Log.cpp"
printf '#pragma once\n#include "engine/log/Log.h"\n#include "app/core/Shown.h"\n#include "app/core/Hidden.h"\n#include <SDL.h>\n' \
  >"$tree/game/board/Board.h"
printf '#include "Shown.h"\n#include <SDL_ttf.h>\n#include <vector>\n' >"$tree/app/core/Shown.cpp"
printf '#include <SDL.h>\n#include "app/core/Shown.h"\n' >"$tree/app/frontend/Window.cpp"
printf 'int main() {}\n' >"$tree/tools/Main.cpp"

out=$("$check" "$tree")
code=$?
echo "$out"
expected='engine/log/Log.cpp:2: #include "game/board/Board.h": engine/log/README.md allows: nothing
game/board/Board.h:4: #include "app/core/Hidden.h": game/board/README.md allows: engine/, app/core/Shown.h
game/board/Board.h:5: #include <SDL.h>: SDL is included only under app/ and tests/app/
app/core/Shown.cpp:2: #include <SDL_ttf.h>: app/core/README.md allows: engine/
tools/: no README.md (it needs a '"'"'May include:'"'"' line)'
fail=0
[ "$code" -eq 1 ] || { echo "FAIL: exit code $code on the planted tree, 1 wanted"; fail=1; }
[ "$(sort <<<"$out")" = "$(sort <<<"$expected")" ] || { echo "FAIL: offences differ; wanted:"; echo "$expected"; fail=1; }

"$check" "$1" || { echo "FAIL: the repository itself has offences"; fail=1; }
exit $fail
