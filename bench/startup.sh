#!/usr/bin/env bash
# Start-up time (process start to window shown) and resident memory two seconds in, of the game
# beside a small desktop puzzle (sgt-fifteen), measured in one run so machine noise hits both.
#   bench/startup.sh            (expects build/combyx; run scripts/run or scripts/test first)
# Goals: start time at most 0.6 of the peer's, resident memory at most 50 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps --bench
measure=../shared/tools/measure-start/measure-start.sh
[[ -x "$measure" ]] || { echo "startup: $measure not found" >&2; exit 1; }
[[ -x build/combyx ]] || { echo "startup: build/combyx missing; build first" >&2; exit 1; }
export N=${N:-7} MEM_DELAY=${MEM_DELAY:-2}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
game=$("$measure" build/combyx --data-dir "$data" 2>/dev/null)
peer=$("$measure" /usr/games/sgt-fifteen 2>/dev/null)
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$2"; }
g_ms=$(field median "$game"); p_ms=$(field median "$peer")
g_mb=$(field rss_mb "$game"); p_mb=$(field rss_mb "$peer")
echo "game: $game"
echo "peer: $peer"
awk -v g="$g_ms" -v p="$p_ms" -v gm="$g_mb" -v pm="$p_mb" 'BEGIN {
  printf "start-up: %.1f ms vs %.1f ms = %.2f of the peer (goal <= 0.60)\n", g, p, g / p
  printf "resident: %.1f MB (peer %.1f MB; goal <= 50 MB)\n", gm, pm
}'
