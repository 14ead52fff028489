#!/usr/bin/env bash
# Start-up beside a small desktop puzzle (sgt-fifteen), in one run so machine noise hits both:
# the time from process start to the window shown, to the first painted frame that is not blank
# (content), and resident memory, for the board sandbox, the gallery scene and the game's own
# start, each run with a fresh data folder.
#   bench/startup.sh            (expects build/combyx; run scripts/run or scripts/test first)
# Goals: content at most 0.5 of the peer's, window at most 0.6 of the peer's, memory <= 50 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps --bench
tools=../shared/tools/measure-start
[[ -x "$tools/measure-content.sh" ]] || { echo "startup: $tools/measure-content.sh not found" >&2; exit 1; }
[[ -x build/combyx ]] || { echo "startup: build/combyx missing; build first" >&2; exit 1; }
export N=${N:-7} WATCH=${WATCH:-3}
work=$(mktemp -d)
xvfb=
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
# An X server of our own (the tools use the DISPLAY they are given).
source bench/xvfb.sh
start_xvfb 1080x1920x24
# Each run in a data folder of its own; exec keeps the process (and its window's pid) the same.
cat > "$work/fresh" <<SH
#!/usr/bin/env bash
exec "$PWD/build/combyx" --data-dir "\$(mktemp -d -p "$work")" "\$@"
SH
chmod +x "$work/fresh"
field() { sed -n "s/.*[ ]$1=\([0-9.-]*\).*/\1/p" <<<"$2"; }
# Rounds alternate between the programs, so a busy spell of the machine hits them all.
names=("peer sgt-fifteen" "sandbox level 1" "gallery" "start-up scene")
commands=("/usr/games/sgt-fifteen" "$work/fresh --sandbox --level 1" "$work/fresh --scene Gallery" "$work/fresh")
declare -A content map rss
for round in $(seq 0 "$N"); do
  for i in "${!names[@]}"; do
    # shellcheck disable=SC2086  # the command's words
    line=$(N=1 WARMUP=0 "$tools/measure-content.sh" ${commands[$i]} 2>/dev/null) || true
    (( round == 0 )) && continue  # a round to warm the page cache
    content[$i]+=" $(field median "$line")"; map[$i]+=" $(field map_ms "$line")"; rss[$i]+=" $(field rss_mb "$line")"
  done
done
med() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END{print (NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2}'; }
# The spread of the content times, min-max.
spread() { printf '%s\n' "$@" | sort -g | awk 'NR==1{lo=$1} {hi=$1} END{printf "%.0f-%.0f", lo, hi}'; }
# shellcheck disable=SC2086
pc=$(med ${content[0]}); pm=$(med ${map[0]}); pmb=$(med ${rss[0]}); ps=$(spread ${content[0]})
echo "peer sgt-fifteen: content $pc ms ($ps), window $pm ms, resident $pmb MB (medians of $N)"
for i in 1 2 3; do
  # shellcheck disable=SC2086
  c=$(med ${content[$i]}); m=$(med ${map[$i]}); mb=$(med ${rss[$i]}); cs=$(spread ${content[$i]})
  awk -v n="${names[$i]}" -v c="$c" -v cs="$cs" -v m="$m" -v mb="$mb" -v pc="$pc" -v pm="$pm" -v pmb="$pmb" 'BEGIN {
    if (c < 0) printf "%s: no content painted; window %.1f ms = %.2f of the peer\n", n, m, m / pm
    else printf "%s: content %.1f ms (%s) = %.2f of the peer (goal <= 0.50); window %.1f ms = %.2f of the peer (goal <= 0.60); resident %.1f MB (peer %.1f; goal <= 50)\n",
      n, c, cs, c / pc, m, m / pm, mb, pmb
  }'
done
