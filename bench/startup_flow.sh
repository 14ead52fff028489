#!/usr/bin/env bash
# The game's own start, end to end, in a window under Xvfb: the time from process start to the
# first frame in which the intro's start button takes a click (build/combyx --startup-report), less
# the designed fades and waits, and resident memory then, with the main scene active. Each run has a
# fresh data folder; the median of N runs is reported (the window-shown figure beside the peer is
# bench/startup.sh's).
#   bench/startup_flow.sh [BINARY...]   (paths from the checkout; default build/combyx, built first)
# Several binaries (say, a build of an earlier commit) are measured in turns within one run.
# The designed span, 5.05 s: the start-up scene's waits of 1.5 s (the 1 s fade from black inside it),
# 0.5 s (the bar's 0.3 s growth inside it), 1 s at full and 1 s to black, then the main scene's 1 s
# fade in and the fade cover's 0.05 s settle. Waits for a frame's end, the frames of the load and the
# frame in which a wait ends are overhead, not design.
# Goals: at most 150 ms beyond the design; memory <= 50 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
(( $# )) || set -- build/combyx
for bin in "$@"; do [[ -x "$bin" ]] || { echo "startup_flow: $bin missing; build first" >&2; exit 1; }; done
N=${N:-5}
DESIGN_MS=5050
work=$(mktemp -d)
xvfb=
cleanup() { [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
if [[ -z "${DISPLAY:-}" ]] || ! xdpyinfo >/dev/null 2>&1; then
  command -v Xvfb >/dev/null || scripts/install-deps --bench
  source bench/xvfb.sh
  start_xvfb 1080x1920x24
fi
# Rounds alternate between the binaries, so a busy spell of the machine hits them all.
for i in $(seq "$N"); do
  for b in $(seq "$#"); do
  bin=${!b}; [[ "$bin" = /* ]] || bin=$PWD/$bin
  # The clock starts before the process does, so loading the program counts too.
  python3 - "$bin" "$work/run$b-$i" "$DESIGN_MS" >> "$work/runs$b" <<'PY'
import subprocess, sys, time
start = time.monotonic()
p = subprocess.Popen([sys.argv[1], "--startup-report", "--data-dir", sys.argv[2]],
                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
for line in p.stdout:
    if line.startswith("startup:"):
        ms = (time.monotonic() - start) * 1000.0
        fields = dict(kv.split("=") for kv in line.split()[1:])
        print(f"{ms:.1f} {ms - float(sys.argv[3]):.1f} {fields['rss-mb']}")
        break
p.wait(timeout=30)
PY
  done
done
for b in $(seq "$#"); do
  sort -n -k2 "$work/runs$b" | awk -v n="$N" -v bin="${!b}" -v d="$DESIGN_MS" '{ r[NR] = $0 } END {
    split(r[int((NR + 1) / 2)], m, " ")
    printf "%s: start-up to the intro taking input: %.1f ms (median of %d), %.1f ms beyond the designed %.2f s of fades and waits (goal <= 150); resident %.1f MB with the main scene active (goal <= 50)\n", bin, m[1], NR, m[2], d / 1000, m[3]
  }'
done
