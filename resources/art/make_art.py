#!/usr/bin/env python3
"""Draws RiverOduzu's artwork and writes it as the resource files the shell embeds.

    resources/art/make_art.py                 rewrite the files in resources/
    resources/art/make_art.py --out DIR       write them to DIR instead
    resources/art/make_art.py --preview DIR   also write each picture enlarged 8x as PNG

Everything is drawn in the classic 16-colour palette, pixel by pixel, and written with the
standard library only: 4-bit BMP files for the button faces, a 4-bit ICO for the shell's icon,
and PNG renderings of the icon in the desktop icon theme's sizes (resources/icons/). The output is deterministic, so running
the script again over the committed files changes nothing.
"""

import argparse
import pathlib
import struct
import zlib

# The classic 16-colour palette, as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, DARK_RED, DARK_GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, GREEN, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(8, 16)

# One letter per colour for the hand-drawn pixel grids below; '.' leaves a pixel untouched.
LETTERS = {
    'K': BLACK, 'r': DARK_RED, 'g': DARK_GREEN, 'o': OLIVE, 'n': NAVY, 'p': PURPLE,
    't': TEAL, 's': SILVER, 'd': GREY, 'R': RED, 'G': GREEN, 'Y': YELLOW, 'B': BLUE,
    'M': MAGENTA, 'C': CYAN, 'W': WHITE,
}


class Canvas:
    """A grid of palette indices, with a transparency flag per pixel (used by the icon)."""

    def __init__(self, width, height, fill, transparent=False, unit=1.0):
        self.width = width
        self.height = height
        self.unit = unit  # the size of one pixel in the drawing's own coordinates
        self.pixels = [[fill] * width for _ in range(height)]
        self.clear = [[transparent] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour
            self.clear[y][x] = False

    def grid(self, left, top, rows):
        for dy, row in enumerate(rows):
            for dx, letter in enumerate(row):
                if letter != '.':
                    self.put(left + dx, top + dy, LETTERS[letter])

    def shape(self, inside, colour, outline=None):
        """Fills every pixel whose centre satisfies inside(x, y); with an outline colour, the
        shape's edge pixels (those with a 4-neighbour outside it) take that colour instead."""
        hits = {(x, y) for y in range(self.height) for x in range(self.width)
                if inside((x + 0.5) * self.unit, (y + 0.5) * self.unit)}
        for x, y in hits:
            edge = any(n not in hits for n in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)))
            self.put(x, y, outline if edge and outline is not None else colour)


# ---------------------------------------------------------------------------------------------
# Button faces: 24 x 22, each with its own bevel on a grey face.

FACE_WIDTH, FACE_HEIGHT = 24, 22


def button_face(pushed, picture):
    """A button: black frame with white corner pixels (a rounded look), a raised bevel (white top-left, two grey
    lines bottom-right) or a sunken one (grey top-left, white bottom-right), and the picture,
    which moves one pixel down and right when pushed."""
    w, h = FACE_WIDTH, FACE_HEIGHT
    face = Canvas(w, h, SILVER)
    for x in range(w):
        face.put(x, 0, BLACK)
        face.put(x, h - 1, BLACK)
    for y in range(h):
        face.put(0, y, BLACK)
        face.put(w - 1, y, BLACK)
    for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        face.put(x, y, WHITE)
    if pushed:
        top_left, bottom_right, shadow_depth = GREY, WHITE, 1
    else:
        top_left, bottom_right, shadow_depth = WHITE, GREY, 2
    for i in range(shadow_depth):
        for x in range(1 + i, w - 1 - i):
            face.put(x, h - 2 - i, bottom_right)
        for y in range(1 + i, h - 1 - i):
            face.put(w - 2 - i, y, bottom_right)
    for x in range(1, w - 2):
        face.put(x, 1, top_left)
    for y in range(1, h - 2):
        face.put(1, y, top_left)
    if pushed:
        face.put(w - 2, 1, top_left)
        face.put(1, h - 2, top_left)

    shift = 1 if pushed else 0
    inner = Canvas(w - 6, h - 6, SILVER, transparent=True)
    picture(inner)
    for y in range(inner.height):
        for x in range(inner.width):
            if not inner.clear[y][x]:
                face.put(2 + x + shift, 2 + y + shift, inner.pixels[y][x])
    return face


def magnifying_glass(c):
    """A round lens with a glint, in a black rim, on a brown-olive handle towards bottom-right."""
    cx, cy, r = 7.5, 7.0, 5.6

    def handle(x, y):
        # a thick stroke from the rim toward the bottom-right corner
        ux, uy = x - cx, y - cy
        along = (ux + uy) / 2 ** 0.5
        across = (ux - uy) / 2 ** 0.5
        return r - 0.5 < along < 13.2 and abs(across) <= 1.7

    c.shape(handle, OLIVE, outline=BLACK)
    c.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, BLACK)
    c.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= (r - 1.6) ** 2, CYAN)
    c.shape(lambda x, y: (x - cx + 1.3) ** 2 + (y - cy + 1.3) ** 2 <= 1.7 ** 2, WHITE)
    c.shape(lambda x, y: (x - cx - 1.5) ** 2 + (y - cy - 1.5) ** 2 <= 1.3 ** 2, TEAL)


HAND_ON_BUTTON = [
    ".....KBBBBBBK.....",
    ".....KnnnnnnK.....",
    "....KWWWWWWWWK....",
    "...KWWWWWWWWWWK...",
    "...KWWWWWWWWWWWK..",
    "...KWWWWWWWWKWWWK.",
    "...KWWKWWKWWKKWWK.",
    "...KWWKWWKWWK.KK..",
    "....KKKKKKKWWK....",
    "..........KWWK....",
    "..........KWWK....",
    "........KKKKKKKK..",
    ".......KRWWRRRRrK.",
    "......KRRRRRRRRrrK",
    "....KKKKKKKKKKKKKK",
    "....KddddddddddddK",
]


def hand_pressing_button(c):
    """A pointing hand in a blue cuff, its finger pressing a red push button."""
    c.grid(0, 0, HAND_ON_BUTTON)


# ---------------------------------------------------------------------------------------------
# The shell's icon: 32 x 32, a river winding through green land with a launch arrow above it.

ICON_SIZE = 32
# The sizes drawn pixel by pixel from the icon's shapes; every other size of the desktop's icon
# theme is one of these scaled by a whole number, so its pixels stay crisp squares.
DRAWN_ICON_SIZES = (16, 24, 32)
THEME_ICON_SIZES = {16: (16, 1), 24: (24, 1), 32: (32, 1), 48: (24, 2), 64: (32, 2),
                    128: (32, 4), 256: (32, 8)}  # theme size: (drawn size, scale)


def shell_icon(size=ICON_SIZE):
    """The icon drawn at size x size pixels; its shapes are given in a 32 x 32 frame."""
    icon = Canvas(size, size, BLACK, transparent=True, unit=ICON_SIZE / size)

    def tile(x, y):
        # a rounded square covering the icon, corners of radius 5
        r = 5.0
        qx = max(abs(x - 16.0) - (16.0 - r), 0.0)
        qy = max(abs(y - 16.0) - (16.0 - r), 0.0)
        return qx * qx + qy * qy <= r * r

    icon.shape(tile, GREEN, outline=BLACK)
    # sky over the upper part, far hills on the horizon; the outline is redrawn at the end
    icon.shape(lambda x, y: tile(x, y) and y < 14.0, CYAN)
    icon.shape(lambda x, y: tile(x, y) and 11.0 + 2.5 * ((x - 9.0) / 9.0) ** 2 < y < 15.0,
               DARK_GREEN)

    def river(x, y):
        # from the horizon toward the viewer: widening, first bending right, then back left
        t = (y - 13.0) / 18.0
        if t < 0.0 or not tile(x, y):
            return False
        bend = t - 0.15 if t < 0.55 else 0.95 - t
        return abs(x - (16.0 + 7.0 * bend)) <= 0.8 + 5.0 * t

    icon.shape(river, BLUE)
    icon.shape(lambda x, y: river(x, y) and not river(x - 1.6, y) and y > 16.0, CYAN)

    # the launch arrow: rising out of the river toward the top-right corner
    def arrow_frame(x, y):
        ux, uy = x - 9.0, y - 23.0
        return (ux - uy) / 2 ** 0.5, (ux + uy) / 2 ** 0.5  # along the arrow, across it

    def arrow(x, y):
        along, across = arrow_frame(x, y)
        shaft = 0.0 <= along <= 13.0 and abs(across) <= 1.8
        head = 11.0 <= along <= 21.5 and abs(across) <= (21.5 - along) * 0.6
        return shaft or head

    icon.shape(arrow, RED, outline=BLACK)
    icon.shape(lambda x, y: arrow(x, y) and arrow_frame(x, y)[1] > 0.9
               and arrow(x + 1.0, y) and arrow(x, y + 1.0), DARK_RED)
    icon.shape(lambda x, y: arrow(x, y) and arrow_frame(x, y)[1] < -0.4
               and arrow(x - 1.0, y) and arrow(x, y - 1.0) and arrow_frame(x, y)[0] < 15.5, YELLOW)

    # redraw the tile's outline over anything that ran onto it
    unit = icon.unit
    for y in range(size):
        for x in range(size):
            inside = tile((x + 0.5) * unit, (y + 0.5) * unit)
            if inside and any(not tile((nx + 0.5) * unit, (ny + 0.5) * unit)
                              for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1))):
                if icon.pixels[y][x] not in (RED, YELLOW):
                    icon.put(x, y, BLACK)
    return icon


# ---------------------------------------------------------------------------------------------
# File writers.

def palette_bytes():
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)


def packed_rows_4bpp(canvas):
    """The pixel rows, bottom row first, two pixels a byte, each row padded to 4 bytes."""
    out = bytearray()
    stride = ((canvas.width * 4 + 31) // 32) * 4
    for row in reversed(canvas.pixels):
        line = bytearray(stride)
        for x, index in enumerate(row):
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
        out += line
    return bytes(out)


def mask_rows(canvas):
    """The AND mask, bottom row first, one bit a pixel (set means transparent), rows padded."""
    out = bytearray()
    stride = ((canvas.width + 31) // 32) * 4
    for row in reversed(canvas.clear):
        line = bytearray(stride)
        for x, clear in enumerate(row):
            if clear:
                line[x // 8] |= 0x80 >> (x % 8)
        out += line
    return bytes(out)


def info_header(width, height, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, image_size, 2835, 2835, 16, 0)


def bmp_file(canvas):
    pixels = packed_rows_4bpp(canvas)
    offset = 14 + 40 + 16 * 4
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info_header(canvas.width, canvas.height, len(pixels)) + palette_bytes() + pixels


def ico_file(canvas):
    for y in range(canvas.height):  # transparent pixels are black in the colour image
        for x in range(canvas.width):
            if canvas.clear[y][x]:
                canvas.pixels[y][x] = BLACK
    xor, mask = packed_rows_4bpp(canvas), mask_rows(canvas)
    image = info_header(canvas.width, canvas.height * 2, len(xor) + len(mask))
    image += palette_bytes() + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", canvas.width, canvas.height, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def png_file(canvas, scale, transparent_clear=True):
    raw = bytearray()
    for y in range(canvas.height * scale):
        raw.append(0)
        for x in range(canvas.width * scale):
            sx, sy = x // scale, y // scale
            r, g, b = PALETTE[canvas.pixels[sy][sx]]
            alpha = 0 if transparent_clear and canvas.clear[sy][sx] else 255
            raw += bytes((r, g, b, alpha))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", canvas.width * scale, canvas.height * scale, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


DESKTOP_ENTRY = """[Desktop Entry]
Type=Application
Name=Nebbo Shell
GenericName=Program Launcher
Comment=Start NEBBO with a command you type or pick from the recent ones
Keywords=nebbo;riveroduzu;run;launch;command;
Exec=riveroduzu
Icon=riveroduzu
Terminal=false
Categories=Utility;
StartupNotify=true
StartupWMClass=RIVERODUZU
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = pathlib.Path(__file__).resolve().parent
    parser.add_argument("--out", type=pathlib.Path, default=here.parent)
    parser.add_argument("--preview", type=pathlib.Path)
    args = parser.parse_args()

    faces = {
        "browsenormal": button_face(False, magnifying_glass),
        "browse2normal": button_face(False, magnifying_glass),
        "browse2pushed": button_face(True, magnifying_glass),
        "launch1normal": button_face(False, hand_pressing_button),
        "launch1pushed": button_face(True, hand_pressing_button),
    }
    drawn = {size: shell_icon(size) for size in DRAWN_ICON_SIZES}
    icon = drawn[ICON_SIZE]

    args.out.mkdir(parents=True, exist_ok=True)
    for name, face in faces.items():
        (args.out / f"{name}.bmp").write_bytes(bmp_file(face))
    icons = args.out / "icons"
    icons.mkdir(exist_ok=True)
    for size, (drawn_size, scale) in THEME_ICON_SIZES.items():
        (icons / f"riveroduzu-{size}.png").write_bytes(png_file(drawn[drawn_size], scale))
    (args.out / "shell.ico").write_bytes(ico_file(icon))  # ico_file blackens the clear pixels
    (args.out / "riveroduzu.desktop").write_text(DESKTOP_ENTRY)

    if args.preview:
        args.preview.mkdir(parents=True, exist_ok=True)
        for name, face in faces.items():
            (args.preview / f"{name}.png").write_bytes(png_file(face, 8))
        for size, picture in drawn.items():
            (args.preview / f"shell-{size}.png").write_bytes(png_file(picture, 256 // size))


if __name__ == "__main__":
    main()
