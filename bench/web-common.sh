# Sourced by the other bench/web-*.sh: what they need installed, the page built (SKIP_BUILD=1 takes
# build-web/ as it is) and `node`.
scripts/install-deps --web
if [[ -z "${SKIP_BUILD:-}" ]]; then scripts/build-web >&2; fi
[[ -f build-web/index.html ]] || { echo "bench: build-web/index.html missing; run scripts/build-web" >&2; exit 1; }
node=$(command -v node || command -v nodejs) || { echo "bench: no node (it comes with emscripten)" >&2; exit 1; }
