#!/usr/bin/env bash
# First content of the web page in headless Chromium: from the navigation's start to the game's
# first presented frame ("combyx-first-frame" on the console, timed by the page's clock), RUNS
# times (default 5), each in a browser of its own with an empty profile (nothing compiled or cached
# from a run before); the median, the fastest and the slowest.
#   bench/web-first-frame.sh     (builds the page with scripts/build-web unless SKIP_BUILD=1)
# Goal: median <= 2 s.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/web-common.sh
exec "$node" tests/web/bench.js first --root build-web --runs "${RUNS:-5}"
