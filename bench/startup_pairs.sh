#!/bin/sh
# Start-up of `mahjong` against the bare-window yardstick, started alternately under one X server:
# prints each pair and the medians. Usage: bench/startup_pairs.sh BUILD_DIR [PAIRS] [-- mahjong args]
# The caller sets DISPLAY (e.g. `Xvfb :99 & DISPLAY=:99`) and, for the software renderer,
# SDL_RENDER_DRIVER=software for both programs.
set -eu
for p in mahjong mahjong-bare-window; do [ -x "${1:?build dir}/app/$p" ] || { echo "no $1/app/$p: build with -DMAHJONG_BENCH=ON" >&2; exit 2; }; done
build=${1:?build dir}
pairs=${2:-5}
shift $(( $# >= 2 ? 2 : 1 ))
[ "${1:-}" = "--" ] && shift
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
game() { "$build/app/mahjong" --data-dir "$data" --startup-report --quit-after 0.3 "$@" | sed -n 's/^startup: interactive after \([0-9.]*\) ms.*/\1/p'; }
bare() { "$build/app/mahjong-bare-window" | sed -n 's/^startup: interactive after \([0-9.]*\) ms.*/\1/p'; }
game "$@" >/dev/null  # the first run makes the saved data; not counted
g=""; b=""
i=0
while [ $i -lt "$pairs" ]; do
  gm=$(game "$@"); bm=$(bare)
  echo "pair $((i + 1)): mahjong $gm ms, bare window $bm ms"
  g="$g $gm"; b="$b $bm"
  i=$((i + 1))
done
median() { printf '%s\n' $1 | sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
mg=$(median "$g"); mb=$(median "$b")
echo "median: mahjong $mg ms, bare window $mb ms, ratio $(echo "$mg $mb" | awk '{printf "%.2f", $1/$2}')"
