#!/usr/bin/env bash
# Packs the build as a tarball, unpacks it into a temporary prefix, moves that prefix elsewhere and
# runs the game from there with the checkout and build tree out of reach (COMBYX_NO_CHECKOUT=1): the
# picture it writes must not be blank, and the binary must be stripped. With --budget (a packaging
# build, which is optimised for size) the stripped binary and content must fit in 6 MB; a default
# build's binary is larger, so there the size is only reported.
#   tests/package/install_check.sh [--budget] BUILD_DIR [TARBALL]   (exit 77: a tool is missing)
set -euo pipefail
enforce=0
[[ "${1:-}" == "--budget" ]] && { enforce=1; shift; }
build=$(cd "$1" && pwd)
tarball=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
budget=$((6 * 1024 * 1024))

for tool in tar python3 cpack readelf; do
  command -v "$tool" >/dev/null || { echo "install check skipped: $tool is missing"; exit 77; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/combyx-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
if [[ -z "$tarball" ]]; then
  cpack --config "$build/CPackConfig.cmake" -G TGZ -B "$tmp/pack" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log"; echo "install check: cpack failed"; exit 1; }
  tarball=$(ls "$tmp"/pack/*.tar.gz)
fi
mkdir "$tmp/prefix"
tar -xzf "$tarball" -C "$tmp/prefix" --strip-components=1
mv "$tmp/prefix" "$tmp/moved"   # the game must find its content relative to itself
prefix=$tmp/moved

for f in bin/combyx share/combyx/Brevin/Tarvo/Resources/Scenes/Startup.json \
         share/applications/combyx.desktop share/icons/hicolor/scalable/apps/combyx.svg; do
  [[ -e "$prefix/$f" ]] || { echo "install check: $f is not installed"; exit 1; }
done
ls "$prefix"/share/combyx/Brevin/Tarvo/Resources/Sounds/*.wav >/dev/null
ls "$prefix"/share/combyx/Brevin/Tarvo/Resources/Fonts/*.ttf >/dev/null

cd "$tmp"
COMBYX_NO_CHECKOUT=1 SDL_AUDIODRIVER=dummy HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" \
  "$prefix/bin/combyx" --headless --frames 600 --data-dir "$tmp/data" --screenshot "$tmp/shot.png" \
  >"$tmp/run.log" 2>&1 || { cat "$tmp/run.log"; echo "install check: the installed game failed"; exit 1; }
if grep -E "cannot be loaded|There is no|not found|Could not" "$tmp/run.log"; then
  echo "install check: the installed game missed content"; exit 1
fi
python3 "$here/not_blank.py" "$tmp/shot.png"

binary=$(stat -c %s "$prefix/bin/combyx")
content=$(du -sb "$prefix/share/combyx" | cut -f1)
total=$((binary + content))
awk -v b="$binary" -v c="$content" 'BEGIN {
  printf "install check: binary %.2f MB + content %.2f MB = %.2f MB (budget 6 MB)\n", b / 1048576, c / 1048576, (b + c) / 1048576 }'
if readelf -S "$prefix/bin/combyx" | grep -q '\.symtab'; then
  echo "install check: the installed binary is not stripped"; exit 1
fi
if (( enforce && total > budget )); then echo "install check: over the 6 MB budget"; exit 1; fi

