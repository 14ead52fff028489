#!/usr/bin/env bash
# Transfer size of the web page with its assets: the page opened in headless Chromium from the test
# server, which sends gzip (level 9) to a browser that asks for it; every file it fetched up to its
# first frame and 5 s after, unpacked and gzip, and the total.
#   bench/web-size.sh            (builds the page with scripts/build-web unless SKIP_BUILD=1)
# Goal: <= 8 MB (10^6 bytes) gzip.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/web-common.sh
exec "$node" tests/web/bench.js size --root build-web
