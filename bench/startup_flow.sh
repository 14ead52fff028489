#!/usr/bin/env bash
# The game's own start, end to end, in a window under Xvfb: the time from process start to the
# intro screen taking input (build/combyx --startup-report), less the start-up's designed fades and
# waits (5 s), and resident memory then, with the main scene active. Each run has a fresh data folder;
# the median of N runs is reported (the window-shown figure beside the peer is bench/startup.sh's).
#   bench/startup_flow.sh            (expects build/combyx; run scripts/run or scripts/test first)
# Goals: at most 150 ms beyond the design; memory <= 50 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ -x build/combyx ]] || { echo "startup_flow: build/combyx missing; build first" >&2; exit 1; }
N=${N:-5}
work=$(mktemp -d)
xvfb_pid=
cleanup() { [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
if ! xdpyinfo >/dev/null 2>&1; then
  command -v Xvfb >/dev/null || scripts/install-deps --bench
  export DISPLAY=${XVFB_DISPLAY:-:79}
  Xvfb "$DISPLAY" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
for i in $(seq "$N"); do
  # The clock starts before the process does, so loading the program counts too.
  python3 - "$PWD/build/combyx" "$work/run$i" <<'PY'
import subprocess, sys, time
start = time.monotonic()
p = subprocess.Popen([sys.argv[1], "--startup-report", "--data-dir", sys.argv[2]],
                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
for line in p.stdout:
    if line.startswith("startup:"):
        ms = (time.monotonic() - start) * 1000.0
        fields = dict(kv.split("=") for kv in line.split()[1:])
        print(f"{ms:.1f} {ms - 5000.0:.1f} {fields['rss-mb']}")
        break
p.wait(timeout=30)
PY
done > "$work/runs"
sort -n -k2 "$work/runs" | awk -v n="$N" '{ r[NR] = $0 } END {
  split(r[int((NR + 1) / 2)], m, " ")
  printf "start-up to the intro taking input: %.1f ms (median of %d), %.1f ms beyond the designed 5 s of fades and waits (goal <= 150); resident %.1f MB with the main scene active (goal <= 50)\n", m[1], n, m[2], m[3]
}'
