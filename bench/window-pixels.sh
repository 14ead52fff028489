#!/usr/bin/env bash
# What a player sees in the window against what the game would draw whole: the game runs
# bench/window-pixels.script (or SCRIPT) in a window under an Xvfb of its own, frames drawn into the
# window's surface by damage rectangles as always. At each `screenshot NAME` the game writes its own
# whole drawing of that frame (every graphic afresh, in a frame of its own) and holds the frame
# (`hold`) while this script grabs the window from the X server (xwd); the two are then compared
# pixel for pixel, exactly. `#! resize W H` in the game script resizes the window during the hold
# before it.
# Then the game's own loop (frames paced as a player gets them: a still screen sleeps, a small change
# steps at half rate, input from the X server): driven with xdotool through the lobby, the night
# switch, a theme, a level with drags and a hint, its result and a resize; at each still point the
# window is grabbed, then unmapped and mapped again (the game draws the whole frame afresh on the
# exposure) and grabbed again: the two must be equal, or what the damage frames left was stale.
#   bench/window-pixels.sh                    (expects build/combyx; build first)
#   COMBYX=other/combyx SCRIPT=my.script OUT=pictures bench/window-pixels.sh
# OUT keeps the pictures: NAME.png (the game's), NAME-window.png (the grab), NAME-diff.png (where
# they differ, in red). Exit 1 on any difference or when the game script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps --bench >/dev/null
bin=${COMBYX:-$PWD/build/combyx}
[[ -x "$bin" ]] || { echo "window-pixels: $bin missing; build first" >&2; exit 1; }
script=$(realpath "${SCRIPT:-bench/window-pixels.script}")
source bench/xvfb.sh
bench_session 1200x2100x24
out=${OUT:-$work/pictures}
mkdir -p "$out"
out=$(realpath "$out")

# Every screenshot must be followed by a hold, or the grab races the next frames.
mapfile -t names < <(awk '$1 == "screenshot" { print $2 }' "$script")
unheld=$(awk '$1 == "screenshot" { want = NR; next } want && $1 != "#" && NF { if ($1 != "hold") print want; want = 0 }
              END { if (want) print want }' "$script")
[[ -z "$unheld" ]] || { echo "window-pixels: $script: a screenshot without a hold after it (line $unheld)" >&2; exit 1; }
declare -A resize=()
while read -r name w h; do resize[$name]="$w $h"; done < <(awk '
  $1 == "screenshot" { last = $2 }
  $1 == "#!" && $2 == "resize" { print last, $3, $4 }' "$script")

# A record with level 1 cleared: the intro leads to the lobby, whose card offers level 2.
"$bin" --headless --autoplay --from 1 --count 1 --data-dir "$work/seed" >/dev/null 2>&1 ||
  { echo "window-pixels: seeding the record failed" >&2; exit 1; }
cp -r "$work/seed" "$work/data"

# Pictures left in OUT by an earlier run would be taken for this run's.
for name in "${names[@]}"; do rm -f "$out/$name.png"; done
"$bin" --script "$script" --out "$out" --data-dir "$work/data" >"$work/game.log" 2>&1 &
app=$!
wid=
for _ in $(seq 600); do wid=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | tail -1) && [[ -n "$wid" ]] && break; sleep 0.05; done
[[ -n "$wid" ]] || { echo "window-pixels: no window" >&2; cat "$work/game.log" >&2; exit 1; }

for name in "${names[@]}"; do
  while [[ ! -e "$out/$name.png" ]]; do
    kill -0 "$app" 2>/dev/null || { echo "window-pixels: the game ended before $name" >&2; cat "$work/game.log" >&2; exit 1; }
    sleep 0.01
  done
  # The game holds the frame from here for the hold's length: the grab takes a few milliseconds.
  xwd -id "$wid" -silent -out "$out/$name.xwd"
  if [[ -n "${resize[$name]:-}" ]]; then
    read -r w h <<<"${resize[$name]}"
    xdotool windowsize "$wid" "$w" "$h"
  fi
done
set +e
wait "$app"
rc=$?
set -e
app=
if [[ $rc -ne 0 ]]; then
  grep -v ' - INFO\]' "$work/game.log" >&2 || true
  echo "window-pixels: the game script failed ($rc)" >&2
fi

failed=0
for name in "${names[@]}"; do
  printf '%-24s ' "$name"
  if ! python3 bench/window_pixels.py "$out/$name.xwd" "$out/$name.png" "$out/$name"; then failed=$((failed + 1)); fi
  rm -f "$out/$name.xwd"
done
echo "window-pixels: scripted: ${#names[@]} frames, $failed differ"

# The game's own loop.
cp -r "$work/seed" "$work/data2"
"$bin" --data-dir "$work/data2" >"$work/game2.log" 2>&1 &
app=$!
wid=
for _ in $(seq 600); do wid=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | tail -1) && [[ -n "$wid" ]] && break; sleep 0.05; done
[[ -n "$wid" ]] || { echo "window-pixels: no window from the game's own loop" >&2; cat "$work/game2.log" >&2; exit 1; }
scale() { xwininfo -id "$wid" | awk -v x="$1" -v y="$2" '/Width:/ {w = $2} /Height:/ {h = $2} END {printf "%d %d\n", x * w / 1080, y * h / 1920}'; }
click() { xdotool mousemove --window "$wid" $(scale "$1" "$2") click 1; }
drag() { # X1 Y1 X2 Y2 (reference), over half a second
  local a b args=()
  read -r a b < <(scale "$1" "$2")
  args+=(mousemove --window "$wid" "$a" "$b" mousedown 1)
  for i in $(seq 1 30); do
    read -r a b < <(scale "$(($1 + ($3 - $1) * i / 30))" "$(($2 + ($4 - $2) * i / 30))")
    args+=(mousemove --window "$wid" "$a" "$b" sleep 0.016)
  done
  xdotool "${args[@]}" mouseup 1
}
grab() { xwd -id "$wid" -silent -out "$1"; }
# Grabs until four grabs in a row, 40 ms apart, are equal (at most 3 s); the last one stays in $1.
settle() {
  local same=0
  grab "$1"
  for _ in $(seq 75); do
    sleep 0.04; grab "$work/next.xwd"
    if cmp -s "$1" "$work/next.xwd"; then
      same=$((same + 1))
      [[ $same -ge 3 ]] && return 0
    else
      same=0
    fi
    mv "$work/next.xwd" "$1"
  done
  return 1
}
# After something that moves once in a while (a timer, a hop), for the longest still span: waits
# (up to 1.2 s) for the picture to change, then for it to settle.
after_change() {
  grab "$work/was.xwd"
  for _ in $(seq 30); do
    sleep 0.04; grab "$work/now.xwd"
    cmp -s "$work/was.xwd" "$work/now.xwd" || break
  done
  settle "$1"
}
loop_failed=0
loop_checked=0
still() { # NAME: the window as the damage frames left it against the window drawn whole
  local name=loop-$1
  loop_checked=$((loop_checked + 1))
  printf '%-24s ' "$name"
  # The pointer off the window first: unmapping under it would send it a leave and an enter.
  xdotool mousemove 1190 2090
  if ! after_change "$work/a.xwd"; then echo "does not come to rest"; loop_failed=$((loop_failed + 1)); return; fi
  local t0; t0=$(date +%s%N)
  xdotool windowunmap --sync "$wid" windowmap --sync "$wid"
  sleep 0.15
  if ! settle "$work/b.xwd"; then echo "does not come to rest after the exposure"; loop_failed=$((loop_failed + 1)); return; fi
  # Longer than that, and a clock's second may have passed between the two: no comparison.
  if (( $(date +%s%N) - t0 > 800000000 )); then echo "came to rest too late to compare"; loop_failed=$((loop_failed + 1)); return; fi
  python3 bench/window_pixels.py "$work/a.xwd" "$work/b.xwd" "$out/$name" || loop_failed=$((loop_failed + 1))
}
sleep 9; still intro
click 540 1309; sleep 4       # start
click 955 496; sleep 2        # the daily reward's close
still lobby
click 780 94; sleep 2.5       # the night switch
still lobby-night
click 160 234; sleep 1.5      # the themes
still themes
click 472 824; sleep 2        # a theme (the screen closes)
still lobby-themed
click 771 1521; sleep 4.5     # play level 2
still board
click 939 1811; sleep 2       # a hint (its hand never rests: no still point while it shows)
drag 741 1259 539 700; sleep 1
still one-piece
drag 539 1259 539 990; sleep 1
still two-pieces
drag 237 1317 413 772; sleep 5
still result
xdotool windowsize "$wid" 720 1280; sleep 1.5
still resized
kill "$app"; wait "$app" 2>/dev/null || true
app=
echo "window-pixels: own loop: $loop_checked still points, $loop_failed differ${OUT:+; pictures in $OUT}"
[[ $failed -eq 0 && $rc -eq 0 && $loop_failed -eq 0 ]]
