#!/usr/bin/python3
"""Draws the image set that report pages use and writes it to resources/Images.

Needs Pillow and the DejaVu fonts (Debian: python3-pil, fonts-dejavu-core). Run:
    /usr/bin/python3 scripts/make-images.py
Everything is drawn at a larger scale and reduced, which smooths the edges.
"""

import pathlib
import sys

from PIL import Image, ImageDraw, ImageFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "resources" / "Images"

FONT_DIRS = ["/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu"]
SCALE = 4  # drawing scale before reduction

WHITE = (255, 255, 255)
INK = (40, 40, 40)
GREY = (150, 150, 150)

# Button states: fill from top to bottom, border, text colour.
BUTTON_STATES = {
    "normal": ((250, 250, 250), (222, 222, 222), (140, 140, 140), (40, 40, 40)),
    "hover": ((236, 244, 252), (196, 220, 244), (70, 120, 180), (20, 50, 100)),
    "hot": ((60, 110, 170), (40, 85, 140), (30, 60, 110), (255, 255, 255)),
}


def font(size, bold=True):
    name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
    for folder in FONT_DIRS:
        path = pathlib.Path(folder) / name
        if path.exists():
            return ImageFont.truetype(str(path), size)
    sys.exit(f"make-images: font {name} not found (install fonts-dejavu-core)")


def canvas(width, height, colour=WHITE):
    image = Image.new("RGB", (width * SCALE, height * SCALE), colour)
    return image, ImageDraw.Draw(image)


def reduce(image, width, height):
    return image.resize((width, height), Image.LANCZOS)


def save_gif(image, name):
    image.convert("P", palette=Image.ADAPTIVE, colors=64).save(OUT / name, "GIF")


def s(*values):
    """Scales coordinates to the drawing scale."""
    return [v * SCALE for v in values]


def vertical_gradient(draw, box, top, bottom):
    x0, y0, x1, y1 = box
    for y in range(y0, y1):
        t = (y - y0) / max(1, y1 - y0 - 1)
        colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        draw.line([(x0, y), (x1 - 1, y)], fill=colour)


def centred_text(draw, centre, text, face, fill):
    left, top, right, bottom = draw.textbbox((0, 0), text, font=face)
    x = centre[0] - (right - left) / 2 - left
    y = centre[1] - (bottom - top) / 2 - top
    draw.text((x, y), text, font=face, fill=fill)


# ---------------------------------------------------------------------------------------------
# Small house icon shown before the address line


def house_small():
    width, height = 20, 18
    image, draw = canvas(width, height)
    roof = [s(1, 9), s(10, 1.5), s(19, 9)]
    draw.rectangle(s(14, 2.5, 16, 7), fill=(150, 60, 45))  # chimney
    draw.rectangle(s(4, 8, 16, 17), fill=(245, 235, 210), outline=INK, width=SCALE)
    draw.polygon([tuple(p) for p in roof], fill=(185, 55, 40), outline=INK)
    draw.line([tuple(p) for p in roof], fill=INK, width=SCALE, joint="curve")
    draw.rectangle(s(8.5, 11, 11.5, 17), fill=(110, 70, 40))  # door
    draw.rectangle(s(5.5, 10, 7.5, 12), fill=(120, 170, 220))
    draw.rectangle(s(12.5, 10, 14.5, 12), fill=(120, 170, 220))
    save_gif(reduce(image, width, height), "house_sm.gif")


# ---------------------------------------------------------------------------------------------
# Navigation buttons


def arrow(draw, box, pointing_right, fill):
    x0, y0, x1, y1 = box
    mid = (y0 + y1) / 2
    if pointing_right:
        points = [(x0, y0), (x1, mid), (x0, y1)]
    else:
        points = [(x1, y0), (x0, mid), (x1, y1)]
    draw.polygon(points, fill=fill)


def button(name, label, state, width, height, glyph):
    top, bottom, border, text = BUTTON_STATES[state]
    image, draw = canvas(width, height)
    radius = 5 * SCALE
    box = s(0.5, 0.5, width - 0.5, height - 0.5)
    mask = Image.new("L", image.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle(box, radius=radius, fill=255)
    fill = Image.new("RGB", image.size, WHITE)
    vertical_gradient(ImageDraw.Draw(fill), (0, 0, image.size[0], image.size[1]), top, bottom)
    image.paste(fill, (0, 0), mask)
    draw.rounded_rectangle(box, radius=radius, outline=border, width=SCALE)
    glyph(draw, text)
    face = font(11 * SCALE)
    centre_x = {"next": width / 2 - 5, "back": width / 2 + 5, "index": width / 2 + 6}[name]
    centred_text(draw, (centre_x * SCALE, height / 2 * SCALE), label, face, text)
    return reduce(image, width, height)


def navigation_buttons():
    width, height = 76, 24
    for state in BUTTON_STATES:
        nxt = button("next", "Next", state, width, height,
                     lambda d, c: arrow(d, s(width - 17, 7, width - 9, 17), True, c))
        save_gif(nxt, f"next-{state}.gif")
        back = button("back", "Back", state, width, height,
                      lambda d, c: arrow(d, s(9, 7, 17, 17), False, c))
        save_gif(back, f"back-{state}.gif")


def index_button():
    width, height = 64, 20

    def list_glyph(draw, colour):
        for row in range(3):
            y = 6 + row * 3.5
            draw.rectangle(s(7, y, 9, y + 1.6), fill=colour)
            draw.rectangle(s(11, y, 17, y + 1.6), fill=colour)

    save_gif(button("index", "Index", "normal", width, height, list_glyph), "index.gif")


# ---------------------------------------------------------------------------------------------
# Overall rating pictures


def rating_colour(n):
    """Red for the low end of the scale, amber in the middle, green at the top."""
    stops = [(1, (200, 50, 40)), (5, (230, 160, 30)), (10, (40, 150, 60))]
    for (a, ca), (b, cb) in zip(stops, stops[1:]):
        if n <= b:
            t = (n - a) / (b - a)
            return tuple(round(x + (y - x) * t) for x, y in zip(ca, cb))
    return stops[-1][1]


def tint(colour, amount):
    return tuple(round(c + (255 - c) * amount) for c in colour)


def rating_picture(rating):
    width, height = 400, 60
    image, draw = canvas(width, height)
    cell, gap, left, top, bottom = 38, 2, 1, 17, 57
    label_face = font(9 * SCALE, bold=False)
    groups = [("Below Average", 1, 3), ("Typical", 4, 7), ("Above Average", 8, 10)]
    for text, first, last in groups:
        x0 = left + (first - 1) * (cell + gap)
        x1 = left + last * (cell + gap) - gap
        centred_text(draw, ((x0 + x1) / 2 * SCALE, 7 * SCALE), text, label_face, INK)
        draw.line([tuple(s(x0, 14)), tuple(s(x1, 14))], fill=GREY, width=SCALE)
    for n in range(1, 11):
        x0 = left + (n - 1) * (cell + gap)
        box = s(x0, top, x0 + cell, bottom)
        colour = rating_colour(n)
        if n == rating:
            draw.rounded_rectangle(box, radius=4 * SCALE, fill=colour, outline=INK, width=2 * SCALE)
            face, ink = font(20 * SCALE), WHITE
        elif n < rating:
            draw.rounded_rectangle(box, radius=4 * SCALE, fill=tint(colour, 0.6), outline=GREY, width=SCALE)
            face, ink = font(14 * SCALE, bold=False), INK
        else:
            draw.rounded_rectangle(box, radius=4 * SCALE, fill=WHITE, outline=GREY, width=SCALE)
            face, ink = font(14 * SCALE, bold=False), GREY
        centred_text(draw, ((x0 + cell / 2) * SCALE, (top + bottom) / 2 * SCALE), str(n), face, ink)
    return reduce(image, width, height)


def rating_pictures():
    for rating in range(1, 11):
        picture = rating_picture(rating)
        picture.save(OUT / f"sr{rating}.bmp", "BMP")
        if rating == 5:
            picture.save(OUT / "sr5.jpg", "JPEG", quality=92)


# ---------------------------------------------------------------------------------------------
# Generic house picture for reports without a photo


def generic_house():
    width, height = 293, 220
    image, draw = canvas(width, height)
    vertical_gradient(draw, (0, 0, width * SCALE, 160 * SCALE), (205, 225, 242), (240, 246, 250))
    vertical_gradient(draw, (0, 160 * SCALE, width * SCALE, height * SCALE), (150, 185, 120), (120, 160, 95))
    outline = (70, 70, 70)
    w = 2 * SCALE

    # chimney behind the roof
    draw.rectangle(s(190, 38, 206, 80), fill=(160, 90, 70), outline=outline, width=w)
    draw.rectangle(s(187, 34, 209, 40), fill=(140, 80, 60), outline=outline, width=w)
    # walls and garage wing
    draw.rectangle(s(58, 92, 236, 172), fill=(236, 228, 210), outline=outline, width=w)
    draw.rectangle(s(236, 118, 281, 172), fill=(226, 218, 200), outline=outline, width=w)
    draw.polygon([tuple(p) for p in [s(230, 120), s(258.5, 100), s(287, 120)]], fill=(120, 125, 135),
                 outline=outline)
    draw.line([tuple(p) for p in [s(230, 120), s(258.5, 100), s(287, 120)]], fill=outline, width=w)
    # siding lines
    for y in range(100, 172, 8):
        draw.line([tuple(s(60, y)), tuple(s(234, y))], fill=(222, 212, 192), width=SCALE)
    # main roof
    roof = [s(46, 96), s(147, 30), s(248, 96)]
    draw.polygon([tuple(p) for p in roof], fill=(110, 115, 125), outline=outline)
    draw.line([tuple(p) for p in roof + [roof[0]]], fill=outline, width=w, joint="curve")
    for i in range(1, 6):  # shingle courses
        y = 30 + i * 11
        half = (y - 30) * 101 / 66
        draw.line([tuple(s(147 - half + 3, y)), tuple(s(147 + half - 3, y))], fill=(95, 100, 110), width=SCALE)
    # door with step and light
    draw.rectangle(s(132, 126, 160, 172), fill=(125, 70, 45), outline=outline, width=w)
    draw.ellipse(s(153, 149, 156, 152), fill=(220, 190, 90))
    draw.rectangle(s(126, 172, 166, 177), fill=(180, 180, 175), outline=outline, width=SCALE)
    # windows with muntins and shutters
    for x0 in (76, 186):
        draw.rectangle(s(x0 - 6, 112, x0 - 1, 148), fill=(80, 100, 90))
        draw.rectangle(s(x0 + 33, 112, x0 + 38, 148), fill=(80, 100, 90))
        draw.rectangle(s(x0, 112, x0 + 32, 148), fill=(170, 205, 230), outline=outline, width=w)
        draw.line([tuple(s(x0 + 16, 112)), tuple(s(x0 + 16, 148))], fill=WHITE, width=w)
        draw.line([tuple(s(x0, 130)), tuple(s(x0 + 32, 130))], fill=WHITE, width=w)
    # attic window
    draw.ellipse(s(137, 60, 157, 80), fill=(170, 205, 230), outline=outline, width=w)
    # garage door
    draw.rectangle(s(244, 132, 274, 172), fill=(245, 245, 240), outline=outline, width=w)
    for y in range(140, 172, 8):
        draw.line([tuple(s(245, y)), tuple(s(273, y))], fill=(200, 200, 195), width=SCALE)
    # walkway and shrubs
    draw.polygon([tuple(p) for p in [s(128, 177), s(164, 177), s(178, 220), s(114, 220)]], fill=(200, 195, 185))
    for cx in (70, 100, 200, 224):
        draw.ellipse(s(cx - 13, 160, cx + 13, 182), fill=(70, 120, 60), outline=(55, 95, 50), width=SCALE)
    image = reduce(image, width, height)
    image.save(OUT / "generichouse.bmp", "BMP")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    house_small()
    navigation_buttons()
    index_button()
    rating_pictures()
    generic_house()
    print(f"wrote the image set to {OUT}")


if __name__ == "__main__":
    main()
