#!/usr/bin/env bash
# Resident memory of the windowed sandbox in a 1080 x 1920 window stepped through every level
# (LEVELS, one level each DELAY s), under Xvfb: the peak and the resident size every 30 levels.
#   bench/levels-memory.sh      (expects build/combyx; build first; COMBYX=other/combyx for another build)
# Goal: at most 50 MB all the way.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps --bench
bin=${COMBYX:-build/combyx}
[[ -x "$bin" ]] || { echo "levels-memory: $bin missing; build first" >&2; exit 1; }
levels=${LEVELS:-270}
delay=${DELAY:-0.15}
source bench/xvfb.sh
bench_session 1080x1920x24
data=$work
"$bin" --sandbox --level 1 --data-dir "$data" >/dev/null 2>&1 &
app=$!
wid=
for _ in $(seq 600); do wid=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | tail -1) && [[ -n "$wid" ]] && break; sleep 0.05; done
[[ -n "$wid" ]] || { echo "levels-memory: no window" >&2; exit 1; }
# At the size of a phone's screen (SIZE=own keeps the size it opened at): the window's surface
# and the rasters grow with it.
[[ "${SIZE:-}" == own ]] || xdotool windowsize "$wid" 1080 1920 windowmove "$wid" 0 0
sleep 2
kb() { awk -v f="$1:" '$1 == f {print $2}' "/proc/$app/status"; }
line="level 1: $(( $(kb VmRSS) / 1024 )) MB"
for level in $(seq 2 "$levels"); do
  xdotool key --window "$wid" n
  sleep "$delay"
  (( level % 30 == 0 )) && line+=", $level: $(( $(kb VmRSS) / 1024 )) MB"
done
sleep 2
echo "$line"
awk -v r="$(kb VmRSS)" -v h="$(kb VmHWM)" -v n="$levels" \
  -v size="$(xwininfo -id "$wid" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')" \
  'BEGIN { printf "sandbox (%s) through %d levels: resident %.1f MB at the end, peak %.1f MB (goal <= 50 MB)\n", size, n, r / 1024, h / 1024 }'
