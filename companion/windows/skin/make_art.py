#!/usr/bin/env python3
"""Draws the program's artwork: the skin's title buttons, the group-box icon
and the program icon. Run it from anywhere; it rewrites the files beside it
(skin/*.png, skin/group_icon.jpg) and ../app.ico. The output is deterministic,
so a re-run leaves git clean unless the drawing changed.

Everything is drawn here from simple shapes with 4x4 supersampling; the PNGs
and the icon are written by hand (zlib + struct) so that nothing but pixels
goes into them, and the JPEG is encoded by ImageMagick's `convert`.
"""
import os
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 4  # supersampling factor per axis


# ---------------------------------------------------------------- drawing ---

class Canvas:
    """RGBA float canvas; shapes are painted with source-over blending."""

    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [[list(bg) for _ in range(w)] for _ in range(h)]

    def paint(self, inside, colour, alpha=1.0):
        for y in range(self.h):
            self.paint_rows(inside, colour, y, alpha)

    def paint_rows(self, inside, colour, row, alpha=1.0):
        """Paints one row only: gradients change colour row by row."""
        r, g, b = colour
        y = row
        for x in range(self.w):
            hits = 0
            for sy in range(SS):
                for sx in range(SS):
                    if inside(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS):
                        hits += 1
            if not hits:
                continue
            a = alpha * hits / (SS * SS)
            d = self.px[y][x]
            out_a = a + d[3] * (1 - a)
            for i, c in enumerate((r, g, b)):
                d[i] = (c * a + d[i] * d[3] * (1 - a)) / out_a if out_a else 0
            d[3] = out_a

    def rgba8(self):
        return [[tuple(int(round(max(0, min(255, v * (255 if i == 3 else 1)))))
                       for i, v in enumerate(p)) for p in row] for row in self.px]


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment(ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            x0, y0 = points[i]
            x1, y1 = points[(i + 1) % n]
            if (y0 > y) != (y1 > y):
                if x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                    hit = not hit
        return hit
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def hexrgb(text):
    text = text.lstrip('#')
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


# ---------------------------------------------------------------- writers ---

def png_chunk(kind, data):
    return (struct.pack('>I', len(data)) + kind + data +
            struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))


def write_palette_png(path, pixels):
    """Writes RGBA pixels as a palette PNG (colour type 3) with tRNS."""
    h, w = len(pixels), len(pixels[0])
    palette = []
    index = {}
    for row in pixels:
        for p in row:
            key = p if p[3] else (0, 0, 0, 0)
            if key not in index:
                index[key] = len(palette)
                palette.append(key)
    # transparent entries first keeps tRNS short
    palette.sort(key=lambda p: (p[3] == 255, p))
    index = {p: i for i, p in enumerate(palette)}
    if len(palette) > 16:
        raise SystemExit(f'{path}: {len(palette)} colours, expected 16 or fewer')
    depth = 1 if len(palette) <= 2 else 2 if len(palette) <= 4 else 4
    per_byte = 8 // depth
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for x0 in range(0, w, per_byte):
            byte = 0
            for k in range(per_byte):
                byte <<= depth
                if x0 + k < w:
                    p = row[x0 + k]
                    byte |= index[p if p[3] else (0, 0, 0, 0)]
            raw.append(byte)
    trns = bytes(p[3] for p in palette if p[3] < 255)
    data = b'\x89PNG\r\n\x1a\n'
    data += png_chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, depth, 3, 0, 0, 0))
    data += png_chunk(b'PLTE', b''.join(bytes(p[:3]) for p in palette))
    if trns:
        data += png_chunk(b'tRNS', trns)
    data += png_chunk(b'IDAT', zlib.compress(bytes(raw), 9))
    data += png_chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(data)
    return len(data)


def ico_image(pixels):
    """One icon image: BITMAPINFOHEADER, 32-bit bottom-up XOR bitmap, AND mask."""
    h, w = len(pixels), len(pixels[0])
    header = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = bytearray()
    for row in reversed(pixels):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(xor) + bytes(mask)


def write_ico(path, images):
    """Images in the order given; the first is what a reader of entry 0 gets."""
    blobs = [ico_image(p) for p in images]
    data = struct.pack('<HHH', 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for pixels, blob in zip(images, blobs):
        size = len(pixels)
        data += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32,
                            len(blob), offset)
        offset += len(blob)
    data += b''.join(blobs)
    with open(path, 'wb') as f:
        f.write(data)
    return len(data)


# ------------------------------------------------------------ title buttons -

BUTTON = 30
STATES = ('normal', 'hover', 'pressed', 'disabled')


def glyph(kind):
    """The button's mark, centred in the 30x30 square, 1 pixel strokes."""
    if kind == 'min':
        return segment(10, 15.5, 20, 15.5, 1.0)
    if kind == 'max':
        outer = rounded_rect(10, 10, 20, 20, 0.01)
        inner = rounded_rect(11, 11, 19, 19, 0.01)
        return minus(outer, inner)
    return union(segment(10.5, 10.5, 19.5, 19.5, 1.3),
                 segment(19.5, 10.5, 10.5, 19.5, 1.3))


def coverage(shape, w, h, levels=4):
    """Per-pixel coverage of a shape, snapped to a few steps: the palette stays
    small and every colour is an exact mix of the button's own colours."""
    out = []
    for y in range(h):
        row = []
        for x in range(w):
            hits = sum(shape(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS)
                       for sy in range(SS) for sx in range(SS))
            row.append(round(hits / (SS * SS) * (levels - 1)) / (levels - 1))
        out.append(row)
    return out


def title_button(kind, state):
    """Normal and disabled buttons show a faint outlined plate, hover and
    pressed a filled one; close turns red under the mouse."""
    plate_shape = rounded_rect(2, 2, 28, 28, 4)
    ring_shape = minus(plate_shape, rounded_rect(3, 3, 27, 27, 3))
    if kind == 'close':
        fills = {'hover': '#e0443e', 'pressed': '#b8322d'}
        marks = {'normal': '#4a5666', 'hover': '#ffffff', 'pressed': '#ffffff',
                 'disabled': '#b9c1cb'}
    else:
        fills = {'hover': '#dde6f0', 'pressed': '#c3d0de'}
        marks = {'normal': '#4a5666', 'hover': '#1f2a37', 'pressed': '#1f2a37',
                 'disabled': '#b9c1cb'}
    rings = {'normal': ('#8796a8', 0.35), 'disabled': ('#8796a8', 0.18)}
    if state in fills:
        base, base_alpha = hexrgb(fills[state]), coverage(plate_shape, BUTTON, BUTTON)
    else:
        colour, strength = rings[state]
        base = hexrgb(colour)
        base_alpha = [[a * strength for a in row]
                      for row in coverage(ring_shape, BUTTON, BUTTON)]
    mark, mark_alpha = hexrgb(marks[state]), coverage(glyph(kind), BUTTON, BUTTON)
    pixels = []
    for y in range(BUTTON):
        row = []
        for x in range(BUTTON):
            ba, ma = base_alpha[y][x], mark_alpha[y][x]
            a = ma + ba * (1 - ma)
            if a == 0:
                row.append((0, 0, 0, 0))
                continue
            rgb = tuple(int(round((mark[i] * ma + base[i] * ba * (1 - ma)) / a))
                        for i in range(3))
            row.append(rgb + (int(round(a * 255)),))
        pixels.append(row)
    return pixels


# -------------------------------------------------------------- icon --------

def app_icon(size):
    """A blue rounded tile with a white speech bubble and a red notice dot."""
    s = size / 32.0
    c = Canvas(size, size)
    tile = rounded_rect(1 * s, 1 * s, 31 * s, 31 * s, 7 * s)
    top, bottom = hexrgb('#3b8cf5'), hexrgb('#1b5bc4')
    for y in range(size):
        t = y / max(1, size - 1)
        colour = tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3))
        c.paint_rows(tile, colour, y)
    bubble = union(rounded_rect(6 * s, 8 * s, 26 * s, 22 * s, 4 * s),
                   polygon([(10 * s, 20 * s), (16 * s, 20 * s), (9 * s, 27 * s)]))
    c.paint(bubble, (255, 255, 255))
    for cx in (11, 16, 21):
        c.paint(circle(cx * s, 15 * s, 1.6 * s), hexrgb('#2a6fd9'))
    c.paint(circle(26 * s, 6.5 * s, 5.2 * s), (255, 255, 255))
    c.paint(circle(26 * s, 6.5 * s, 4.0 * s), hexrgb('#ef4444'))
    return c.rgba8()


# ----------------------------------------------------------- group icon -----

def group_icon():
    """48x48: two people on a soft blue ground (kept by the group box, never drawn)."""
    size = 48
    c = Canvas(size, size, bg=(0, 0, 0, 1))
    top, bottom = hexrgb('#eaf2fc'), hexrgb('#c9dcf3')
    for y in range(size):
        t = y / (size - 1)
        colour = tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3))
        c.paint_rows(lambda x, yy: True, colour, y)
    back = hexrgb('#7fa6d6')
    front = hexrgb('#2f6fc0')
    c.paint(circle(31, 17, 6.5), back)
    c.paint(rounded_rect(21, 25, 41, 42, 8), back)
    c.paint(circle(19, 19, 7.5), (255, 255, 255))
    c.paint(rounded_rect(6, 27, 32, 46, 9.5), (255, 255, 255))
    c.paint(circle(19, 19, 6.5), front)
    c.paint(rounded_rect(7, 28, 31, 46, 9), front)
    return c.rgba8()


def write_jpeg(path, pixels, target=2053):
    """Baseline JPEG through ImageMagick, quality picked to land near target bytes."""
    h, w = len(pixels), len(pixels[0])
    ppm = b'P6\n%d %d\n255\n' % (w, h) + bytes(v for row in pixels for p in row for v in p[:3])
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, 'in.ppm')
        with open(src, 'wb') as f:
            f.write(ppm)
        best = None
        for quality in range(60, 100):
            out = os.path.join(tmp, f'q{quality}.jpg')
            subprocess.run(['convert', src, '-strip', '-interlace', 'none',
                            '-sampling-factor', '4:2:0', '-quality', str(quality), out],
                           check=True)
            n = os.path.getsize(out)
            if best is None or abs(n - target) < abs(best[0] - target):
                best = (n, out)
        with open(best[1], 'rb') as f:
            data = f.read()
    with open(path, 'wb') as f:
        f.write(data)
    return len(data)


def main():
    for kind in ('min', 'max', 'close'):
        for state in STATES:
            name = f'button_{kind}_{state}.png'
            n = write_palette_png(os.path.join(HERE, name), title_button(kind, state))
            print(f'{name}: {n} bytes')
    n = write_jpeg(os.path.join(HERE, 'group_icon.jpg'), group_icon())
    print(f'group_icon.jpg: {n} bytes')
    n = write_ico(os.path.join(HERE, '..', 'app.ico'),
                  [app_icon(16), app_icon(32), app_icon(48)])
    print(f'app.ico: {n} bytes')


if __name__ == '__main__':
    main()
