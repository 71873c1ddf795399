#!/usr/bin/env python3
"""Writes the app icon: the scalable SVG and hand-hinted PNGs for the small sizes.

The icon is the brand mark (a rounded square in the brand blue with three
white bars standing on a common base) with the margin GNOME and KDE icons keep
around a square shape, so that it looks as large as its neighbours in a grid.
The scalable one is the mark's own geometry, the one the app draws (the bars'
sizes and gaps as fractions of the square). Small sizes get their own
drawings with every edge on a whole pixel: scaled down, the bars would fall on
half pixels and blur. Run after changing the mark; needs rsvg-convert
(librsvg2-bin).
"""
import os
import subprocess
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ICONS = os.path.join(ROOT, "data", "icons")
BRAND = "#007aff"  # the light appearance's system blue, the default accent
CANVAS = 128
MARGIN = 12  # 104 of 128: the square of GNOME's and KDE's icon grids


def fmt(value):
    return f"{value:.4f}".rstrip("0").rstrip(".")


def svg(size, square, radius, bars, bar_radius):
    x, y, s = square
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">',
        f'  <rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(s)}" height="{fmt(s)}" rx="{fmt(radius)}" ry="{fmt(radius)}" fill="{BRAND}"/>',
        '  <g fill="#ffffff">',
    ]
    for bx, by, bw, bh in bars:
        lines.append(
            f'    <rect x="{fmt(bx)}" y="{fmt(by)}" width="{fmt(bw)}" height="{fmt(bh)}" rx="{fmt(bar_radius)}" ry="{fmt(bar_radius)}"/>'
        )
    lines += ["  </g>", "</svg>", ""]
    return "\n".join(lines)


def scalable():
    # The same geometry as BrandMark::geometry, for a square of edge s.
    s = CANVAS - 2 * MARGIN
    widths = [0.16 * s, 0.16 * s, 0.14 * s]
    heights = [0.52 * s, 0.34 * s, 0.42 * s]
    gap = 0.07 * s
    row = sum(widths) + 2 * gap
    bottom = (s + heights[0]) / 2 + 0.04 * s
    x = (s - row) / 2
    bars = []
    for w, h in zip(widths, heights):
        bars.append((MARGIN + x, MARGIN + bottom - h, w, h))
        x += w + gap
    return svg(CANVAS, (MARGIN, MARGIN, s), 0.28 * s, bars, 2)


# Hinted sizes: margin, square's corner radius, the bars' left edges and
# widths, their common base and their heights, all in whole pixels.
HINTED = {
    16: dict(margin=1, radius=4, xs=[4, 7, 10], widths=[2, 2, 2], base=12, heights=[7, 5, 6], bar_radius=0),
    22: dict(margin=2, radius=5, xs=[6, 10, 14], widths=[3, 3, 2], base=16, heights=[9, 6, 7], bar_radius=0),
    24: dict(margin=2, radius=6, xs=[6, 11, 16], widths=[3, 3, 2], base=18, heights=[10, 7, 8], bar_radius=0),
    32: dict(margin=3, radius=7, xs=[8, 14, 20], widths=[4, 4, 4], base=24, heights=[14, 9, 11], bar_radius=0),
    48: dict(margin=4, radius=11, xs=[12, 21, 30], widths=[6, 6, 6], base=36, heights=[21, 14, 17], bar_radius=0),
}


def hinted(size, h):
    m = h["margin"]
    bars = [(x, h["base"] - bh, w, bh) for x, w, bh in zip(h["xs"], h["widths"], h["heights"])]
    return svg(size, (m, m, size - 2 * m), h["radius"], bars, h["bar_radius"])


def main():
    with open(os.path.join(ICONS, "zelvane.svg"), "w") as f:
        f.write(scalable())
    with tempfile.TemporaryDirectory() as tmp:
        for size, h in HINTED.items():
            source = os.path.join(tmp, f"{size}.svg")
            with open(source, "w") as f:
                f.write(hinted(size, h))
            folder = os.path.join(ICONS, f"{size}x{size}")
            os.makedirs(folder, exist_ok=True)
            subprocess.run(
                ["rsvg-convert", "-w", str(size), "-h", str(size), "-o", os.path.join(folder, "zelvane.png"), source],
                check=True,
            )


if __name__ == "__main__":
    main()
