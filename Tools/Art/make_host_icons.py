#!/usr/bin/env python3
"""Draws the small editor icons of Host's application style as white glyphs on transparent PNGs.

Widgets tint them (a grey eye, a red cross), so every glyph is pure white with anti-aliased alpha.
Drawn at 32 px for 16-unit brushes. Run: python3 Tools/Art/make_host_icons.py [output folder]
"""

import math
import os
import sys

from make_logos import Canvas, Shape, circle, half_plane, polygon_distance, rounded_rect, stroke

WHITE = (0xFF, 0xFF, 0xFF)
SIZE = 32


def eye(canvas):
    upper = [(4 + 24 * t, 16 - 10 * math.sin(math.pi * t)) for t in (i / 24 for i in range(25))]
    lower = [(4 + 24 * t, 16 + 10 * math.sin(math.pi * t)) for t in (i / 24 for i in range(25))]
    canvas.fill(stroke(upper, 2.6) | stroke(lower, 2.6), WHITE)
    canvas.fill(circle(16, 16, 5), WHITE)


def eye_hidden(canvas):
    eye(canvas)
    canvas.fill(stroke([(5, 27), (27, 5)], 2.8), WHITE)


def refresh(canvas):
    arc = [(16 + 10 * math.cos(a), 16 - 10 * math.sin(a))
           for a in (math.radians(60 + 290 * i / 40) for i in range(41))]
    canvas.fill(stroke(arc, 3), WHITE)
    tip = arc[0]
    head = [(tip[0] - 7, tip[1] - 4), (tip[0] + 3, tip[1] - 7), (tip[0] + 1, tip[1] + 4), (tip[0] - 7, tip[1] - 4)]
    canvas.fill(Shape(lambda x, y: polygon_distance(head, x, y), (tip[0] - 8, tip[1] - 8, tip[0] + 4, tip[1] + 5)),
                WHITE)


def find(canvas):
    canvas.fill(circle(13, 13, 9) - circle(13, 13, 6), WHITE)
    canvas.fill(stroke([(20, 20), (28, 28)], 4), WHITE)


def cross(canvas):
    canvas.fill(stroke([(7, 7), (25, 25)], 4) | stroke([(25, 7), (7, 25)], 4), WHITE)


def plus(canvas):
    canvas.fill(stroke([(16, 5), (16, 27)], 4) | stroke([(5, 16), (27, 16)], 4), WHITE)


def delete(canvas):
    canvas.fill(rounded_rect(8, 10, 24, 29, 2) - rounded_rect(11, 13, 21, 26, 1), WHITE)
    canvas.fill(stroke([(5, 7), (27, 7)], 3) | stroke([(13, 4), (19, 4)], 2.5), WHITE)


def edit(canvas):
    canvas.fill(stroke([(9, 23), (24, 8)], 6), WHITE)
    tip = [(5, 27), (6, 20), (12, 26), (5, 27)]
    canvas.fill(Shape(lambda x, y: polygon_distance(tip, x, y), (4, 19, 13, 28)), WHITE)


def arrow(points):
    def draw(canvas):
        canvas.fill(Shape(lambda x, y: polygon_distance(points, x, y), (0, 0, SIZE, SIZE)), WHITE)
    return draw


def power(canvas):
    ring = (circle(16, 17, 11) - circle(16, 17, 8)) - (
        half_plane(16, 0, 0, 1) & Shape(lambda x, y: abs(x - 16) - 5 - 0 * y, (0, 0, SIZE, SIZE)))
    canvas.fill(ring, WHITE)
    canvas.fill(stroke([(16, 4), (16, 15)], 3.2), WHITE)


ICONS = {
    "Visible": eye,
    "Hidden": eye_hidden,
    "Refresh": refresh,
    "Find": find,
    "Cross": cross,
    "Plus": plus,
    "Delete": delete,
    "Edit": edit,
    "TreeArrowExpanded": arrow([(8, 11), (24, 11), (16, 22), (8, 11)]),
    "TreeArrowCollapsed": arrow([(11, 8), (22, 16), (11, 24), (11, 8)]),
    "PowerOn": power,
}


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "Host", "SlateCore", "Private", "Styling", "Icons")
    os.makedirs(out, exist_ok=True)
    for name, draw in ICONS.items():
        canvas = Canvas(SIZE, SIZE)
        draw(canvas)
        canvas.save_png(os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
