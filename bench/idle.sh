#!/usr/bin/env bash
# CPU share of one core while a screen is left alone, beside the peers, in one run: the lobby
# after its entrance (the record seeded to level 100, the intro's start clicked, the daily reward
# closed; its badges hop every 3 s), the intro waiting for its start, the gallery scene and the
# board sandbox (level 200) in a window under Xvfb, and sgt-fifteen and sgt-untangle the same way,
# each measured over 10 s after it has settled.
#   bench/idle.sh               (expects build/combyx; build first)
#   BASELINE=OTHER/combyx bench/idle.sh   also the lobby of another build (an earlier commit's), in the same run
# Goals: the lobby at most 0.5 % of a core; still screens at most 0.2 %.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps --bench
[[ -x build/combyx ]] || { echo "idle: build/combyx missing; build first" >&2; exit 1; }
seconds=${SECONDS_MEASURED:-10}
source bench/xvfb.sh
bench_session 1080x1920x24
idle() { # NAME SETTLE_S CMD...  (with `through` set: a function given the pid, run before the settling)
  local name=$1 settle=$2; shift 2
  "$@" >/dev/null 2>&1 &
  app=$!
  if [[ -n "${through:-}" ]]; then "$through" "$app"; fi
  sleep "$settle"
  local t0 t1
  t0=$(ticks "$app")
  sleep "$seconds"
  t1=$(ticks "$app")
  kill "$app"; wait "$app" 2>/dev/null || true; app=
  awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$seconds" -v n="$name" \
    'BEGIN { printf "idle %-32s %5.2f %% of a core over %d s\n", n, 100 * d / hz / s, s }'
}
# The lobby: from a record with levels 1-99 cleared, in the window's own size (540 x 960 here).
seed=$work/seed100
build/combyx --headless --autoplay --from 99 --count 1 --data-dir "$seed" >/dev/null 2>&1 ||
  { echo "idle: seeding the record failed" >&2; exit 1; }
to_lobby() { # PID: clicks through the intro and the daily reward to the lobby
  local wid=
  for _ in $(seq 600); do wid=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | tail -1) && [[ -n "$wid" ]] && break; sleep 0.05; done
  [[ -n "$wid" ]] || { echo "idle: no window from the game" >&2; exit 1; }
  local scale; scale=$(xwininfo -id "$wid" | awk '/Width:/ {print $2 / 1080}')
  # Points of the 1080 x 1920 reference: the intro's start button, then the close button of the
  # daily reward that opens by itself (nothing is there when it does not).
  click() { xdotool mousemove --window "$wid" "$(awk -v v="$1" -v s="$scale" 'BEGIN{printf "%d", v * s}')" \
                      "$(awk -v v="$2" -v s="$scale" 'BEGIN{printf "%d", v * s}')" click 1; }
  sleep 9; click 540 1309; sleep 4; click 955 496
}
lobby() { # NAME BINARY
  local data; data=$(mktemp -d -p "$work"); cp -r "$seed/." "$data"
  # The lobby's entrance is over 8 s after the daily reward closes; then only its badges hop.
  through=to_lobby idle "$1" 8 "$2" --data-dir "$data"
}
lobby "lobby (badges hop every 3 s)" build/combyx
if [[ -n "${BASELINE:-}" ]]; then lobby "lobby, $BASELINE" "$BASELINE"; fi
idle "intro (waiting for its start)" 8 build/combyx --data-dir "$(mktemp -d -p "$work")"
idle "gallery" 3 build/combyx --scene Gallery --data-dir "$(mktemp -d -p "$work")"
idle "sandbox level 200" 3 build/combyx --sandbox --level 200 --data-dir "$(mktemp -d -p "$work")"
idle "peer sgt-fifteen" 3 /usr/games/sgt-fifteen
idle "peer sgt-untangle" 3 /usr/games/sgt-untangle
echo "(goals: the lobby at most 0.5 % of a core, still screens at most 0.2 %; one clock tick over ${seconds} s is $(awk -v hz="$hz" -v s="$seconds" 'BEGIN{printf "%.2f", 100 / hz / s}') %)"
