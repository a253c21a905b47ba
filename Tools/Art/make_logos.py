#!/usr/bin/env python3
"""Draws the plug-in's logo, symbol and capture-tool icons as PNG files.

Only the standard library is used: shapes are signed distance functions sampled once per pixel
(the distance gives the anti-aliased coverage), and PNG files are written with zlib and struct.
Run from anywhere: python3 Tools/Art/make_logos.py [output folder for Logos] [output folder for Icons]
"""

import math
import os
import struct
import sys
import zlib

# The palette of the plug-in's panels (sRGB).
ACCENT = (0xE0, 0x4A, 0x1E)
ACCENT_DARK = (0x5A, 0x21, 0x16)
BRIGHT = (0xF0, 0xF0, 0xF0)
BODY = (0xDC, 0xDC, 0xDC)
PEARL = (0xFF, 0xF4, 0xEC)


class Canvas:
    """A straight-alpha RGBA image that shapes are blended onto."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, shape, color, alpha=1.0):
        """Blends color over every pixel that the shape covers, with anti-aliased edges."""
        x0, y0, x1, y1 = shape.bounds
        for y in range(max(0, int(y0) - 1), min(self.height, int(math.ceil(y1)) + 2)):
            for x in range(max(0, int(x0) - 1), min(self.width, int(math.ceil(x1)) + 2)):
                coverage = min(1.0, max(0.0, 0.5 - shape.distance(x + 0.5, y + 0.5))) * alpha
                if coverage > 0.0:
                    self._blend(x, y, color, coverage)

    def _blend(self, x, y, color, a):
        p = self.pixels[y * self.width + x]
        out_a = a + p[3] * (1.0 - a)
        for i in range(3):
            p[i] = (color[i] / 255.0 * a + p[i] * p[3] * (1.0 - a)) / out_a
        p[3] = out_a

    def save_png(self, path):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            for x in range(self.width):
                p = self.pixels[y * self.width + x]
                rows.extend(int(round(min(1.0, max(0.0, c)) * 255)) for c in p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


class Shape:
    """A signed distance (negative inside, in pixels) with a bounding box."""

    def __init__(self, distance, bounds):
        self.distance = distance
        self.bounds = bounds

    def __or__(self, other):
        a, b = self, other
        return Shape(lambda x, y: min(a.distance(x, y), b.distance(x, y)), union_bounds(a.bounds, b.bounds))

    def __sub__(self, other):
        a, b = self, other
        return Shape(lambda x, y: max(a.distance(x, y), -b.distance(x, y)), a.bounds)

    def __and__(self, other):
        a, b = self, other
        return Shape(lambda x, y: max(a.distance(x, y), b.distance(x, y)), a.bounds)


def union_bounds(a, b):
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def rounded_rect(x0, y0, x1, y1, radius):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius

    return Shape(d, (x0, y0, x1, y1))


def half_plane(px, py, nx, ny):
    """Everything on the side of the line through (px, py) that the normal (nx, ny) points away from."""
    length = math.hypot(nx, ny)
    nx, ny = nx / length, ny / length
    return Shape(lambda x, y: (x - px) * nx + (y - py) * ny, (-1e9, -1e9, 1e9, 1e9))


def stroke(points, width):
    """A polyline drawn with round caps and joins."""
    r = width / 2
    segments = []
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        segments.append((ax, ay, bx - ax, by - ay, (bx - ax) ** 2 + (by - ay) ** 2,
                         (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r)))
    bounds = segments[0][5]
    for s in segments[1:]:
        bounds = union_bounds(bounds, s[5])

    def d(x, y):
        best = 1e9
        for ax, ay, dx, dy, len2, b in segments:
            if x < b[0] - 2 or x > b[2] + 2 or y < b[1] - 2 or y > b[3] + 2:
                continue
            t = 0.0 if len2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / len2))
            best = min(best, math.hypot(x - ax - t * dx, y - ay - t * dy))
        return best - r

    return Shape(d, bounds)


def arc(cx, cy, rx, ry, start_deg, end_deg, steps=48):
    """Points along an ellipse in glyph space (y up); angles count counter-clockwise from the right."""
    return [(cx + rx * math.cos(math.radians(a)), cy + ry * math.sin(math.radians(a)))
            for a in (start_deg + (end_deg - start_deg) * i / steps for i in range(steps + 1))]


# The wordmark: a small stroke alphabet drawn in units of the x-height, baseline at y = 0, y up.
GLYPHS = {
    "O": (1.32, [lambda: arc(0.62, 0.7, 0.56, 0.7, 0, 360, 96)]),
    "s": (0.78, [lambda: arc(0.36, 0.75, 0.29, 0.25, 35, 270) + arc(0.36, 0.25, 0.29, 0.25, 90, -145)]),
    "t": (0.72, [lambda: [(0.24, 1.28), (0.24, 0.24)] + arc(0.48, 0.24, 0.24, 0.24, 180, 300),
                 lambda: [(0.02, 0.96), (0.56, 0.96)]]),
    "r": (0.72, [lambda: [(0.1, 1.0), (0.1, 0.0)], lambda: arc(0.46, 0.58, 0.36, 0.42, 180, 55)]),
    "a": (1.0, [lambda: arc(0.42, 0.5, 0.38, 0.5, 0, 360, 72), lambda: [(0.82, 1.0), (0.82, 0.0)]]),
}


def draw_wordmark(canvas, text, left, baseline, x_height, color, weight=0.19, spacing=0.14):
    x = left
    for ch in text:
        advance, parts = GLYPHS[ch]
        for part in parts:
            points = [(x + px * x_height, baseline - py * x_height) for px, py in part()]
            canvas.fill(stroke(points, weight * x_height), color)
        x += (advance + spacing) * x_height
    return x


def draw_mark(canvas, cx, cy, size, shell, pearl, ridge_alpha=0.55, background=None):
    """The symbol: a fan-shaped shell opening upwards from its hinge, with a pearl resting at the hinge."""
    r = size * 0.5
    hinge_y = cy + r * 0.42
    fan = circle(cx, hinge_y, r * 0.98) & half_plane(cx, hinge_y - r * 0.02, 0, 1)
    # Scalloped rim: small bites out of the outer edge between the ridges.
    for angle in (30, 55, 80, 105, 130, 155):
        a = math.radians(angle)
        fan = fan - circle(cx + math.cos(a) * r * 1.04, hinge_y - math.sin(a) * r * 1.04, r * 0.1)
    canvas.fill(fan, shell)
    # Ridges fanning out from the hinge, cut in the background's colour (or faded when transparent).
    ridge_color = background if background else (0, 0, 0)
    for angle in (42, 67, 92, 117, 142):
        a = math.radians(angle)
        line = [(cx + math.cos(a) * r * 0.36, hinge_y - math.sin(a) * r * 0.36),
                (cx + math.cos(a) * r * 0.84, hinge_y - math.sin(a) * r * 0.84)]
        canvas.fill(stroke(line, max(1.2, size * 0.045)) & fan, ridge_color, ridge_alpha)
    canvas.fill(circle(cx, hinge_y - r * 0.02, r * 0.3), pearl)


def primary_logo(path):
    # Drawn at twice the 160 x 56 brush size; light wordmark for the panels' dark background.
    canvas = Canvas(320, 112)
    draw_mark(canvas, 54, 52, 92, ACCENT, PEARL, ridge_alpha=0.35)
    draw_wordmark(canvas, "Ostra", 112, 78, 36, BRIGHT)
    canvas.save_png(path)


def symbol(path):
    # A square avatar: the mark in the pearl colour on the accent, at 128 px so both toolbar sizes stay sharp.
    canvas = Canvas(128, 128)
    canvas.fill(rounded_rect(0, 0, 128, 128, 26), ACCENT)
    draw_mark(canvas, 64, 58, 100, PEARL, ACCENT_DARK, ridge_alpha=0.9, background=ACCENT)
    canvas.save_png(path)


def icon_canvas():
    return Canvas(56, 56)


def camera(canvas, cx, cy, scale, color, accent):
    body = rounded_rect(cx - 13 * scale, cy - 8 * scale, cx + 13 * scale, cy + 10 * scale, 3 * scale)
    bump = rounded_rect(cx - 6 * scale, cy - 12 * scale, cx + 4 * scale, cy - 6 * scale, 1.5 * scale)
    canvas.fill(body | bump, color)
    canvas.fill(circle(cx, cy + 1 * scale, 6.5 * scale), (0x33, 0x32, 0x30))
    canvas.fill(circle(cx, cy + 1 * scale, 4 * scale), accent)
    canvas.fill(circle(cx + 9 * scale, cy - 4.5 * scale, 1.5 * scale), accent)


def grid_capture(path):
    canvas = icon_canvas()
    canvas.fill(rounded_rect(6, 6, 50, 50, 6) - rounded_rect(10, 10, 46, 46, 3), BODY)
    for i in range(3):
        for j in range(3):
            center = (i == 1 and j == 1)
            canvas.fill(circle(16 + 12 * i, 16 + 12 * j, 4.2 if center else 3.2), ACCENT if center else BODY)
    canvas.save_png(path)


def spline_capture(path):
    canvas = icon_canvas()
    curve = []
    for i in range(61):
        t = i / 60
        # A cubic curve through the tile, from bottom left to top right.
        p0, p1, p2, p3 = (8, 46), (8, 14), (48, 42), (48, 10)
        u = 1 - t
        curve.append(tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d
                           for a, b, c, d in zip(p0, p1, p2, p3)))
    canvas.fill(stroke(curve, 3.6), BODY)
    for index in (0, 30, 60):
        x, y = curve[index]
        canvas.fill(circle(x, y, 5.2), (0x33, 0x32, 0x30))
        canvas.fill(circle(x, y, 4.0), ACCENT)
    canvas.save_png(path)


def camera_viewport(path):
    canvas = icon_canvas()
    # Viewport corners around a camera.
    for (x, y, dx, dy) in ((5, 5, 1, 1), (51, 5, -1, 1), (5, 51, 1, -1), (51, 51, -1, -1)):
        canvas.fill(stroke([(x, y + 10 * dy), (x, y), (x + 10 * dx, y)], 3.2), BODY)
    camera(canvas, 28, 30, 0.95, BODY, ACCENT)
    canvas.save_png(path)


def camera_selection(path):
    canvas = icon_canvas()
    camera(canvas, 24, 24, 0.9, BODY, ACCENT)
    # A pointer over the camera's corner: it takes the camera that is selected in the level.
    pointer = [(36, 32), (36, 53), (41, 48), (45, 55), (49, 53), (45, 46), (52, 46), (36, 32)]
    canvas.fill(stroke(pointer, 4.5), (0x1E, 0x1E, 0x1E))
    inside = Shape(lambda x, y: polygon_distance(pointer, x, y), (36, 32, 52, 55))
    canvas.fill(inside, ACCENT)
    canvas.fill(stroke(pointer, 1.6), BRIGHT)
    canvas.save_png(path)


def polygon_distance(points, x, y):
    """Signed distance to a closed polygon (negative inside)."""
    best = 1e9
    inside = False
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        dx, dy = bx - ax, by - ay
        len2 = dx * dx + dy * dy
        t = 0.0 if len2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / len2))
        best = min(best, math.hypot(x - ax - t * dx, y - ay - t * dy))
        if (ay > y) != (by > y) and x < ax + (y - ay) * dx / dy:
            inside = not inside
    return -best if inside else best


def annotation_icon(path):
    # A note bubble with a pen stroke, shown on a plane in the level at the note's place.
    canvas = Canvas(128, 128)
    bubble = rounded_rect(10, 12, 118, 92, 20) | Shape(
        lambda x, y: polygon_distance([(30, 84), (30, 118), (62, 88), (30, 84)], x, y), (30, 84, 62, 118))
    canvas.fill(bubble, ACCENT)
    squiggle = []
    for i in range(81):
        t = i / 80
        squiggle.append((30 + 68 * t, 52 - 14 * math.sin(t * math.pi * 2.4) * (1 - 0.3 * t)))
    canvas.fill(stroke(squiggle, 8), PEARL)
    canvas.save_png(path)


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    logos = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "Resources", "Logos")
    icons = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "Resources", "Icons")
    os.makedirs(logos, exist_ok=True)
    os.makedirs(icons, exist_ok=True)
    primary_logo(os.path.join(logos, "OstraPrimaryLogo-Color-DarkMode.png"))
    symbol(os.path.join(logos, "OstraSymbol-Color_Instagram.png"))
    grid_capture(os.path.join(logos, "ostra-grid-capture.png"))
    spline_capture(os.path.join(logos, "ostra-spline-capture.png"))
    camera_viewport(os.path.join(logos, "ostra-camera-viewport.png"))
    camera_selection(os.path.join(logos, "ostra-camera-selection.png"))
    annotation_icon(os.path.join(icons, "annotation_icon.png"))


if __name__ == "__main__":
    main()
