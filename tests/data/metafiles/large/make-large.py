#!/usr/bin/python3
# Writes the three metafiles of this folder again: tiny files whose frame
# asks for a picture larger than the render ceiling (see README.md). Each
# record is written field by field, little-endian, as [MS-WMF] and [MS-EMF]
# lay them out.
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def word(v):
    return struct.pack('<H', v & 0xFFFF)


def short(v):
    return struct.pack('<h', v)


def dword(v):
    return struct.pack('<I', v & 0xFFFFFFFF)


def long_(v):
    return struct.pack('<i', v)


# --- placeable WMF, 1 unit per inch ([MS-WMF] 2.3.2.3, 2.3.2.2) ---------
def placeable_wmf():
    key = 0x9AC6CDD7
    box = (0, 0, 1696, 1200)
    head = dword(key) + word(0) + b''.join(short(v) for v in box) + word(1) + dword(0)
    checksum = 0
    for i in range(0, len(head), 2):
        checksum ^= struct.unpack_from('<H', head, i)[0]
    head += word(checksum)
    # META_RECTANGLE (bottom, right, top, left), then META_EOF.
    records = dword(7) + word(0x041B) + short(1) + short(1) + short(0) + short(0)
    records += dword(3) + word(0x0000)
    words = (18 + len(records)) // 2
    header = word(1) + word(9) + word(0x0300) + dword(words) + word(0) + dword(7) + word(0)
    return head + header + records


# --- enhanced metafiles ([MS-EMF] 2.3) ----------------------------------
A4_FRAME = (0, 0, 21000, 29700)       # hundredths of a millimetre
DEVICE_1200 = (9921, 14031)           # A4 in pixels at 1,200 dpi
MILLIMETRES = (210, 297)


def record(kind, body):
    return dword(kind) + dword(8 + len(body)) + body


def rectl(l, t, r, b):
    return long_(l) + long_(t) + long_(r) + long_(b)


def emf(records, bounds):
    eof = record(14, dword(0) + dword(16) + dword(20))
    body = b''.join(records) + eof
    count = len(records) + 2
    header_size = 108
    total = header_size + len(body)
    header = (dword(1) + dword(header_size) + rectl(*bounds) + rectl(*A4_FRAME) + dword(0x464D4520) +
              dword(0x10000) + dword(total) + dword(count) + word(4) + word(0) + dword(0) + dword(0) + dword(0) +
              long_(DEVICE_1200[0]) + long_(DEVICE_1200[1]) + long_(MILLIMETRES[0]) + long_(MILLIMETRES[1]) +
              dword(0) + dword(0) + dword(0) + long_(MILLIMETRES[0] * 1000) + long_(MILLIMETRES[1] * 1000))
    assert len(header) == header_size
    return header + body


def brush(index, colour):
    return record(39, dword(index) + dword(0) + dword(colour) + dword(0))  # EMR_CREATEBRUSHINDIRECT, BS_SOLID


def pen(index, width, colour):
    return record(38, dword(index) + dword(0) + long_(width) + long_(0) + dword(colour))  # EMR_CREATEPEN


def select(index):
    return record(37, dword(index))  # EMR_SELECTOBJECT


def text(x, y, string):
    chars = string.encode('utf-16-le')
    if len(chars) % 4:
        chars += b'\0' * (4 - len(chars) % 4)
    # EMRTEXT at offset 36: reference, count, offString, options, rectangle, offDx
    off_string = 8 + 28 + 40
    emrtext = (long_(x) + long_(y) + dword(len(string)) + dword(off_string) + dword(0) + rectl(0, 0, -1, -1) +
               dword(0))
    body = rectl(0, 0, -1, -1) + dword(1) + struct.pack('<ff', 1.0, 1.0) + emrtext + chars
    return record(84, body)  # EMR_EXTTEXTOUTW, GM_COMPATIBLE


def font(index, height, face):
    name = face.encode('utf-16-le').ljust(64, b'\0')
    logfont = (long_(height) + long_(0) + long_(0) + long_(0) + long_(700) + bytes([0, 0, 0, 0, 0, 0, 0, 0]) +
               name)
    return record(82, dword(index) + logfont)  # EMR_EXTCREATEFONTINDIRECTW (LOGFONTW only)


def polygon16(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    body = rectl(min(xs), min(ys), max(xs), max(ys)) + dword(len(points))
    body += b''.join(short(x) + short(y) for x, y in points)
    if len(body) % 4:
        body += b'\0' * (4 - len(body) % 4)
    return record(86, body)  # EMR_POLYGON16


def stretch_dib(x, y, w, h, side):
    # A side x side 24-bit bottom-up DIB of a colour ramp, stretched.
    stride = (side * 3 + 3) & ~3
    bits = bytearray()
    for row in range(side):
        for col in range(side):
            bits += bytes([col * 255 // (side - 1), row * 255 // (side - 1), 128])
        bits += b'\0' * (stride - side * 3)
    info = (dword(40) + long_(side) + long_(side) + word(1) + word(24) + dword(0) + dword(len(bits)) + long_(0) +
            long_(0) + dword(0) + dword(0))
    fixed = 80
    body = (rectl(x, y, x + w, y + h) + long_(x) + long_(y) + long_(0) + long_(0) + long_(side) + long_(side) +
            dword(fixed) + dword(len(info)) + dword(fixed + len(info)) + dword(len(bits)) + dword(0) +
            dword(0x00CC0020) + long_(w) + long_(h))
    assert 8 + len(body) == fixed
    return record(81, body + info + bytes(bits))  # EMR_STRETCHDIBITS


def a4_drawing():
    w, h = DEVICE_1200
    records = [
        brush(1, 0xE0F0FF), pen(2, 24, 0x000080), select(1), select(2),
        record(43, rectl(600, 600, w - 600, h - 600)),                    # EMR_RECTANGLE
        brush(3, 0x40A040), select(3),
        record(42, rectl(1200, 1200, w - 1200, 6000)),                    # EMR_ELLIPSE
        polygon16([(1200, 7000), (w - 1200, 7000), (w // 2, 12000), (1500, 11000)]),
        record(44, rectl(2000, 12400, w - 2000, 13200) + long_(400) + long_(400)),  # EMR_ROUNDRECT
        font(4, -600, 'Liberation Sans'), select(4),
        text(1400, 6200, 'A4 at 1200 dpi'),
        text(1400, 13300, 'Drawn from a few records'),
        stretch_dib(w // 2 - 1500, 8000, 3000, 3000, 26),
    ]
    return emf(records, (0, 0, w - 1, h - 1))


def emf_plus_only():
    # EMR_COMMENT records that hold only EMF+ records ([MS-EMFPLUS] 2.3):
    # a header, a filled rectangle, the end of file. GDI draws none of it.
    def plus(kind, flags, data):
        return word(kind) + word(flags) + dword(12 + len(data)) + dword(len(data)) + data

    def comment(data):
        payload = dword(0x2B464D45) + data
        return record(70, dword(len(payload)) + payload)

    header = plus(0x4001, 0, dword(0xDBC01002) + dword(0) + dword(1200) + dword(1200))
    fill = plus(0x400A, 0x8000, dword(0xFF2040C0) + dword(1) + struct.pack('<ffff', 600, 600, 8000, 12000))
    end = plus(0x4002, 0, b'')
    return emf([comment(header), comment(fill), comment(end)], (0, 0, -1, -1))


def main():
    files = {
        'placeable-1-unit-per-inch.wmf': placeable_wmf(),
        'a4-1200dpi.emf': a4_drawing(),
        'emf-plus-only-a4-1200dpi.emf': emf_plus_only(),
    }
    for name, data in files.items():
        with open(os.path.join(HERE, name), 'wb') as out:
            out.write(data)


if __name__ == '__main__':
    main()
