#!/usr/bin/python3
"""Draws the tool bar icons and the program icon and writes them to resources/icons.

Needs Pillow (Debian: python3-pil). Run:
    /usr/bin/python3 scripts/make-icons.py
Each icon is drawn on a 32-unit grid at a large scale and reduced to 32 and 64 pixels (name.png and
name@2x.png, which Qt picks on high-density screens), which smooths the edges.
"""

import pathlib

from PIL import Image, ImageDraw

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "resources" / "icons"
HICOLOR_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
SCALE = 16  # drawing units to pixels before reduction (32 units -> 512 pixels)

INK = (52, 60, 72)
PAPER = (255, 255, 255)
PAPER_EDGE = (120, 130, 145)
FOLD = (214, 222, 232)
BLUE = (46, 112, 196)
BLUE_DARK = (28, 78, 150)
BLUE_LIGHT = (150, 196, 240)
GREEN = (58, 150, 74)
GREEN_DARK = (36, 110, 52)
RED = (210, 58, 52)
ORANGE = (238, 140, 40)
YELLOW = (250, 204, 70)
YELLOW_DARK = (200, 150, 30)
GREY = (150, 156, 166)
GREY_LIGHT = (222, 226, 232)
BROWN = (160, 104, 56)


def svg_colour(colour):
    return "none" if colour is None else "#%02x%02x%02x" % colour[:3]


def svg_paint(fill, outline, width):
    paint = f'fill="{svg_colour(fill)}"'
    if outline:
        paint += f' stroke="{svg_colour(outline)}" stroke-width="{width:g}" stroke-linejoin="round"'
    return paint


class Canvas:
    """Draws in pixels and records the same shapes as SVG elements on the 32-unit grid."""

    def __init__(self):
        self.image = Image.new("RGBA", (32 * SCALE, 32 * SCALE), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)
        self.svg = []

    @staticmethod
    def _points_text(points):
        return " ".join(f"{x:g},{y:g}" for x, y in points)

    @staticmethod
    def _p(points):
        return [(x * SCALE, y * SCALE) for x, y in points]

    @staticmethod
    def _box(box):
        x0, y0, x1, y1 = box
        return [x0 * SCALE, y0 * SCALE, x1 * SCALE, y1 * SCALE]

    def poly(self, points, fill=None, outline=None, width=1.0):
        self.svg.append(f'<polygon points="{self._points_text(points)}" {svg_paint(fill, outline, width)}/>')
        self.draw.polygon(self._p(points), fill=fill)
        if outline:
            pts = self._p(points)
            self.draw.line(pts + [pts[0]], fill=outline, width=int(width * SCALE), joint="curve")

    def rect(self, box, fill=None, outline=None, width=1.0, radius=0.0):
        x0, y0, x1, y1 = box
        self.svg.append(f'<rect x="{x0:g}" y="{y0:g}" width="{x1 - x0:g}" height="{y1 - y0:g}" rx="{radius:g}" '
                        f'{svg_paint(fill, outline, width)}/>')
        self.draw.rounded_rectangle(self._box(box), radius=radius * SCALE, fill=fill,
                                    outline=outline, width=int(width * SCALE) if outline else 0)

    def ellipse(self, box, fill=None, outline=None, width=1.0):
        x0, y0, x1, y1 = box
        inset = width / 2 if outline else 0  # the outline lies inside the box, as drawn in pixels
        self.svg.append(f'<ellipse cx="{(x0 + x1) / 2:g}" cy="{(y0 + y1) / 2:g}" rx="{(x1 - x0) / 2 - inset:g}" '
                        f'ry="{(y1 - y0) / 2 - inset:g}" {svg_paint(fill, outline, width)}/>')
        self.draw.ellipse(self._box(box), fill=fill, outline=outline,
                          width=int(width * SCALE) if outline else 0)

    def line(self, points, fill, width=1.0):
        self.svg.append(f'<polyline points="{self._points_text(points)}" fill="none" stroke="{svg_colour(fill)}" '
                        f'stroke-width="{width:g}" stroke-linejoin="round" stroke-linecap="round"/>')
        self.draw.line(self._p(points), fill=fill, width=int(width * SCALE), joint="curve")

    def arc(self, box, start, end, fill, width=1.0):
        self.draw.arc(self._box(box), start, end, fill=fill, width=int(width * SCALE))

    def save(self, name, sizes=((32, ""), (64, "@2x"))):
        for size, suffix in sizes:
            self.image.resize((size, size), Image.LANCZOS).save(OUT / f"{name}{suffix}.png")

    def save_hicolor(self, name):
        """The desktop's icon theme sizes and a scalable copy, as installed below share/icons/hicolor."""
        for size in HICOLOR_SIZES:
            folder = OUT / "hicolor" / f"{size}x{size}" / "apps"
            folder.mkdir(parents=True, exist_ok=True)
            self.image.resize((size, size), Image.LANCZOS).save(folder / f"{name}.png")
        folder = OUT / "hicolor" / "scalable" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        body = "\n  ".join(self.svg)
        (folder / f"{name}.svg").write_text(
            '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">\n'
            f"  {body}\n</svg>\n")


def page(c, left=6, top=3, right=24, bottom=29, fold=6):
    """A sheet of paper with a folded corner."""
    c.poly([(left, top), (right - fold, top), (right, top + fold), (right, bottom), (left, bottom)],
           fill=PAPER, outline=PAPER_EDGE, width=1.2)
    c.poly([(right - fold, top), (right - fold, top + fold), (right, top + fold)], fill=FOLD,
           outline=PAPER_EDGE, width=1.0)


def text_lines(c, left, top, right, count, gap=3.2, colour=GREY):
    for i in range(count):
        y = top + i * gap
        c.line([(left, y), (right - (3 if i == count - 1 else 0), y)], colour, 1.3)


def icon_new():
    c = Canvas()
    page(c)
    text_lines(c, 9.5, 12, 20.5, 4)
    # a green plus badge
    c.ellipse((17, 17, 31, 31), fill=GREEN, outline=GREEN_DARK, width=1.0)
    c.line([(24, 20.5), (24, 27.5)], PAPER, 2.4)
    c.line([(20.5, 24), (27.5, 24)], PAPER, 2.4)
    c.save("new")


def icon_open():
    c = Canvas()
    c.poly([(2, 7), (11, 7), (13.5, 10), (27, 10), (27, 27), (2, 27)], fill=YELLOW_DARK,
           outline=BROWN, width=1.0)
    page(c, 7, 5, 23, 22, 4)
    c.poly([(2, 27), (6.5, 14.5), (31, 14.5), (27, 27)], fill=YELLOW, outline=BROWN, width=1.0)
    c.save("open")


def icon_save():
    c = Canvas()
    c.rect((3, 3, 29, 29), fill=BLUE, outline=BLUE_DARK, width=1.2, radius=2)
    c.rect((8, 3.6, 24, 13), fill=PAPER, outline=BLUE_DARK, width=0.8)
    c.rect((19, 5, 22, 11.5), fill=BLUE_DARK)
    c.rect((7, 17, 25, 28.4), fill=GREY_LIGHT, outline=BLUE_DARK, width=0.8, radius=1)
    text_lines(c, 9.5, 20.5, 22.5, 3, 2.6, GREY)
    c.save("save")


def icon_close():
    c = Canvas()
    page(c)
    text_lines(c, 9.5, 12, 20.5, 4)
    c.ellipse((17, 17, 31, 31), fill=RED, outline=(160, 36, 32), width=1.0)
    c.line([(21, 21), (27, 27)], PAPER, 2.4)
    c.line([(27, 21), (21, 27)], PAPER, 2.4)
    c.save("close")


def globe(c, box, ocean=BLUE, land=GREEN):
    x0, y0, x1, y1 = box
    c.ellipse(box, fill=ocean, outline=BLUE_DARK, width=1.0)
    w, h = x1 - x0, y1 - y0
    c.poly([(x0 + w * .22, y0 + h * .25), (x0 + w * .48, y0 + h * .18), (x0 + w * .55, y0 + h * .38),
            (x0 + w * .40, y0 + h * .55), (x0 + w * .45, y0 + h * .78), (x0 + w * .30, y0 + h * .70),
            (x0 + w * .18, y0 + h * .45)], fill=land)
    c.poly([(x0 + w * .62, y0 + h * .55), (x0 + w * .82, y0 + h * .45), (x0 + w * .86, y0 + h * .68),
            (x0 + w * .70, y0 + h * .85)], fill=land)
    c.arc(box, 0, 360, BLUE_DARK, 1.0)


def icon_html():
    c = Canvas()
    page(c, 4, 2, 22, 28)
    text_lines(c, 7.5, 10, 18.5, 3)
    globe(c, (14, 14, 31, 31))
    c.save("html")


def icon_rtf():
    c = Canvas()
    page(c, 6, 2, 26, 30)
    c.rect((9, 7, 15, 11), fill=BLUE)
    text_lines(c, 9, 14.5, 23, 5, 3.0, INK)
    c.save("rtf")


def disc(c, box):
    x0, y0, x1, y1 = box
    c.ellipse(box, fill=(214, 220, 230), outline=PAPER_EDGE, width=1.0)
    # rainbow sheen
    c.arc((x0 + 2, y0 + 2, x1 - 2, y1 - 2), 200, 250, BLUE_LIGHT, 2.0)
    c.arc((x0 + 2, y0 + 2, x1 - 2, y1 - 2), 20, 70, (240, 200, 150), 2.0)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    c.ellipse((cx - 4, cy - 4, cx + 4, cy + 4), fill=(245, 247, 250), outline=PAPER_EDGE, width=0.8)
    c.ellipse((cx - 1.6, cy - 1.6, cx + 1.6, cy + 1.6), fill=(0, 0, 0, 0), outline=PAPER_EDGE, width=0.6)


def icon_burn():
    c = Canvas()
    disc(c, (2, 4, 26, 28))
    # flame
    c.poly([(24, 31), (19.5, 27), (20, 22), (22.5, 18.5), (23, 22.5), (25.5, 17), (29.5, 22), (30, 27)],
           fill=ORANGE, outline=RED, width=0.9)
    c.poly([(24.5, 30), (22.5, 27.5), (23.5, 24.5), (25, 26), (26.5, 23.5), (28, 27)], fill=YELLOW)
    c.save("burn")


def icon_burner():
    c = Canvas()
    c.rect((2, 16, 30, 27), fill=(200, 206, 216), outline=PAPER_EDGE, width=1.0, radius=1.5)
    c.rect((4, 19, 22, 21), fill=INK)
    c.ellipse((25, 21.5, 27.5, 24), fill=GREEN)
    disc(c, (6, 2, 26, 16.5))
    c.save("burner")


def icon_address():
    c = Canvas()
    c.rect((6, 3, 28, 29), fill=(196, 72, 60), outline=(140, 40, 34), width=1.0, radius=1.5)
    c.rect((9, 5, 26, 27), fill=PAPER, outline=PAPER_EDGE, width=0.6)
    # rings
    for y in (8, 13, 18, 23):
        c.rect((3.5, y, 8.5, y + 1.8), fill=GREY, radius=0.9)
    # a person
    c.ellipse((14.5, 8, 20.5, 14), fill=BLUE)
    c.poly([(12, 22), (12.5, 18), (15, 16), (20, 16), (22.5, 18), (23, 22)], fill=BLUE)
    c.save("address")


def box_with_arrow(c, up):
    c.poly([(4, 15), (16, 11), (28, 15), (16, 19)], fill=(214, 176, 120), outline=BROWN, width=0.9)
    c.poly([(4, 15), (16, 19), (16, 30), (4, 26)], fill=(196, 150, 90), outline=BROWN, width=0.9)
    c.poly([(16, 19), (28, 15), (28, 26), (16, 30)], fill=(176, 128, 72), outline=BROWN, width=0.9)
    colour, dark = (GREEN, GREEN_DARK) if up else (BLUE, BLUE_DARK)
    if up:
        pts = [(16, 1), (23, 8), (19, 8), (19, 14), (13, 14), (13, 8), (9, 8)]
    else:
        pts = [(16, 15), (23, 8), (19, 8), (19, 1), (13, 1), (13, 8), (9, 8)]
    c.poly(pts, fill=colour, outline=dark, width=0.9)


def icon_backup():
    c = Canvas()
    box_with_arrow(c, up=False)
    c.save("backup")


def icon_restore():
    c = Canvas()
    box_with_arrow(c, up=True)
    c.save("restore")


def icon_configure():
    import math
    c = Canvas()
    cx, cy, outer, inner, teeth = 16, 16, 13.5, 10, 8
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = outer if (i % 4) in (1, 2) else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    c.poly(pts, fill=(128, 138, 154), outline=INK, width=1.0)
    c.ellipse((cx - 7.5, cy - 7.5, cx + 7.5, cy + 7.5), fill=(170, 178, 192), outline=INK, width=0.8)
    c.ellipse((cx - 3.5, cy - 3.5, cx + 3.5, cy + 3.5), fill=PAPER, outline=INK, width=0.8)
    c.save("configure")


def icon_help():
    c = Canvas()
    c.ellipse((2, 2, 30, 30), fill=BLUE, outline=BLUE_DARK, width=1.0)
    c.arc((10.5, 7, 21.5, 17), 180, 405, PAPER, 3.0)
    c.line([(17.6, 16.2), (16, 17.8), (16, 20.5)], PAPER, 3.0)
    c.ellipse((14.2, 22.8, 17.8, 26.4), fill=PAPER)
    c.save("help")


def icon_website():
    c = Canvas()
    globe(c, (2, 2, 30, 30))
    c.arc((9, 2, 23, 30), 0, 360, BLUE_LIGHT, 0.8)
    c.line([(2.5, 16), (29.5, 16)], BLUE_LIGHT, 0.8)
    c.arc((2, 2, 30, 30), 0, 360, BLUE_DARK, 1.0)
    c.save("website")


def icon_program():
    """The program's own picture: a house with an inspection check mark."""
    c = Canvas()
    c.rect((0.5, 0.5, 31.5, 31.5), fill=(38, 96, 170), radius=6)
    c.poly([(16, 5), (28, 15), (25, 15), (25, 27), (7, 27), (7, 15), (4, 15)], fill=PAPER)
    c.poly([(16, 5), (28, 15), (25.5, 15), (16, 7.8), (6.5, 15), (4, 15)], fill=(214, 78, 60))
    c.rect((13.5, 19, 18.5, 27), fill=(38, 96, 170))
    c.ellipse((18, 17, 31, 30), fill=GREEN, outline=PAPER, width=1.2)
    c.line([(21, 23.5), (23.6, 26), (28, 20.5)], PAPER, 1.9)
    c.save("tavistra")
    # the same picture for the splash window and large desktop icons
    c.save("tavistra-large", ((128, ""), (256, "@2x")))
    c.save_hicolor("tavistra")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for draw in (icon_new, icon_open, icon_save, icon_close, icon_html, icon_rtf, icon_burn, icon_burner,
                 icon_address, icon_backup, icon_restore, icon_configure, icon_help, icon_website,
                 icon_program):
        draw()


if __name__ == "__main__":
    main()
