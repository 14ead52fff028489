#!/usr/bin/env bash
# CPU share of one core while a still screen is left alone, beside the peers: the game from its
# start (left on the screen it settles on), the gallery scene and the board sandbox (level 200) in
# a window under Xvfb, and sgt-fifteen and sgt-untangle the same way, each measured over 10 s
# after it has settled, in one run.
#   bench/idle.sh               (expects build/combyx; build first)
# Goal: at most 0.2 % of a core.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps --bench
[[ -x build/combyx ]] || { echo "idle: build/combyx missing; build first" >&2; exit 1; }
seconds=${SECONDS_MEASURED:-10}
work=$(mktemp -d)
app=
xvfb=
trap '[[ -n "$app" ]] && kill $app 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
source bench/xvfb.sh
start_xvfb 1080x1920x24
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
idle() { # NAME SETTLE_S CMD...
  local name=$1 settle=$2; shift 2
  "$@" >/dev/null 2>&1 &
  app=$!
  sleep "$settle"
  local t0 t1
  t0=$(ticks "$app")
  sleep "$seconds"
  t1=$(ticks "$app")
  kill "$app"; wait "$app" 2>/dev/null || true; app=
  awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$seconds" -v n="$name" \
    'BEGIN { printf "idle %-32s %5.2f %% of a core over %d s\n", n, 100 * d / hz / s, s }'
}
idle "game (start-up, then lobby)" 8 build/combyx --data-dir "$(mktemp -d -p "$work")"
idle "gallery" 3 build/combyx --scene Gallery --data-dir "$(mktemp -d -p "$work")"
idle "sandbox level 200" 3 build/combyx --sandbox --level 200 --data-dir "$(mktemp -d -p "$work")"
idle "peer sgt-fifteen" 3 /usr/games/sgt-fifteen
idle "peer sgt-untangle" 3 /usr/games/sgt-untangle
echo "(goal: at most 0.2 % of a core; one clock tick over ${seconds} s is $(awk -v hz="$hz" -v s="$seconds" 'BEGIN{printf "%.2f", 100 / hz / s}') %)"
