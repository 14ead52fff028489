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
trap 'rm -rf "$work"' EXIT
# Each run in a data folder of its own; exec keeps the process (and its window's pid) the same.
cat > "$work/fresh" <<SH
#!/usr/bin/env bash
exec "$PWD/build/combyx" --data-dir "\$(mktemp -d -p "$work")" "\$@"
SH
chmod +x "$work/fresh"
field() { sed -n "s/.*[ ]$1=\([0-9.]*\).*/\1/p" <<<"$2"; }
peer=$("$tools/measure-content.sh" /usr/games/sgt-fifteen 2>/dev/null)
p_content=$(field median "$peer"); p_map=$(field map_ms "$peer"); p_mb=$(field rss_mb "$peer")
echo "peer sgt-fifteen: content $p_content ms, window $p_map ms, resident $p_mb MB"
report() { # NAME ARGS...
  local name=$1; shift
  local line
  line=$("$tools/measure-content.sh" "$work/fresh" "$@" 2>/dev/null) || true
  local c m mb
  c=$(field median "$line"); m=$(field map_ms "$line"); mb=$(field rss_mb "$line")
  if [[ -z "$c" ]]; then echo "$name: no content painted ($line)"; return; fi
  awk -v n="$name" -v c="$c" -v m="$m" -v mb="$mb" -v pc="$p_content" -v pm="$p_map" -v pmb="$p_mb" 'BEGIN {
    printf "%s: content %.1f ms = %.2f of the peer (goal <= 0.50); window %.1f ms = %.2f of the peer (goal <= 0.60); resident %.1f MB (peer %.1f; goal <= 50)\n",
      n, c, c / pc, m, m / pm, mb, pmb
  }'
}
report "sandbox level 1" --sandbox --level 1
report "gallery" --scene Gallery
report "start-up scene" 
