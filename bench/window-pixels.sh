#!/usr/bin/env bash
# What a player sees in the window against what the game would draw whole: the game runs
# bench/window-pixels.script (or SCRIPT) in a window under an Xvfb of its own, frames drawn into the
# window's surface by damage rectangles as always. At each `screenshot NAME` the game writes its own
# whole drawing of that frame (every graphic afresh, in a frame of its own) and holds the frame
# (`hold`) while this script grabs the window from the X server (xwd); the two are then compared
# pixel for pixel, exactly. `#! resize W H` in the game script resizes the window during the hold
# before it.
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
work=$(mktemp -d)
out=${OUT:-$work/pictures}
mkdir -p "$out"
out=$(realpath "$out")
app=
xvfb=
trap '[[ -n "$app" ]] && kill $app 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
source bench/xvfb.sh
start_xvfb 1200x2100x24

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
"$bin" --headless --autoplay --from 1 --count 1 --data-dir "$work/data" >/dev/null 2>&1 ||
  { echo "window-pixels: seeding the record failed" >&2; exit 1; }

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
echo "window-pixels: ${#names[@]} frames, $failed differ${OUT:+; pictures in $OUT}"
[[ $failed -eq 0 && $rc -eq 0 ]]
