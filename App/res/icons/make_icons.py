#!/usr/bin/env python3
"""Draws the ribbon pictures, the project tree's pictures and the application button image as PNG files.

Every picture is a small vector drawing on a 16 x 16 unit grid, rendered with 4 x 4 supersampling at the
size its name asks for (16 or 32 pixels), so both sizes come from one drawing. Only the standard library
is used. The set of pictures is read from the Icons element of the application's GUI definition, so a
picture that the definition names but this script cannot draw stops the build.

Usage: make_icons.py GUI_XML OUT_DIR
Writes OUT_DIR/<icon name>.png for every icon, OUT_DIR/tree<id>.png for the 58 pictures of the project tree
(resources 310 to 409, TREE_ICONS), OUT_DIR/appbutton.png (resource 7007) and the manifest
OUT_DIR/resources.txt, one "BITMAP <resource id> <file name>" line per picture, from which the build
embeds them.
"""
import math
import os
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

SS = 4  # subsamples per pixel along each axis

# Colours (r, g, b, a)
INK = (55, 60, 72, 255)
WHITE = (255, 255, 255, 255)
PAPER = (250, 250, 246, 255)
LGRAY = (222, 224, 230, 255)
GRAY = (150, 154, 162, 255)
DGRAY = (95, 100, 110, 255)
BLUE = (45, 115, 200, 255)
LBLUE = (165, 205, 240, 255)
DBLUE = (25, 70, 140, 255)
RED = (210, 55, 45, 255)
LRED = (245, 150, 130, 255)
GREEN = (60, 155, 70, 255)
LGREEN = (150, 210, 140, 255)
YELLOW = (245, 195, 65, 255)
DYELLOW = (200, 145, 35, 255)
BROWN = (160, 105, 55, 255)
LBROWN = (215, 170, 115, 255)
CONCRETE = (185, 185, 178, 255)
LCONCRETE = (215, 215, 208, 255)
DCONCRETE = (140, 140, 133, 255)
BRICK = (190, 90, 60, 255)
ORANGE = (240, 140, 40, 255)
PURPLE = (130, 80, 170, 255)


def shade(c, f):
    return (min(255, int(c[0] * f)), min(255, int(c[1] * f)), min(255, int(c[2] * f)), c[3])


class Canvas:
    """RGBA subsample grid; shapes are given in 16-unit coordinates with y pointing down."""

    def __init__(self, size):
        self.size = size
        self.n = size * SS
        self.k = self.n / 16.0  # subsamples per unit
        self.px = [[(0, 0, 0, 0)] * self.n for _ in range(self.n)]

    def _fill(self, bbox, inside, color):
        x0, y0, x1, y1 = bbox
        i0 = max(0, int(math.floor(x0 * self.k)))
        i1 = min(self.n, int(math.ceil(x1 * self.k)) + 1)
        j0 = max(0, int(math.floor(y0 * self.k)))
        j1 = min(self.n, int(math.ceil(y1 * self.k)) + 1)
        a = color[3] / 255.0
        for j in range(j0, j1):
            y = (j + 0.5) / self.k
            row = self.px[j]
            for i in range(i0, i1):
                x = (i + 0.5) / self.k
                if inside(x, y):
                    if a >= 1.0:
                        row[i] = color
                    else:
                        r, g, b, da = row[i]
                        db = da / 255.0
                        oa = a + db * (1 - a)
                        if oa <= 0:
                            continue
                        row[i] = (
                            int((color[0] * a + r * db * (1 - a)) / oa),
                            int((color[1] * a + g * db * (1 - a)) / oa),
                            int((color[2] * a + b * db * (1 - a)) / oa),
                            int(oa * 255),
                        )

    # Shapes
    def rect(self, x0, y0, x1, y1, color):
        self._fill((x0, y0, x1, y1), lambda x, y: x0 <= x < x1 and y0 <= y < y1, color)

    def frame(self, x0, y0, x1, y1, color, w=1.0):
        self.rect(x0, y0, x1, y0 + w, color)
        self.rect(x0, y1 - w, x1, y1, color)
        self.rect(x0, y0, x0 + w, y1, color)
        self.rect(x1 - w, y0, x1, y1, color)

    def box(self, x0, y0, x1, y1, fill, outline=INK, w=1.0):
        self.rect(x0, y0, x1, y1, fill)
        self.frame(x0, y0, x1, y1, outline, w)

    def poly(self, pts, color):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]

        def inside(x, y):
            c = False
            n = len(pts)
            for a in range(n):
                (xa, ya), (xb, yb) = pts[a], pts[(a + 1) % n]
                if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                    c = not c
            return c

        self._fill((min(xs), min(ys), max(xs), max(ys)), inside, color)

    def circle(self, cx, cy, r, color):
        self._fill((cx - r, cy - r, cx + r, cy + r), lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, color)

    def ring(self, cx, cy, r, color, w=1.0):
        ro, ri = r, r - w
        self._fill((cx - r, cy - r, cx + r, cy + r),
                   lambda x, y: ri * ri <= (x - cx) ** 2 + (y - cy) ** 2 <= ro * ro, color)

    def arc(self, cx, cy, r, a0, a1, color, w=1.0):
        """Ring part from angle a0 to a1 (degrees, counter-clockwise on screen, 0 pointing right)."""
        ro, ri = r, r - w

        def inside(x, y):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if not ri * ri <= d <= ro * ro:
                return False
            ang = math.degrees(math.atan2(cy - y, x - cx)) % 360
            lo, hi = a0 % 360, a1 % 360
            return lo <= ang <= hi if lo <= hi else ang >= lo or ang <= hi

        self._fill((cx - r, cy - r, cx + r, cy + r), inside, color)

    def line(self, x0, y0, x1, y1, color, w=1.0):
        h = w / 2.0
        dx, dy = x1 - x0, y1 - y0
        ll = dx * dx + dy * dy

        def inside(x, y):
            t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / ll))
            px, py = x0 + t * dx - x, y0 + t * dy - y
            return px * px + py * py <= h * h

        self._fill((min(x0, x1) - h, min(y0, y1) - h, max(x0, x1) + h, max(y0, y1) + h), inside, color)

    def polyline(self, pts, color, w=1.0):
        for a, b in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1], color, w)

    def arrowhead(self, x, y, angle, size, color):
        """Filled triangle with its tip at (x, y), pointing along angle (degrees, screen y down)."""
        a = math.radians(angle)
        bx, by = x - size * math.cos(a), y - size * math.sin(a)
        nx, ny = -math.sin(a) * size * 0.6, math.cos(a) * size * 0.6
        self.poly([(x, y), (bx + nx, by + ny), (bx - nx, by - ny)], color)

    def text(self, x, y, s, color, scale=1.0):
        """Block letters of the 3 x 5 font; each font pixel is scale units."""
        for ch in s:
            glyph = FONT[ch]
            for r, bits in enumerate(glyph):
                for c, bit in enumerate(bits):
                    if bit == "#":
                        self.rect(x + c * scale, y + r * scale, x + (c + 1) * scale, y + (r + 1) * scale, color)
            x += (len(glyph[0]) + 1) * scale

    def iso_box(self, x, y, w, h, d, color, outline=INK):
        """Box seen from front-right-above: front face (x, y, w, h), depth d drawn up and to the right."""
        e = d * 0.6
        self.poly([(x, y), (x + e, y - e), (x + w + e, y - e), (x + w, y)], shade(color, 1.15))
        self.poly([(x + w, y), (x + w + e, y - e), (x + w + e, y + h - e), (x + w, y + h)], shade(color, 0.8))
        self.rect(x, y, x + w, y + h, color)
        t = 0.5
        self.polyline([(x, y), (x + e, y - e), (x + w + e, y - e), (x + w + e, y + h - e), (x + w, y + h),
                       (x, y + h), (x, y), (x + w, y), (x + w + e, y - e)], outline, t)
        self.line(x + w, y, x + w, y + h, outline, t)

    # Output
    def pixels(self):
        out = []
        area = SS * SS
        for py in range(self.size):
            row = []
            for px in range(self.size):
                r = g = b = a = 0
                for j in range(py * SS, (py + 1) * SS):
                    for i in range(px * SS, (px + 1) * SS):
                        cr, cg, cb, ca = self.px[j][i]
                        r += cr * ca
                        g += cg * ca
                        b += cb * ca
                        a += ca
                if a:
                    row.append((r // a, g // a, b // a, a // area))
                else:
                    row.append((0, 0, 0, 0))
            out.append(row)
        return out


FONT = {
    "A": [".#.", "#.#", "###", "#.#", "#.#"],
    "B": ["##.", "#.#", "##.", "#.#", "##."],
    "C": [".##", "#..", "#..", "#..", ".##"],
    "F": ["###", "#..", "##.", "#..", "#.."],
    "G": [".##", "#..", "#.#", "#.#", ".##"],
    "I": ["###", ".#.", ".#.", ".#.", "###"],
    "J": ["..#", "..#", "..#", "#.#", ".#."],
    "K": ["#.#", "#.#", "##.", "#.#", "#.#"],
    "L": ["#..", "#..", "#..", "#..", "###"],
    "O": [".#.", "#.#", "#.#", "#.#", ".#."],
    "P": ["##.", "#.#", "##.", "#..", "#.."],
    "S": [".##", "#..", ".#.", "..#", "##."],
    "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "V": ["#.#", "#.#", "#.#", "#.#", ".#."],
    "X": ["#.#", "#.#", ".#.", "#.#", "#.#"],
    "i": ["#", ".", "#", "#", "#"],
    "?": ["##.", "..#", ".#.", "...", ".#."],
}


def write_png(path, pixels):
    h = len(pixels)
    w = len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for p in row:
            raw.extend(p)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# Pieces shared by several pictures

def page(c, x0=3, y0=1, x1=13, y1=15, fill=PAPER):
    fold = 3
    c.poly([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)], fill)
    c.polyline([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1), (x0, y0)], INK, 0.8)
    c.poly([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], LGRAY)
    c.polyline([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], INK, 0.6)


def window_frame(c, x0, y0, x1, y1, bar=BLUE):
    c.box(x0, y0, x1, y1, WHITE, INK, 0.8)
    c.rect(x0 + 0.4, y0 + 0.4, x1 - 0.4, y0 + 2.2, bar)


def magnifier(c, cx=6.5, cy=6.5, r=4.5, glass=LBLUE):
    c.circle(cx, cy, r, glass)
    c.ring(cx, cy, r, INK, 1.4)
    d = r * 0.72
    c.line(cx + d, cy + d, 14.5, 14.5, DGRAY, 2.4)


def cross(c, color, x0=3, y0=3, x1=13, y1=13, w=2.6):
    c.line(x0, y0, x1, y1, color, w)
    c.line(x1, y0, x0, y1, color, w)


def file_label(c, label, band):
    page(c, 2, 1, 14, 15)
    c.rect(1, 8, 15, 15, band)
    c.text(2, 9, label, WHITE, 1.0)


# The pictures, by name without the size suffix

def d_open(c):
    c.poly([(1, 3), (6, 3), (7, 4.5), (14, 4.5), (14, 13), (1, 13)], DYELLOW)
    c.poly([(3.5, 7), (15.5, 7), (13.5, 13.5), (1, 13.5)], YELLOW)
    c.polyline([(1, 13.5), (1, 3), (6, 3), (7, 4.5), (14, 4.5), (14, 7)], INK, 0.8)
    c.polyline([(1, 13.5), (3.5, 7), (15.5, 7), (13.5, 13.5), (1, 13.5)], INK, 0.8)


def d_print(c):
    c.box(4, 1, 12, 7, PAPER, INK, 0.8)
    c.box(1, 6, 15, 12, GRAY, INK, 0.8)
    c.rect(11.5, 7.5, 13.5, 8.5, GREEN)
    c.box(4, 10, 12, 15, PAPER, INK, 0.8)
    c.line(5.5, 12, 10.5, 12, GRAY, 0.6)
    c.line(5.5, 13.5, 9, 13.5, GRAY, 0.6)


def floppy(c, x0=1.5, y0=1.5, x1=14.5, y1=14.5):
    c.poly([(x0, y0), (x1 - 2, y0), (x1, y0 + 2), (x1, y1), (x0, y1)], BLUE)
    c.polyline([(x0, y0), (x1 - 2, y0), (x1, y0 + 2), (x1, y1), (x0, y1), (x0, y0)], DBLUE, 0.8)
    w = x1 - x0
    c.rect(x0 + w * 0.22, y0 + 0.6, x0 + w * 0.72, y0 + w * 0.32, LGRAY)
    c.rect(x0 + w * 0.52, y0 + 1.2, x0 + w * 0.64, y0 + w * 0.28, DGRAY)
    c.rect(x0 + w * 0.15, y0 + w * 0.52, x1 - w * 0.15, y1 - 0.5, PAPER)
    c.line(x0 + w * 0.25, y0 + w * 0.66, x1 - w * 0.25, y0 + w * 0.66, LBLUE, 0.6)
    c.line(x0 + w * 0.25, y0 + w * 0.80, x1 - w * 0.25, y0 + w * 0.80, LBLUE, 0.6)


def d_save(c):
    floppy(c)


def d_saveas(c):
    floppy(c, 0.5, 0.5, 11.5, 11.5)
    c.line(8, 15, 15, 8, YELLOW, 2.6)
    c.line(13.8, 9.2, 15, 8, LRED, 2.6)
    c.poly([(6.8, 16), (8.8, 13.6), (9.4, 14.2), (7.0, 16)], INK)


def d_file(c):
    page(c)


def d_gear(c):
    pts = []
    teeth = 8
    for k in range(teeth * 4):
        a = 2 * math.pi * k / (teeth * 4)
        r = 7.2 if (k % 4) in (0, 1) else 5.3
        pts.append((8 + r * math.cos(a), 8 + r * math.sin(a)))
    c.poly(pts, GRAY)
    c.circle(8, 8, 3.8, DGRAY)
    c.circle(8, 8, 2.2, WHITE)


def d_user(c):
    c.circle(8, 5, 3.2, LBROWN)
    c.ring(8, 5, 3.2, INK, 0.7)
    c.poly([(2, 15), (3, 10.5), (6, 9), (10, 9), (13, 10.5), (14, 15)], BLUE)
    c.polyline([(2, 15), (3, 10.5), (6, 9), (10, 9), (13, 10.5), (14, 15)], INK, 0.7)


def d_zoom(c):
    magnifier(c)
    c.line(4.3, 6.5, 8.7, 6.5, DBLUE, 1.2)
    c.line(6.5, 4.3, 6.5, 8.7, DBLUE, 1.2)


def d_info(c):
    c.circle(8, 8, 7, BLUE)
    c.circle(8, 4.3, 1.2, WHITE)
    c.rect(7, 6.6, 9, 12.5, WHITE)
    c.rect(6.2, 11.5, 9.8, 12.5, WHITE)


def d_edit_cut(c):
    c.line(5, 1.5, 10.5, 10, GRAY, 1.4)
    c.line(11, 1.5, 5.5, 10, GRAY, 1.4)
    c.ring(4.5, 12, 2.6, RED, 1.2)
    c.ring(11.5, 12, 2.6, RED, 1.2)
    c.circle(8, 7.2, 0.7, INK)


def d_edit_copy(c):
    page(c, 1, 1, 10, 12)
    page(c, 6, 4, 15, 15)
    for y in (8, 10, 12):
        c.line(7.5, y, 13, y, GRAY, 0.6)


def d_edit_past(c):
    c.box(2, 2.5, 14, 15, LBROWN, INK, 0.8)
    c.box(5, 1, 11, 4, GRAY, INK, 0.7)
    c.box(4, 5, 12, 14, PAPER, INK, 0.6)
    for y in (7.5, 9.5, 11.5):
        c.line(5.5, y, 10.5, y, GRAY, 0.6)


def d_edit_del(c):
    page(c, 1, 1, 11, 14)
    for y in (5, 7, 9):
        c.line(3, y, 8, y, GRAY, 0.6)
    cross(c, RED, 8.5, 8.5, 15, 15, 2.2)


def d_measure(c):
    c.line(1, 4, 1, 12, INK, 1.0)
    c.line(15, 4, 15, 12, INK, 1.0)
    c.line(2.5, 8, 13.5, 8, BLUE, 1.0)
    c.arrowhead(1.6, 8, 180, 3, BLUE)
    c.arrowhead(14.4, 8, 0, 3, BLUE)


def d_wrench(c):
    c.line(2.5, 13.5, 9.5, 6.5, GRAY, 3.0)
    c._fill((6, 1, 15, 10), lambda x, y: (x - 11) ** 2 + (y - 5) ** 2 <= 16 and not (
        abs((x - 11) - (5 - y)) < 1.6 and (x - 11) + (5 - y) > -0.5), GRAY)
    c.circle(2.5, 13.5, 0.8, WHITE)


def d_dice(c):
    c.iso_box(2, 6, 8, 8, 7, WHITE)
    for x, y in ((4, 8), (6, 10), (8, 12)):
        c.circle(x, y, 0.9, RED)
    c.circle(7.4, 3.4, 0.8, INK)
    c.circle(12.3, 8.5, 0.8, INK)
    c.circle(11.5, 11.2, 0.8, INK)


def d_curve(c):
    pts = []
    p0, p1, p2, p3 = (2, 13), (3, 2), (13, 14), (14, 3)
    for k in range(21):
        t = k / 20
        x = (1 - t) ** 3 * p0[0] + 3 * (1 - t) ** 2 * t * p1[0] + 3 * (1 - t) * t * t * p2[0] + t ** 3 * p3[0]
        y = (1 - t) ** 3 * p0[1] + 3 * (1 - t) ** 2 * t * p1[1] + 3 * (1 - t) * t * t * p2[1] + t ** 3 * p3[1]
        pts.append((x, y))
    c.line(p0[0], p0[1], p1[0], p1[1], LGRAY, 0.6)
    c.line(p2[0], p2[1], p3[0], p3[1], LGRAY, 0.6)
    c.polyline(pts, BLUE, 1.5)
    for p in (p0, p1, p2, p3):
        c.box(p[0] - 1, p[1] - 1, p[0] + 1, p[1] + 1, WHITE, INK, 0.5)


def d_window(c):
    window_frame(c, 1, 2, 15, 14)
    c.rect(12.2, 2.8, 13.6, 3.8, WHITE)


def d_paper(c):
    page(c)
    for y in (5, 7, 9, 11, 13):
        c.line(5, y, 11 if y != 13 else 8.5, y, GRAY, 0.7)


def d_move(c):
    c.line(8, 2.5, 8, 13.5, INK, 1.3)
    c.line(2.5, 8, 13.5, 8, INK, 1.3)
    c.arrowhead(8, 0.8, 270, 3.2, BLUE)
    c.arrowhead(8, 15.2, 90, 3.2, BLUE)
    c.arrowhead(0.8, 8, 180, 3.2, BLUE)
    c.arrowhead(15.2, 8, 0, 3.2, BLUE)


def d_archi_beam(c):
    c.iso_box(0.8, 6, 11, 3.5, 4, BROWN)
    c.line(0.8, 13, 15, 13, DGRAY, 0.6)


def d_archi_brace(c):
    c.box(1, 1, 3.5, 15, LBROWN, INK, 0.6)
    c.box(12.5, 1, 15, 15, LBROWN, INK, 0.6)
    c.line(3.5, 2.5, 12.5, 13.5, BROWN, 1.6)
    c.line(3.5, 13.5, 12.5, 2.5, BROWN, 1.6)


def d_archi_column(c):
    c.iso_box(5, 4, 4.5, 11, 4, LBROWN)


def d_archi_door(c):
    c.box(3, 1, 13, 15.5, DGRAY, INK, 0.7)
    c.box(4.2, 2.2, 11.8, 15.5, LBROWN, INK, 0.6)
    c.circle(10.3, 9, 0.8, DYELLOW)


def d_archi_floorsetting(c):
    for k, y in enumerate((3, 7.5, 12)):
        c.iso_box(1, y, 10, 1.5, 3, CONCRETE if k != 1 else LBLUE)
    c.line(14.5, 2, 14.5, 14, INK, 0.6)
    c.arrowhead(14.5, 1.2, 270, 2.2, RED)
    c.arrowhead(14.5, 14.8, 90, 2.2, RED)


def d_archi_footing(c):
    c.iso_box(1.5, 10.5, 10, 3.5, 4, CONCRETE)
    c.iso_box(5, 3, 3, 7.5, 2.4, LCONCRETE)


def d_archi_stripfooting(c):
    c.iso_box(0.5, 10.5, 12, 3.5, 4, CONCRETE)
    c.iso_box(3, 4, 7, 6.5, 2.5, BRICK)


def d_archi_voidwindow(c):
    c.rect(1, 2, 15, 14, BRICK)
    c.frame(1, 2, 15, 14, INK, 0.6)
    c.rect(5, 5, 11, 11, WHITE)
    for x0, y0, x1, y1 in ((5, 5, 11, 5.6), (5, 10.4, 11, 11), (5, 5, 5.6, 11), (10.4, 5, 11, 11)):
        c.rect(x0, y0, x1, y1, INK)
    c.line(5.3, 5.3, 10.7, 10.7, GRAY, 0.5)
    c.line(10.7, 5.3, 5.3, 10.7, GRAY, 0.5)


def d_archi_wall(c):
    c.rect(1, 2, 15, 14, BRICK)
    for k, y in enumerate((2, 5, 8, 11)):
        c.line(1, y + 3, 15, y + 3, LCONCRETE, 0.5)
        off = 0 if k % 2 == 0 else 2.3
        x = 1 + off + 4.6
        while x < 15:
            c.line(x, y, x, y + 3, LCONCRETE, 0.5)
            x += 4.6
    c.frame(1, 2, 15, 14, INK, 0.6)


def d_archi_window(c):
    c.rect(1, 1, 15, 15, LCONCRETE)
    c.box(3, 3, 13, 13, LBLUE, INK, 0.9)
    c.line(8, 3, 8, 13, INK, 0.9)
    c.line(3, 8, 13, 8, INK, 0.9)
    c.line(4.5, 6.5, 6.5, 4.5, WHITE, 0.6)


def d_archi_grid(c):
    for x in (4, 11):
        c.line(x, 4.5, x, 15, DGRAY, 0.9)
        c.circle(x, 2.5, 2.2, WHITE)
        c.ring(x, 2.5, 2.2, RED, 0.9)
    for y in (8, 13):
        c.line(1, y, 15, y, DGRAY, 0.9)


def d_home(c):
    c.poly([(8, 1.5), (15.5, 8), (0.5, 8)], RED)
    c.polyline([(0.5, 8), (8, 1.5), (15.5, 8)], INK, 0.8)
    c.box(2.5, 8, 13.5, 15, PAPER, INK, 0.8)
    c.box(6.5, 10, 9.5, 15, LBROWN, INK, 0.6)


def d_sheet(c):
    c.box(1, 2, 15, 14, WHITE, INK, 0.8)
    c.rect(1.4, 2.4, 14.6, 5, LGREEN)
    for y in (5, 8, 11):
        c.line(1, y, 15, y, GRAY, 0.5)
    for x in (5.5, 10):
        c.line(x, 2, x, 14, GRAY, 0.5)


def d_layer(c):
    for k, col in enumerate((BLUE, GREEN, YELLOW)):
        y = 11 - k * 3.5
        pts = [(8, y - 3), (15, y), (8, y + 3), (1, y)]
        c.poly(pts, col)
        c.polyline(pts + [pts[0]], INK, 0.6)


def d_window_restore(c):
    window_frame(c, 5, 1, 15, 10)
    window_frame(c, 1, 6, 11, 15)


def d_help(c):
    c.circle(8, 8, 7, BLUE)
    c.arc(8, 6, 3, -60, 180, WHITE, 1.7)
    c.line(8.6, 8.2, 8, 10, WHITE, 1.7)
    c.circle(8, 12.6, 1.1, WHITE)


def d_geo(c):
    c.circle(8, 8, 7, LBLUE)
    c.ring(8, 8, 7, DBLUE, 0.8)
    c.line(1.5, 8, 14.5, 8, DBLUE, 0.6)
    c.line(8, 1.2, 8, 14.8, DBLUE, 0.6)
    c._fill((4, 1, 12, 15), lambda x, y: abs(((x - 8) / 3.5) ** 2 + ((y - 8) / 7) ** 2 - 1) < 0.12, DBLUE)
    c.line(2.5, 4.5, 13.5, 4.5, DBLUE, 0.5)
    c.line(2.5, 11.5, 13.5, 11.5, DBLUE, 0.5)


def d_reset(c):
    c.arc(8, 8, 6.2, 60, 360, GREEN, 2.0)
    c.arrowhead(11.6, 3.0, 210, 4.2, GREEN)


def d_FileFBX(c):
    file_label(c, "FBX", PURPLE)


def d_FileOBJ(c):
    file_label(c, "OBJ", ORANGE)


def d_FileCSV(c):
    file_label(c, "CSV", GREEN)


def d_FileSTL(c):
    file_label(c, "STL", BLUE)


def d_FileImage(c):
    page(c)
    c.rect(4.2, 6.5, 11.8, 13.8, LBLUE)
    c.circle(9.8, 8.3, 1.1, YELLOW)
    c.poly([(4.2, 13.8), (7, 9), (9.5, 13.8)], GREEN)
    c.poly([(7.5, 13.8), (10, 10.5), (11.8, 12.5), (11.8, 13.8)], shade(GREEN, 0.8))


def d_explore(c):
    c.box(1, 1, 5, 4, LBLUE, INK, 0.5)
    c.line(3, 4, 3, 12, INK, 0.5)
    c.line(3, 7.5, 6, 7.5, INK, 0.5)
    c.line(3, 12, 6, 12, INK, 0.5)
    c.box(6, 6, 9, 9, LGREEN, INK, 0.5)
    magnifier_small(c)


def magnifier_small(c):
    c.circle(10.5, 10, 3.2, (200, 225, 250, 220))
    c.ring(10.5, 10, 3.2, INK, 1.0)
    c.line(12.8, 12.3, 15, 14.8, DGRAY, 1.8)


def d_del(c):
    cross(c, RED, 2.5, 2.5, 13.5, 13.5, 3.2)


def d_add(c):
    c.line(8, 2, 8, 14, GREEN, 3.2)
    c.line(2, 8, 14, 8, GREEN, 3.2)


def d_link(c):
    for cx, cy in ((5.5, 10.5), (10.5, 5.5)):
        pts = []
        for k in range(25):
            a = 2 * math.pi * k / 24
            x, y = 4.2 * math.cos(a), 2.1 * math.sin(a)
            r = math.radians(-45)
            pts.append((cx + x * math.cos(r) - y * math.sin(r), cy + x * math.sin(r) + y * math.cos(r)))
        c.polyline(pts, DGRAY, 1.5)


def d_collision(c):
    c.box(1, 5, 10, 14, (120, 170, 230, 200), INK, 0.6)
    c.box(6, 2, 15, 11, (240, 190, 80, 200), INK, 0.6)
    pts = []
    for k in range(16):
        a = 2 * math.pi * k / 16
        r = 3.2 if k % 2 == 0 else 1.4
        pts.append((8 + r * math.cos(a), 8 + r * math.sin(a)))
    c.poly(pts, RED)


def d_hash(c):
    for x in (6, 10.5):
        c.line(x, 2, x - 1.5, 14, INK, 1.5)
    for y in (6, 10.5):
        c.line(2, y, 14, y, INK, 1.5)


def d_storey(c):
    for y in (4, 9, 14):
        c.iso_box(1, y - 1, 10, 1.2, 3, CONCRETE)
    c.poly([(12.5, 7.5), (15.5, 7.5), (14, 9.5)], RED)
    c.line(11.5, 9.5, 16, 9.5, RED, 0.5)


def d_buildingB(c):
    c.box(3, 1, 13, 15.5, LCONCRETE, INK, 0.8)
    for y in (3, 6, 9):
        for x in (5, 9):
            c.rect(x, y, x + 2, y + 1.8, BLUE)
    c.rect(6.8, 12, 9.2, 15.5, DGRAY)


def d_site(c):
    c.poly([(0.5, 12), (8, 9.5), (15.5, 12), (8, 15)], LGREEN)
    c.polyline([(0.5, 12), (8, 9.5), (15.5, 12), (8, 15), (0.5, 12)], shade(GREEN, 0.8), 0.6)
    c.line(8, 2, 8, 12, INK, 0.8)
    c.poly([(8.4, 2), (14, 4), (8.4, 6)], RED)


def d_text(c):
    c.rect(2, 2, 14, 4.5, INK)
    c.rect(6.6, 2, 9.4, 14, INK)
    c.rect(5, 12.5, 11, 14, INK)


def d_cascade(c):
    window_frame(c, 1, 1, 10, 8, GRAY)
    window_frame(c, 3.5, 4, 12.5, 11, GRAY)
    window_frame(c, 6, 7, 15, 14.5)


def d_windowHorz(c):
    window_frame(c, 1.5, 1, 14.5, 7.5)
    window_frame(c, 1.5, 8.5, 14.5, 15)


def d_windowVert(c):
    window_frame(c, 1, 2, 7.5, 14)
    window_frame(c, 8.5, 2, 15, 14)


def d_misc(c):
    for x in (3, 8, 13):
        c.circle(x, 8, 1.8, DGRAY)


def d_floorplan(c):
    c.rect(1, 1, 15, 15, WHITE)
    c.frame(1, 1, 15, 15, INK, 1.2)
    c.rect(8, 1, 9, 10, INK)
    c.rect(1, 9, 5, 10, INK)
    c.rect(7.5, 9, 15, 10, INK)
    c.arc(5, 10, 3, 0, 90, GRAY, 0.5)


def d_elevation(c):
    c.rect(3, 4, 12, 14, LCONCRETE)
    c.frame(3, 4, 12, 14, INK, 0.7)
    c.poly([(2, 4), (7.5, 1), (13, 4)], BRICK)
    for x in (4.5, 8.5):
        c.rect(x, 6, x + 2, 8.5, BLUE)
    c.rect(6.5, 10.5, 8.5, 14, DGRAY)
    c.line(0.5, 14.2, 15.5, 14.2, GREEN, 0.9)
    c.poly([(13, 9.5), (15.5, 9.5), (14.25, 11)], RED)


def d_slice(c):
    c.iso_box(2, 6, 9, 8, 6, LBLUE)
    c.poly([(8, 1), (11.5, 1), (11.5, 12), (8, 15.5)], (230, 60, 50, 150))
    c.polyline([(8, 1), (11.5, 1), (11.5, 12), (8, 15.5), (8, 1)], RED, 0.6)


def d_column(c):
    c.iso_box(5, 4, 4.5, 11.5, 4, CONCRETE)


def d_beam(c):
    c.iso_box(0.5, 6, 12, 3.5, 4, CONCRETE)


def d_footing(c):
    c.iso_box(1.5, 10.5, 10, 3.5, 4, CONCRETE)
    c.iso_box(5, 4, 3, 6.5, 2.4, CONCRETE)


def d_slab(c):
    c.iso_box(0.5, 8, 10, 2.5, 8, CONCRETE)


def d_wall(c):
    c.iso_box(0.5, 4, 12, 10, 2.5, CONCRETE)


def d_funnel(c):
    pts = [(1, 2), (15, 2), (9.5, 8.5), (9.5, 14), (6.5, 15.5), (6.5, 8.5)]
    c.poly(pts, LBLUE)
    c.polyline(pts + [pts[0]], INK, 0.8)


def d_undo(c):
    arrow_turn(c, False)


def d_redo(c):
    arrow_turn(c, True)


def arrow_turn(c, mirror):
    def mx(x):
        return 16 - x if mirror else x

    pts = []
    for k in range(0, 19):
        a = math.radians(90 - k * 10)
        pts.append((mx(8 + 5 * math.cos(a)), 9.5 - 5 * math.sin(a)))
    c.polyline([(mx(5.5), 4.5)] + pts + [(mx(5), 14.5)], BLUE, 2.0)
    c.arrowhead(mx(1.5), 4.5, 0 if mirror else 180, 4.5, BLUE)


def d_ruler(c):
    c.poly([(0.5, 11), (11, 0.5), (15.5, 5), (5, 15.5)], YELLOW)
    c.polyline([(0.5, 11), (11, 0.5), (15.5, 5), (5, 15.5), (0.5, 11)], INK, 0.7)
    for k in range(1, 9):
        t = k / 9.0
        x, y = 0.5 + t * 10.5, 11 - t * 10.5
        ln = 2.2 if k % 2 == 0 else 1.3
        c.line(x, y, x + ln * 0.707, y + ln * 0.707, INK, 0.5)


def d_protractor(c):
    c._fill((1, 3, 15, 13), lambda x, y: (x - 8) ** 2 + (y - 13) ** 2 <= 49 and y <= 13, YELLOW)
    c.arc(8, 13, 7, 0, 180, INK, 0.8)
    c.line(1, 13, 15, 13, INK, 0.8)
    for k in range(1, 6):
        a = math.radians(k * 30)
        c.line(8 + 7 * math.cos(a), 13 - 7 * math.sin(a), 8 + 5.5 * math.cos(a), 13 - 5.5 * math.sin(a), INK, 0.5)
    c.line(8, 13, 12, 5.5, RED, 0.9)
    c.circle(8, 13, 1.2, INK)


def d_point(c):
    c.line(8, 1, 8, 15, DGRAY, 0.7)
    c.line(1, 8, 15, 8, DGRAY, 0.7)
    c.ring(8, 8, 4.5, RED, 1.0)
    c.circle(8, 8, 1.6, RED)


def d_about(c):
    c.poly([(1.5, 2), (14.5, 2), (14.5, 11), (7, 11), (3.5, 14.5), (4, 11), (1.5, 11)], GREEN)
    c.polyline([(1.5, 2), (14.5, 2), (14.5, 11), (7, 11), (3.5, 14.5), (4, 11), (1.5, 11), (1.5, 2)], INK, 0.6)
    c.circle(8, 4.2, 1.0, WHITE)
    c.rect(7.1, 5.8, 8.9, 9.6, WHITE)


def d_exit(c):
    c.box(1.5, 1.5, 9.5, 14.5, DGRAY, INK, 0.7)
    c.poly([(2.5, 2.5), (7.5, 4), (7.5, 15.5), (2.5, 14)], LBROWN)
    c.polyline([(2.5, 2.5), (7.5, 4), (7.5, 15.5), (2.5, 14), (2.5, 2.5)], INK, 0.5)
    c.line(8.5, 8, 13.5, 8, RED, 1.6)
    c.arrowhead(15.2, 8, 0, 3.2, RED)


def d_appbutton(c):
    c.poly([(3, 0.5), (13, 0.5), (15.5, 3), (15.5, 13), (13, 15.5), (3, 15.5), (0.5, 13), (0.5, 3)], BLUE)
    c.poly([(8, 2.5), (13.5, 7), (2.5, 7)], WHITE)
    c.rect(4, 7, 12, 13, WHITE)
    c.rect(7, 9.5, 9, 13, BLUE)
    c.rect(4.6, 8.2, 6.2, 9.8, LBLUE)
    c.rect(9.8, 8.2, 11.4, 9.8, LBLUE)


# The pictures of the project tree's nodes (16 x 16 only).


def d_tree_blueprint(c):
    c.box(1.5, 2.5, 14.5, 13.5, DBLUE, INK, 0.6)
    for x in (4, 7, 10):
        c.line(x, 4, x, 12, LBLUE, 0.5)
    c.line(3, 8, 13, 8, LBLUE, 0.5)
    c.rect(9, 9, 13, 12, LBLUE)


def d_tree_node(c):
    c.box(4, 4, 12, 12, LGRAY, DGRAY, 0.8)


def d_tree_folder(c):
    c.poly([(1, 4), (6, 4), (7.5, 5.5), (15, 5.5), (15, 14), (1, 14)], YELLOW)
    c.polyline([(1, 4), (6, 4), (7.5, 5.5), (15, 5.5), (15, 14), (1, 14), (1, 4)], DYELLOW, 0.6)
    c.line(1, 7, 15, 7, DYELLOW, 0.5)


def d_tree_view3d(c):
    c.iso_box(2, 6, 8, 8, 7, LBLUE)


def d_tree_plate(c):
    c.iso_box(0.5, 9, 11, 1.2, 7, LBLUE)


def d_tree_space(c):
    e = 3.6
    pts = [(2, 6), (2 + e, 6 - e), (13.5, 6 - e), (13.5, 14 - e), (10, 14), (2, 14)]
    c.poly(pts, (165, 205, 240, 110))
    c.polyline(pts + [pts[0]], BLUE, 0.6)
    c.polyline([(2, 6), (10, 6), (10, 14)], BLUE, 0.6)
    c.line(10, 6, 13.5, 6 - e, BLUE, 0.6)


def d_tree_opening(c):
    c.iso_box(0.5, 4, 12, 10, 2.5, CONCRETE)
    c.rect(4, 6.5, 9, 13.9, WHITE)
    c.frame(4, 6.5, 9, 14, INK, 0.5)


def d_tree_covering(c):
    for j, y in enumerate((3, 7, 11)):
        for i, x in enumerate((1, 6, 11)):
            c.box(x, y, x + 4.5, y + 3.5, LBROWN if (i + j) % 2 else BROWN, DGRAY, 0.4)


def d_tree_rebar(c):
    for y in (4, 8, 12):
        c.line(1, y, 15, y - 2, RED, 1.3)
    c.line(5, 2, 5, 14, shade(RED, 0.8), 1.0)
    c.line(11, 1, 11, 13, shade(RED, 0.8), 1.0)


def d_tree_furniture(c):
    c.rect(3, 2, 5, 14, BROWN)
    c.rect(3, 8, 13, 10, LBROWN)
    c.rect(11, 10, 13, 14, BROWN)
    c.frame(3, 8, 13, 10, INK, 0.4)


def d_tree_pipe(c):
    c.rect(1, 6, 15, 10, GRAY)
    c.rect(1, 6.6, 15, 7.6, LGRAY)
    c.frame(1, 6, 15, 10, INK, 0.5)
    for x in (4, 12):
        c.rect(x - 0.6, 5, x + 0.6, 11, DGRAY)


def d_tree_terminal(c):
    c.circle(8, 6.5, 4.5, YELLOW)
    c.ring(8, 6.5, 4.5, DYELLOW, 0.6)
    c.rect(6, 11, 10, 14.5, GRAY)
    c.frame(6, 11, 10, 14.5, INK, 0.5)


def d_tree_elbow(c):
    c.arc(2, 14, 10, 0, 90, GRAY, 4.5)
    c.arc(2, 14, 10, 0, 90, INK, 0.5)
    c.arc(2, 14, 5.5, 0, 90, INK, 0.5)


def d_tree_stair(c):
    pts = [(1, 15), (1, 12), (4.5, 12), (4.5, 8.5), (8, 8.5), (8, 5), (11.5, 5), (11.5, 1.5), (15, 1.5), (15, 15)]
    c.poly(pts, CONCRETE)
    c.polyline(pts + [pts[0]], INK, 0.6)


def d_tree_railing(c):
    c.line(1, 4, 15, 4, BROWN, 1.4)
    c.line(1, 14, 15, 14, DGRAY, 0.8)
    for x in (2, 5.5, 9, 12.5):
        c.line(x, 4, x, 14, DGRAY, 0.8)


def d_tree_roof(c):
    c.poly([(1, 9), (8, 2), (15, 9)], BRICK)
    c.polyline([(1, 9), (8, 2), (15, 9)], INK, 0.7)
    c.rect(3, 9, 13, 15, LCONCRETE)
    c.frame(3, 9, 13, 15, INK, 0.6)


def d_tree_bolt(c):
    c.poly([(3, 2), (13, 2), (13, 5), (3, 5)], GRAY)
    c.frame(3, 2, 13, 5, INK, 0.5)
    c.rect(6.5, 5, 9.5, 15, LGRAY)
    for y in (7, 9, 11, 13):
        c.line(6.5, y, 9.5, y - 1, DGRAY, 0.5)


def d_tree_relation(c):
    c.line(4, 4, 12, 12, DGRAY, 1.0)
    c.line(4, 4, 12, 4, DGRAY, 1.0)
    c.circle(4, 4, 2.6, PURPLE)
    c.circle(12, 12, 2.4, GREEN)
    c.circle(12, 4, 2.4, GREEN)


def d_tree_instance(c):
    c.iso_box(3, 6, 7, 7, 5, LGRAY)


DRAWINGS = {name[2:]: fn for name, fn in globals().items() if name.startswith("d_")}

# The project tree's pictures in the order of the tree's image list: (resource id, drawing). The order is fixed
# (nodes name their picture by its place); places no node uses show the plain node.
TREE_ICONS = [
    (359, "tree_blueprint"), (360, "tree_node"), (358, "tree_folder"), (330, "tree_view3d"),
    (331, "floorplan"), (329, "elevation"), (328, "slice"), (319, "tree_blueprint"),
    (315, "site"), (311, "buildingB"), (310, "storey"), (312, "column"),
    (313, "wall"), (314, "beam"), (408, "slab"), (376, "tree_plate"),
    (316, "footing"), (318, "tree_space"), (321, "archi_window"), (320, "archi_door"),
    (353, "archi_grid"), (355, "tree_opening"), (357, "tree_covering"), (361, "tree_rebar"),
    (362, "tree_furniture"), (363, "tree_pipe"), (364, "tree_terminal"), (365, "tree_elbow"),
    (366, "tree_node"), (367, "tree_stair"), (368, "tree_railing"), (370, "text"),
    (372, "tree_roof"), (374, "archi_brace"), (378, "tree_bolt"), (323, "tree_relation"),
    (322, "tree_instance"),
] + [(i, "tree_node") for i in (388, 389, 390, 391, 392, 393, 394, 396, 397, 398, 399, 400, 401, 402, 403, 404,
                                405, 406, 407, 409, 395)]


def picture_of(icon_name):
    """(drawing, size in pixels) for an icon name: a 16 or 32 suffix names the size; no suffix is 16."""
    for suffix, size in (("16", 16), ("32", 32)):
        if icon_name.endswith(suffix) and icon_name[: -len(suffix)] in DRAWINGS:
            return DRAWINGS[icon_name[: -len(suffix)]], size
    if icon_name in DRAWINGS:
        return DRAWINGS[icon_name], 16
    raise SystemExit("no drawing for the icon %r" % icon_name)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    gui, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    icons = ET.parse(gui).getroot().find("Icons")
    lines = []
    for icon in icons.findall("Icon"):
        name = icon.get("Name")
        draw, size = picture_of(name)
        expected = 16 if icon.get("Large") == "0" else 32
        if size != expected:
            raise SystemExit("icon %s is %d pixels but listed as %d" % (name, size, expected))
        c = Canvas(size)
        draw(c)
        write_png(os.path.join(out, name + ".png"), c.pixels())
        lines.append("BITMAP %s %s.png" % (icon.get("ID"), name))
    for resource_id, drawing in TREE_ICONS:
        c = Canvas(16)
        DRAWINGS[drawing](c)
        write_png(os.path.join(out, "tree%d.png" % resource_id), c.pixels())
        lines.append("BITMAP %d tree%d.png" % (resource_id, resource_id))
    c = Canvas(32)
    d_appbutton(c)
    write_png(os.path.join(out, "appbutton.png"), c.pixels())
    lines.append("BITMAP 7007 appbutton.png")
    with open(os.path.join(out, "resources.txt"), "w") as f:
        f.write("# Generated by make_icons.py: the ribbon pictures, the tree pictures and the application button image.\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
