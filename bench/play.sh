#!/usr/bin/env bash
# Power, frame time and memory of the game itself (not the sandbox), in a 1080 x 1920 window under
# one Xvfb, beside the desktop peers, in one run:
#  - window shown: process start to the window mapped, the game (fresh player) beside sgt-fifteen;
#  - idle: the lobby after its animations, no input, 10 s, share of a core from /proc, beside
#    sgt-fifteen and sgt-untangle left alone the same way;
#  - memory: resident size while level 100 is on the board;
#  - drag: a piece dragged across the board of level 225 (12 pieces) on the play screen with its
#    HUD, share of a core beside sgt-untangle (a point dragged along the same path at the same pace),
#    ROUNDS alternating, then one more drag with COMBYX_FRAME_TIMES on for the update and draw
#    times of the frames the drag stepped.
# The record of each game run is seeded by a headless autoplay of the level before.
#   bench/play.sh               (expects build/combyx; build first)
#   COMBYX=other/combyx bench/play.sh   (another build of the game, to compare in one sitting)
# Goals: window <= 0.6 of the peer; idle <= 0.5 % of a core; memory <= 50 MB; drag ratio <= 1.0;
# update and draw submission each <= 1 ms a frame (the window's surface is drawn by the CPU: the
# rasterising is printed beside them, as the whole draw phase).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps --bench
bin=${COMBYX:-$PWD/build/combyx}
[[ -x "$bin" ]] || { echo "play: $bin missing; build first" >&2; exit 1; }
tools=../shared/tools/measure-start
rounds=${ROUNDS:-3}
steps=${STEPS:-150}
seconds=${SECONDS_MEASURED:-10}
source bench/xvfb.sh
bench_session 1200x2100x24
share() { awk -v d="$1" -v hz="$hz" -v s="$2" 'BEGIN { printf "%.2f", 100 * d / hz / s }'; }

# A record with every level before N cleared (the lobby's card then offers N).
seed() { # N DIR
  mkdir -p "$2"
  "$bin" --headless --autoplay --from $(($1 - 1)) --count 1 --data-dir "$2" >/dev/null 2>&1 ||
    { echo "play: seeding level $1 failed" >&2; exit 1; }
}
seed 100 "$work/seed100"
seed 225 "$work/seed225"

# Starts CMD, waits for its window and makes it 1080 x 1920 at the origin (unless OWN_SIZE is set:
# then it keeps the size it opened at); sets app and wid.
open_window() {
  "$@" >/dev/null 2>&1 &
  app=$!
  wid=
  for _ in $(seq 600); do wid=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | tail -1) && [[ -n "$wid" ]] && break; sleep 0.05; done
  [[ -n "$wid" ]] || { echo "play: no window from $*" >&2; exit 1; }
  if [[ -z "${OWN_SIZE:-}" ]]; then xdotool windowsize "$wid" 1080 1920 windowmove "$wid" 0 0; sleep 0.3; fi
  scale=$(xwininfo -id "$wid" | awk '/Width:/ {print $2 / 1080}')
}
close_window() { kill "$app"; wait "$app" 2>/dev/null || true; app=; }
# A point of the 1080 x 1920 reference at the window's size.
click() { xdotool mousemove --window "$wid" "$(awk -v v="$1" -v s="$scale" 'BEGIN{printf "%d", v * s}')" \
                    "$(awk -v v="$2" -v s="$scale" 'BEGIN{printf "%d", v * s}')" click 1; }
# Points of the reference: the intro's start button, the close
# button of the daily reward that opens by itself (nothing is there when it does not), the
# lobby card's play button (beside "Level N").
START=(540 1309)
CLOSE=(955 496)
PLAY=(771 1521)
# From the intro to the lobby, then to the board of the card's level (it flies in).
to_lobby() { sleep 9; click "${START[@]}"; sleep 4; click "${CLOSE[@]}"; sleep 2; }
to_board() { to_lobby; click "${PLAY[@]}"; sleep 4; }

# The game from a copy of a seeded record; echoes nothing, leaves the window open.
game() { # SEED [ENV...]
  local data; data=$(mktemp -d -p "$work"); cp -r "$1/." "$data"; shift
  open_window env "$@" "$bin" --data-dir "$data"
}

# Window shown.
if [[ -x "$tools/measure-content.sh" ]]; then
  field() { sed -n "s/.*[ ]$1=\([0-9.-]*\).*/\1/p" <<<"$2"; }
  cat > "$work/fresh" <<SH
#!/usr/bin/env bash
exec "$bin" --data-dir "\$(mktemp -d -p "$work")" "\$@"
SH
  chmod +x "$work/fresh"
  pl=$(N=${N:-7} WATCH=2 "$tools/measure-content.sh" /usr/games/sgt-fifteen 2>/dev/null)
  gl=$(N=${N:-7} WATCH=2 "$tools/measure-content.sh" "$work/fresh" 2>/dev/null)
  awk -v g="$(field map_ms "$gl")" -v p="$(field map_ms "$pl")" -v n="${N:-7}" \
    'BEGIN { printf "window shown: game %.1f ms, sgt-fifteen %.1f ms (medians of %d) = %.2f of the peer (goal <= 0.60)\n", g, p, n, g / p }'
else
  echo "window shown: $tools/measure-content.sh not found; skipped"
fi

# Idle: the lobby, then the peers; the game's window at the size it opens at (540 x 960 here).
OWN_SIZE=1 game "$work/seed100"
own=$(xwininfo -id "$wid" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
to_lobby
sleep 6  # the lobby's entrance is over; only its indicator hops
t0=$(ticks "$app"); sleep "$seconds"; t1=$(ticks "$app")
lobby=$(share $((t1 - t0)) "$seconds")
# Memory: level 100 on the board.
click "${PLAY[@]}"; sleep 4
rss=$(awk '$1 == "VmRSS:" {printf "%.1f", $2 / 1024}' "/proc/$app/status")
close_window
# The same at 1080 x 1920 (the window's surface and its copies grow with it).
game "$work/seed100"; to_board
rss_big=$(awk '$1 == "VmRSS:" {printf "%.1f", $2 / 1024}' "/proc/$app/status")
close_window
# Prints the peer's share of a core left alone, and its resident size after that.
peer_idle() {
  OWN_SIZE=1 open_window "$@"; sleep 3
  local a b; a=$(ticks "$app"); sleep "$seconds"; b=$(ticks "$app")
  local kb; kb=$(awk '$1 == "VmRSS:" {print $2}' "/proc/$app/status")
  close_window
  echo "$(share $((b - a)) "$seconds") $(awk -v k="$kb" 'BEGIN {printf "%.1f", k / 1024}')"
}
read -r fifteen fifteen_rss < <(peer_idle /usr/games/sgt-fifteen)
read -r untangle untangle_rss < <(peer_idle /usr/games/sgt-untangle)
echo "idle lobby ($own): game $lobby % of a core over $seconds s, sgt-fifteen $fifteen %, sgt-untangle $untangle % (goal <= 0.5 %; one tick is $(share 1 "$seconds") %)"
echo "memory: resident $rss MB with level 100 on the board in the window's own size ($own), $rss_big MB at 1080x1920 (goal <= 50 MB); sgt-fifteen $fifteen_rss MB, sgt-untangle $untangle_rss MB left alone at their own size"

# Drag: from a tray piece up across the board.
drag_path() { # X Y
  local path=(mousemove --window "$wid" "$1" "$2" mousedown 1)
  for i in $(seq 1 "$steps"); do path+=(mousemove --window "$wid" $(($1 + i * 2)) $(($2 - i * 4)) sleep 0.016); done
  printf '%s\n' "${path[@]}"
}
drag_share() { # X Y: prints the share of a core during the drag
  mapfile -t path < <(drag_path "$1" "$2")
  local t0 n0 t1 n1
  t0=$(ticks "$app"); n0=$(date +%s%N)
  xdotool "${path[@]}"
  t1=$(ticks "$app"); n1=$(date +%s%N)
  xdotool mouseup 1
  awk -v d=$((t1 - t0)) -v hz="$hz" -v ns=$((n1 - n0)) 'BEGIN { printf "%.1f\n", 100 * d / hz / (ns / 1e9) }'
}
source bench/find_point.sh
TRAY=(422 1450)  # level 225's green tray piece at this size
g=(); p=()
for r in $(seq "$rounds"); do
  game "$work/seed225"; to_board
  g+=("$(drag_share "${TRAY[@]}")"); close_window
  open_window /usr/games/sgt-untangle; sleep 3
  pt=$(find_point "$wid" "$work"); p+=("$(drag_share ${pt})"); close_window
  echo "round $r: game ${g[-1]} %, sgt-untangle ${p[-1]} %" >&2
done
med() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END{print (NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2}'; }
gm=$(med "${g[@]}"); pm=$(med "${p[@]}")
awk -v g="$gm" -v p="$pm" -v n="$rounds" 'BEGIN {
  printf "drag on level 225 (12 pieces, play screen): game %.1f %% of a core, sgt-untangle %.1f %% (median of %d) = %.2f of the peer (goal <= 1.0)\n", g, p, n, (p > 0 ? g / p : 0)
}'

# Frame times of the frames a drag steps.
game "$work/seed225" COMBYX_FRAME_TIMES="$work/frames.txt"; to_board
before=$(wc -l < "$work/frames.txt")
drag_share "${TRAY[@]}" >/dev/null
after=$(wc -l < "$work/frames.txt")
close_window
tail -n +$((before + 1)) "$work/frames.txt" | head -n $((after - before)) | sort -g -k1 > "$work/drag-frames.txt"
python3 - "$work/drag-frames.txt" <<'PY'
import sys
rows = [tuple(map(float, l.split())) for l in open(sys.argv[1]) if l.strip()]
if not rows:
    print("frame times: no frames stepped during the drag"); sys.exit(1)
def stats(xs):
    xs = sorted(xs); n = len(xs)
    return f"median {xs[n // 2]:.3f} ms, 99th {xs[min(n - 1, int(n * 0.99))]:.3f} ms, max {xs[-1]:.3f} ms"
print(f"frame times during the drag ({len(rows)} frames), goal <= 1 ms for update and draw submission:\n"
      f"  update (input, behaviours, tweens)        {stats([r[0] for r in rows])}\n"
      f"  draw submission (draw list and damage)    {stats([r[2] for r in rows])}\n"
      f"  whole draw phase (with the CPU rasteriser) {stats([r[1] for r in rows])}")
PY
