#!/usr/bin/env bash
# Frame time while a piece is dragged, the web page against the native build, in one run: level
# 225 (12 pieces) on the play screen, a tray piece dragged up across the board, 150 moves at 60 a
# second (bench/play.sh's drag), in a 540 x 960 window under Xvfb (xdotool; the green piece, where
# the native tray puts it) and in a 540 x 960 page in headless Chromium (DevTools mouse events; the
# leftmost piece, found by its colour: the page's tray is laid out differently). Each record is seeded by an autoplay
# of level 224. Both sides: the game's update + draw time of each frame the drag stepped
# (COMBYX_FRAME_TIMES; the page's ?frame-times); for the page also each animation-frame callback
# (the whole main-loop turn the browser waits for).
#   bench/web-drag.sh            (expects build/combyx; builds the page unless SKIP_BUILD=1)
#   PROFILE=FILE bench/web-drag.sh   also the page's sampled profile of the drag (tests/web/bench.js)
#   WEB_ROOT=DIR bench/web-drag.sh   the page built in DIR instead of build-web/ (another build beside this native one)
# Goal: the page's frame time <= 1.5 x the native build's.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps --bench
source bench/web-common.sh
[[ -x build/combyx ]] || { echo "web-drag: build/combyx missing; build first" >&2; exit 1; }
steps=${STEPS:-150}
source bench/xvfb.sh
bench_session 1200x2100x24

# Native: the game in a 540 x 960 window, the route and the drag of bench/play.sh at half its size.
build/combyx --headless --autoplay --from 224 --count 1 --data-dir "$work/data" >/dev/null 2>&1 ||
  { echo "web-drag: seeding level 225 failed" >&2; exit 1; }
COMBYX_FRAME_TIMES="$work/native.txt" build/combyx --data-dir "$work/data" >/dev/null 2>&1 &
app=$!
wid=
for _ in $(seq 600); do wid=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | tail -1) && [[ -n "$wid" ]] && break; sleep 0.05; done
[[ -n "$wid" ]] || { echo "web-drag: no window from build/combyx" >&2; exit 1; }
xdotool windowsize "$wid" 540 960 windowmove "$wid" 0 0
click() { xdotool mousemove --window "$wid" $(($1 / 2)) $(($2 / 2)) click 1; }  # a reference point
sleep 9; click 540 1309   # the intro's Start
sleep 4; click 955 496    # the Close of the daily reward that opens by itself
sleep 2; click 770 1524   # the lobby card's Play
sleep 4                   # the board has flown in
x=211 y=725               # level 225's green tray piece
path=(mousemove --window "$wid" "$x" "$y" mousedown 1)
for i in $(seq 1 "$steps"); do path+=(mousemove --window "$wid" $((x + i)) $((y - i * 2)) sleep 0.016); done
before=$(wc -l < "$work/native.txt")
xdotool "${path[@]}"
after=$(wc -l < "$work/native.txt")
xdotool mouseup 1
kill "$app"; wait "$app" 2>/dev/null || true; app=
tail -n +$((before + 1)) "$work/native.txt" | head -n $((after - before)) |
  awk '{ print $1 + $2 }' | sort -g > "$work/native-drag.txt"
read -r n_med n_99 n_count < <(awk '{ a[NR] = $1 } END { if (NR == 0) exit 1; i = int(NR * 0.99); if (i < 1) i = 1
  printf "%.3f %.3f %d\n", a[int((NR + 1) / 2)], a[i], NR }' "$work/native-drag.txt") ||
  { echo "web-drag: the native build stepped no frame during the drag" >&2; exit 1; }
read -r n_update n_draw n_build < <(tail -n +$((before + 1)) "$work/native.txt" | head -n $((after - before)) |
  awk '{ for (c = 1; c <= 3; ++c) v[c, NR] = $c } END { for (c = 1; c <= 3; ++c) { n = 0
    for (i = 1; i <= NR; ++i) s[++n] = v[c, i]
    for (i = 2; i <= n; ++i) { x = s[i]; for (j = i - 1; j >= 1 && s[j] > x; --j) s[j + 1] = s[j]; s[j + 1] = x }
    printf "%.3f ", s[int((n + 1) / 2)] } print "" }')
echo "native drag (level 225, window 540x960): $n_count frames stepped; update + draw median $n_med ms, 99th $n_99 ms" \
  "(medians: update $n_update, draw $n_draw, of it the UI's build $n_build ms)"

# The page.
"$node" tests/web/bench.js drag --root "${WEB_ROOT:-build-web}" --level 225 --steps "$steps" --size 540x960 --out "$work/page.txt" \
  ${PROFILE:+--profile "$PROFILE"} --shot build-web/screenshots/drag.png  # the page half-way through the drag, to look at
read -r p_raf p_game < "$work/page.txt"
awk -v raf="$p_raf" -v game="$p_game" -v native="$n_med" 'BEGIN {
  if (game != "-") printf "drag frame time, page / native: update + draw %.3f / %.3f ms = %.2f (goal <= 1.5)\n", game, native, game / native
  else printf "drag frame time, page / native: no update + draw times from the page\n"
  printf "  the page'"'"'s whole animation-frame callback against native update + draw: %.3f / %.3f ms = %.2f\n", raf, native, raf / native
}'
