#!/usr/bin/env python3
"""Writes the 12 tile patterns of the colour-blind mode (Art/Board/Patterns/pattern_NN.svg).

Each is white ink on a clear ground in the frame of Art/Board/tile.svg (200 x 173.2), kept inside
the tile's face: the game tints the ink dark or light against the piece colour. The SVG rasteriser
has no clip paths, so stripes are cut to the hexagon here.

    tools/patterngen/make_patterns.py OUT_DIR
"""
import math
import sys

W, H = 200.0, 173.2
CX, CY, R = 100.0, 86.6, 76.0  # the face, inset from the rim
HEX = [(CX + R * math.cos(math.radians(60 * i)), CY + R * math.sin(math.radians(60 * i))) for i in range(6)]


def clip(poly, edge_a, edge_b):
    """Sutherland-Hodgman: the part of poly on the left of the directed edge a->b."""
    def inside(p):
        return (edge_b[0] - edge_a[0]) * (p[1] - edge_a[1]) - (edge_b[1] - edge_a[1]) * (p[0] - edge_a[0]) >= 0

    def cross(p, q):
        x1, y1, x2, y2 = p[0], p[1], q[0], q[1]
        x3, y3, x4, y4 = edge_a[0], edge_a[1], edge_b[0], edge_b[1]
        d = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
        t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / d
        return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))

    out = []
    for i, cur in enumerate(poly):
        prev = poly[i - 1]
        if inside(cur):
            if not inside(prev):
                out.append(cross(prev, cur))
            out.append(cur)
        elif inside(prev):
            out.append(cross(prev, cur))
    return out


def in_hex(poly):
    for i in range(6):
        a, b = HEX[i], HEX[(i + 1) % 6]
        poly = clip(poly, a, b)
        if not poly:
            return []
    return poly


def path(poly):
    return "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in poly) + " Z"


def bands(angle, pitch, width, offset=0.0):
    """Parallel bands across the face at `angle` degrees, cut to the hexagon."""
    a = math.radians(angle)
    d = (math.cos(a), math.sin(a))  # along the band
    n = (-d[1], d[0])               # across
    shapes = []
    k = -8
    while k <= 8:
        c = k * pitch + offset
        p0 = (CX + n[0] * (c - width / 2), CY + n[1] * (c - width / 2))
        p1 = (CX + n[0] * (c + width / 2), CY + n[1] * (c + width / 2))
        L = 300
        quad = [(p0[0] - d[0] * L, p0[1] - d[1] * L), (p0[0] + d[0] * L, p0[1] + d[1] * L),
                (p1[0] + d[0] * L, p1[1] + d[1] * L), (p1[0] - d[0] * L, p1[1] - d[1] * L)]
        quad = in_hex(quad) or in_hex(quad[::-1])
        if quad:
            shapes.append(f'<path d="{path(quad)}"/>')
        k += 1
    return shapes


def inside_point(x, y, margin):
    # Distance to each edge of the hexagon (apothem R*sqrt3/2) must keep `margin`.
    for i in range(6):
        a = math.radians(60 * i + 30)
        if (x - CX) * math.cos(a) + (y - CY) * math.sin(a) > R * math.sqrt(3) / 2 - margin:
            return False
    return True


def lattice(step, margin):
    pts = []
    for row in range(-6, 7):
        for col in range(-6, 7):
            x = CX + col * step + (step / 2 if row % 2 else 0)
            y = CY + row * step * math.sqrt(3) / 2
            if inside_point(x, y, margin):
                pts.append((x, y))
    return pts


def square_lattice(step, margin):
    return [(CX + c * step, CY + r * step) for r in range(-5, 6) for c in range(-5, 6)
            if inside_point(CX + c * step, CY + r * step, margin)]


def plus(x, y, s, t, angle=0):
    a = math.radians(angle)
    shapes = []
    for arm in (0, 90):
        b = a + math.radians(arm)
        d, n = (math.cos(b), math.sin(b)), (-math.sin(b), math.cos(b))
        quad = [(x - d[0] * s - n[0] * t, y - d[1] * s - n[1] * t), (x + d[0] * s - n[0] * t, y + d[1] * s - n[1] * t),
                (x + d[0] * s + n[0] * t, y + d[1] * s + n[1] * t), (x - d[0] * s + n[0] * t, y - d[1] * s + n[1] * t)]
        shapes.append(f'<path d="{path(quad)}"/>')
    return shapes


def chevrons(pitch, width):
    shapes = []
    for k in range(-5, 6):
        y0 = CY + k * pitch
        for side in (-1, 1):
            # One arm of a "V" opening upwards, from the centre line out to the side.
            pts = [(CX, y0 + width), (CX + side * 120, y0 - 120 * 0.7 + width), (CX + side * 120, y0 - 120 * 0.7), (CX, y0)]
            poly = in_hex(pts) or in_hex(pts[::-1])
            if poly:
                shapes.append(f'<path d="{path(poly)}"/>')
    return shapes


def checks(size):
    """A checkerboard of squares, cut to the hexagon."""
    shapes = []
    for r in range(-5, 5):
        for c in range(-6, 6):
            if (r + c) % 2:
                continue
            x, y = CX + c * size, CY + r * size
            poly = in_hex([(x, y), (x + size, y), (x + size, y + size), (x, y + size)][::-1]) or \
                in_hex([(x, y), (x + size, y), (x + size, y + size), (x, y + size)])
            if poly:
                shapes.append(f'<path d="{path(poly)}"/>')
    return shapes


def hex_ring(r_out, r_in):
    outer = [(CX + r_out * math.cos(math.radians(60 * i)), CY + r_out * math.sin(math.radians(60 * i))) for i in range(6)]
    inner = [(CX + r_in * math.cos(math.radians(60 * i)), CY + r_in * math.sin(math.radians(60 * i))) for i in range(6)]
    # Even-odd: the inner hexagon cuts a hole.
    return [f'<path fill-rule="evenodd" d="{path(outer)} {path(inner[::-1])}"/>']


PATTERNS = [
    ("stripes across", lambda: bands(0, 30, 12)),
    ("stripes upright", lambda: bands(90, 30, 12)),
    ("stripes rising", lambda: bands(-45, 30, 12)),
    ("stripes falling", lambda: bands(45, 30, 12)),
    ("dots", lambda: [f'<circle cx="{x:.1f}" cy="{y:.1f}" r="10"/>' for x, y in lattice(38, 11)]),
    ("rings", lambda: [f'<circle cx="{CX}" cy="{CY}" r="{r}" fill="none" stroke="#FFFFFF" stroke-width="9"/>'
                       for r in (16, 38, 60)]),
    ("crosses", lambda: sum((plus(x, y, 15, 5) for x, y in lattice(46, 15)), [])),
    ("grid", lambda: bands(0, 36, 6) + bands(90, 36, 6)),
    ("lattice", lambda: bands(45, 34, 6) + bands(-45, 34, 6)),
    ("chevrons", lambda: chevrons(36, 12)),
    ("checks", lambda: checks(26)),
    ("hexagon frame", lambda: hex_ring(72, 52) + hex_ring(30, 18)),
]


def main():
    out = sys.argv[1]
    for i, (name, make) in enumerate(PATTERNS):
        body = "\n  ".join(make())
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="200" height="173.2" viewBox="0 0 200 173.2">\n'
               f'  <!-- Pattern {i}: {name}. White ink, tinted by the game. -->\n'
               f'  <g fill="#FFFFFF">\n  {body}\n  </g>\n</svg>\n')
        with open(f"{out}/pattern_{i:02d}.svg", "w") as f:
            f.write(svg)


if __name__ == "__main__":
    main()
