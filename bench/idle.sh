#!/usr/bin/env bash
# CPU share of one core that the game uses while a static screen is left alone: the gallery in a
# window under Xvfb, measured over 10 s after it has settled. Goal: almost nothing (a few percent).
#   bench/idle.sh [SCENE]        (expects build/combyx; build first)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps --bench
[[ -x build/combyx ]] || { echo "idle: build/combyx missing; build first" >&2; exit 1; }
scene=${1:-Gallery}
seconds=${SECONDS_MEASURED:-10}
display=:${IDLE_DISPLAY:-78}
data=$(mktemp -d)
Xvfb "$display" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $game $xvfb 2>/dev/null; rm -rf "$data"' EXIT
for _ in $(seq 100); do DISPLAY=$display xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
DISPLAY=$display build/combyx --scene "$scene" --data-dir "$data" >/dev/null 2>&1 &
game=$!
# The gallery shows its dialogs once in its first 11 s; measure the screen left alone after that.
sleep "${SETTLE_SECONDS:-12}"
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
sleep "$seconds"
t1=$(ticks)
awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$seconds" -v sc="$scene" \
  'BEGIN { printf "idle %s: %.1f %% of a core over %d s\n", sc, 100 * d / hz / s, s }'
