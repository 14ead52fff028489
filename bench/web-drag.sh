#!/usr/bin/env bash
# Frame time while a piece is dragged, the web page against the native build, in one run: the
# sandbox's level 200 (bench/drag.sh's board), its first tray piece dragged up across the board,
# 150 moves at 60 a second, in a 540 x 960 window under Xvfb (xdotool) and in a 540 x 960 page in
# headless Chromium (DevTools mouse events). Native: the game's update + draw time of each frame the
# drag stepped (COMBYX_FRAME_TIMES). Page: the same from the game when the page passes it
# COMBYX_FRAME_TIMES, and the whole main-loop callback of each animation frame (what the browser
# waits for; it holds the canvas upload too).
#   bench/web-drag.sh            (expects build/combyx; builds the page unless SKIP_BUILD=1)
# Goal: the page's frame time <= 1.5 x the native build's.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps --bench
source bench/web-common.sh
[[ -x build/combyx ]] || { echo "web-drag: build/combyx missing; build first" >&2; exit 1; }
level=${LEVEL:-200}
steps=${STEPS:-150}
work=$(mktemp -d)
app=
xvfb=
trap '[[ -n "$app" ]] && kill $app 2>/dev/null; [[ -n "$xvfb" ]] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
source bench/xvfb.sh
start_xvfb 1200x2100x24

# Native: the sandbox in a 540 x 960 window; the drag as bench/drag.sh makes it, at half its size.
COMBYX_FRAME_TIMES="$work/native.txt" build/combyx --sandbox --level "$level" --data-dir "$work/data" >/dev/null 2>&1 &
app=$!
wid=
for _ in $(seq 600); do wid=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | tail -1) && [[ -n "$wid" ]] && break; sleep 0.05; done
[[ -n "$wid" ]] || { echo "web-drag: no window from build/combyx" >&2; exit 1; }
xdotool windowsize "$wid" 540 960 windowmove "$wid" 0 0
sleep 4  # the board has flown in
x=105 y=700
path=(mousemove --window "$wid" "$x" "$y" mousedown 1)
for i in $(seq 1 "$steps"); do path+=(mousemove --window "$wid" $((x + i)) $((y - i * 2)) sleep 0.016); done
before=$(wc -l < "$work/native.txt")
xdotool "${path[@]}"
after=$(wc -l < "$work/native.txt")
xdotool mouseup 1
kill "$app"; wait "$app" 2>/dev/null || true; app=
stats() { # FILE COLUMN-EXPR: median and 99th percentile of the expression over the rows
  awk "{ print $2 }" "$1" | sort -g | awk '{ a[NR] = $1 } END { if (NR == 0) exit 1; printf "%.3f %.3f %d\n", a[int((NR + 1) / 2)], a[(NR * 99 / 100 < 1) ? 1 : int(NR * 99 / 100)], NR }'
}
tail -n +$((before + 1)) "$work/native.txt" | head -n $((after - before)) > "$work/native-drag.txt"
read -r n_med n_99 n_count < <(stats "$work/native-drag.txt" '$1 + $2') ||
  { echo "web-drag: the native build stepped no frame during the drag" >&2; exit 1; }
echo "native drag (level $level, window 540x960): $n_count frames; update + draw median $n_med ms, 99th $n_99 ms"

# The page.
"$node" tests/web/bench.js drag --root build-web --level "$level" --steps "$steps" --size 540x960 --out "$work/page.txt"
read -r p_raf p_game < "$work/page.txt"
awk -v raf="$p_raf" -v game="$p_game" -v native="$n_med" 'BEGIN {
  if (game != "-") printf "drag frame time, page / native: the game'"'"'s update + draw %.3f / %.3f ms = %.2f (goal <= 1.5)\n", game, native, game / native
  printf "drag frame time, page / native: the page'"'"'s whole main-loop frame %.3f / %.3f ms (native update + draw) = %.2f\n", raf, native, raf / native
}'
