# Sourced by the bench scripts: the first pixel from the top of WINDOW that is clearly blue (untangle's points), as "x y".
find_point() { # WINDOW [SCRATCH_DIR]
  local dir=${2:-$work}
  xwd -silent -id "$1" -out "$dir/shot.xwd"
  python3 - "$dir/shot.xwd" <<'PY'
import struct, sys
d = open(sys.argv[1], 'rb').read()
h = struct.unpack('>25I', d[:100])
w, hgt, order, bpl, ncol = h[4], h[5], h[7], h[12], h[19]
off = h[0] + ncol * 12
for y in range(hgt):
    row = d[off + y * bpl: off + y * bpl + 4 * w]
    for x in range(w):
        p = row[4 * x: 4 * x + 4]
        b, g, r = (p[0], p[1], p[2]) if order == 0 else (p[3], p[2], p[1])
        if b > 160 and r < 60 and g < 60:
            print(x, y + 4)
            sys.exit(0)
sys.exit(1)
PY
}
