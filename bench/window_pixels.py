#!/usr/bin/env python3
"""Compares a picture of the X window (xwd) with the game's own whole drawing of that frame (PNG),
or with another picture of the window (xwd) taken after the game drew it whole.

  window_pixels.py GRAB.xwd REFERENCE.png|REFERENCE.xwd OUT_PREFIX

Writes OUT_PREFIX-window.png (the grab, to look at; OUT_PREFIX-redrawn.png the second grab) and, when they differ, OUT_PREFIX-diff.png
(the reference darkened, differing pixels red) and prints the differing area. Exit 0 when every
pixel is equal (RGB; the window has no alpha), 1 when not, 2 when a file cannot be read.
Plain Python: nothing to install.
"""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, "rb").read()
    h = struct.unpack(">25I", data[:100])
    header_size, version, fmt, depth, width, height = h[0], h[1], h[2], h[3], h[4], h[5]
    byte_order, bpp, bytes_per_line = h[7], h[11], h[12]
    masks = h[14:17]
    ncolors = h[19]
    if version != 7 or fmt != 2 or bpp not in (24, 32):
        raise ValueError(f"{path}: xwd version {version}, format {fmt}, {bpp} bits a pixel not read here")
    pixels = data[header_size + 12 * ncolors:]
    step = bpp // 8
    out = bytearray(width * height * 3)

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [shift(m) for m in masks]
    unpack = "<I" if byte_order == 0 else ">I"
    o = 0
    for y in range(height):
        row = pixels[y * bytes_per_line:(y + 1) * bytes_per_line]
        for x in range(width):
            b = row[x * step:x * step + step]
            if step == 3:
                b = b + b"\0" if byte_order == 0 else b"\0" + b
            v = struct.unpack(unpack, b)[0]
            out[o] = (v & masks[0]) >> shifts[0]
            out[o + 1] = (v & masks[1]) >> shifts[1]
            out[o + 2] = (v & masks[2]) >> shifts[2]
            o += 3
    return width, height, bytes(out)


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width = 8, [], 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height, bits, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if bits != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB(A), not interlaced, is read here")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    prev = bytearray(stride)
    rgb = bytearray(width * height * 3)
    alpha_short = 0
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if f == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif f == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif f == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif f == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif f != 0:
            raise ValueError(f"{path}: filter {f}")
        prev = line
        if channels == 4:
            rgb[y * width * 3:(y + 1) * width * 3] = bytes(line[i] for i in range(stride) if i % 4 != 3)
            alpha_short += sum(1 for a in line[3::4] if a != 255)
        else:
            rgb[y * width * 3:(y + 1) * width * 3] = line
    return width, height, bytes(rgb), alpha_short


def write_png(path, width, height, rgb):
    rows = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


def main():
    grab, ref, prefix = sys.argv[1:4]
    try:
        gw, gh, g = read_xwd(grab)
        if ref.endswith(".xwd"):
            rw, rh, r = read_xwd(ref)
            alpha_short = 0
        else:
            rw, rh, r, alpha_short = read_png(ref)
    except (OSError, ValueError, struct.error, zlib.error) as e:
        print(f"cannot read: {e}")
        return 2
    write_png(prefix + "-window.png", gw, gh, g)
    if ref.endswith(".xwd"):
        write_png(prefix + "-redrawn.png", rw, rh, r)
    if (gw, gh) != (rw, rh):
        print(f"window {gw}x{gh}, reference {rw}x{rh}")
        return 1
    note = f" (the reference has {alpha_short} pixels not opaque)" if alpha_short else ""
    if g == r:
        print(f"{gw}x{gh} equal{note}")
        return 0
    diff = bytearray(len(r))
    count, x0, y0, x1, y1, worst = 0, gw, gh, -1, -1, 0
    for i in range(0, len(r), 3):
        if g[i:i + 3] != r[i:i + 3]:
            count += 1
            y, x = divmod(i // 3, gw)
            x0, y0, x1, y1 = min(x0, x), min(y0, y), max(x1, x), max(y1, y)
            worst = max(worst, max(abs(g[i + k] - r[i + k]) for k in range(3)))
            diff[i:i + 3] = b"\xff\0\0"
        else:
            diff[i:i + 3] = bytes(v // 3 for v in r[i:i + 3])
    write_png(prefix + "-diff.png", gw, gh, bytes(diff))
    print(f"{count} pixels differ within x {x0}-{x1}, y {y0}-{y1}, by up to {worst} a channel{note}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
