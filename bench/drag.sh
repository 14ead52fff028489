#!/usr/bin/env bash
# CPU share of one core while a piece is dragged across the board: the sandbox (level 200) and
# the peer (sgt-untangle, a point dragged the same way), both in a 1080 x 1920 window on one Xvfb,
# driven by xdotool along the same path at the same pace, alternating, in one run.
#   bench/drag.sh               (expects build/combyx; build first)
# Prints each share beside the peer's and the ratio. Goal: ratio <= 1.0.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps --bench
[[ -x build/combyx ]] || { echo "drag: build/combyx missing; build first" >&2; exit 1; }
rounds=${ROUNDS:-3}
steps=${STEPS:-150}
source bench/xvfb.sh
bench_session 1200x2100x24

source bench/find_point.sh

# Runs CMD, sizes its window, drags from the point the picker gives, prints the share of a core.
measure() { # PICK CMD...
  local pick=$1; shift
  "$@" >/dev/null 2>&1 &
  app=$!
  local wid=
  for _ in $(seq 600); do wid=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | tail -1) && [[ -n "$wid" ]] && break; sleep 0.05; done
  [[ -n "$wid" ]] || { echo "drag: no window from $*" >&2; exit 1; }
  xdotool windowsize "$wid" 1080 1920 windowmove "$wid" 0 0
  sleep 3  # settled: the board has flown in, the peer has redrawn at the new size
  local from; from=$($pick "$wid")
  local x=${from% *} y=${from#* }
  local path=(mousemove --window "$wid" "$x" "$y" mousedown 1)
  for i in $(seq 1 "$steps"); do
    path+=(mousemove --window "$wid" $((x + i * 2)) $((y - i * 4)) sleep 0.016)
  done
  local t0 n0 t1 n1
  t0=$(ticks "$app"); n0=$(date +%s%N)
  xdotool "${path[@]}"
  t1=$(ticks "$app"); n1=$(date +%s%N)
  xdotool mouseup 1
  kill "$app"; wait "$app" 2>/dev/null || true; app=
  awk -v d=$((t1 - t0)) -v hz="$hz" -v ns=$((n1 - n0)) 'BEGIN { printf "%.1f\n", 100 * d / hz / (ns / 1e9) }'
}

# A tray piece of level 200 at this window size (the first piece on the left).
tray_piece() { echo "210 1400"; }

game=(); peer=()
for r in $(seq "$rounds"); do
  data=$(mktemp -d -p "$work")
  game+=("$(measure tray_piece build/combyx --sandbox --level 200 --data-dir "$data")")
  peer+=("$(measure find_point /usr/games/sgt-untangle)")
  echo "round $r: sandbox ${game[-1]} %, untangle ${peer[-1]} %" >&2
done
med() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END{print (NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2}'; }
g=$(med "${game[@]}"); p=$(med "${peer[@]}")
awk -v g="$g" -v p="$p" -v n="$rounds" 'BEGIN {
  printf "drag at 1080x1920: sandbox %.1f %% of a core, sgt-untangle %.1f %% (median of %d) = %.2f of the peer (goal <= 1.0)\n", g, p, n, (p > 0 ? g / p : 0)
}'
