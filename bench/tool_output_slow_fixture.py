#!/usr/bin/python3
# Writes a 2-page PDF whose second picture takes -x seconds to decode and
# save, for timing when the first page's picture reaches the disk and how a
# stop signal that comes during a long picture is met:
#   bench/tool_output_slow_fixture.py OUT.pdf [side [first]]
# Page 1 holds a 32 x 32 Flate RGB picture (quick; first "flate", the
# default) or a small stored JPEG, which -x writes as it stands (first
# "jpeg"), page 2 a side x side
# (default 12000) grey Flate picture of random bytes: noise, so that neither
# the Flate data nor the PNG -x writes of it can be small or quick.
# Writing the file itself stays quick (os.urandom, zlib level 1), and it is
# written piece by piece, so the noise is held only once.
# Prints the page and picture count, as the other fixture does.
import os
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tool_extractpicture_fixture import jpeg_picture  # noqa: E402

SMALL = 32
# Bytes of noise drawn and compressed at a time.
CHUNK = 1 << 22


def small_picture():
    # A gradient: any picture would do, it only has to be quick.
    samples = bytes((x * 8 + y * 3 + c * 40) % 256 for y in range(SMALL) for x in range(SMALL) for c in range(3))
    header = (b"/Type /XObject /Subtype /Image /Width %d /Height %d /BitsPerComponent 8 "
              b"/ColorSpace /DeviceRGB /Filter /FlateDecode" % (SMALL, SMALL))
    return header, zlib.compress(samples)


def noise_chunks(side):
    # Flate data of side * side random grey samples, compressed as drawn.
    coder = zlib.compressobj(1)
    left = side * side
    while left > 0:
        size = min(CHUNK, left)
        left -= size
        yield coder.compress(os.urandom(size))
    yield coder.flush()


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: tool_output_slow_fixture.py OUT.pdf [side [flate | jpeg]]")
    path = sys.argv[1]
    side = int(sys.argv[2]) if len(sys.argv) > 2 else 12000
    first = sys.argv[3] if len(sys.argv) > 3 else "flate"
    if side < 1:
        sys.exit("side must be at least 1")
    if first not in ("flate", "jpeg"):
        sys.exit("the first picture is flate or jpeg")

    # The stream's length is known only once it is compressed: it is given
    # as an indirect object written after the stream.
    noise_header = (b"/Type /XObject /Subtype /Image /Width %d /Height %d /BitsPerComponent 8 "
                    b"/ColorSpace /DeviceGray /Filter /FlateDecode /Length 9 0 R" % (side, side))
    small_header, small_data = small_picture() if first == "flate" else jpeg_picture(0, 0)
    content = b"q 72 0 0 72 72 600 cm /Im1 Do Q"
    offsets = {}
    with open(path, "wb") as out:

        def begin(number):
            offsets[number] = out.tell()
            out.write(b"%d 0 obj\n" % number)

        def whole(number, body):
            begin(number)
            out.write(body + b"\nendobj\n")

        def stream(header, data):
            return b"<< " + header + b" /Length %d >>\nstream\n" % len(data) + data + b"\nendstream"

        out.write(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
        whole(1, b"<< /Type /Catalog /Pages 2 0 R >>")
        whole(2, b"<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>")
        for page, first, picture in ((3, 4, 5), (6, 7, 8)):
            whole(page, b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                        b"/Resources << /XObject << /Im1 %d 0 R >> >> /Contents %d 0 R >>" % (picture, first))
            whole(first, stream(b"", content))
            if picture == 5:
                whole(picture, stream(small_header, small_data))
        # The noise last, then its length.
        begin(8)
        out.write(b"<< " + noise_header + b" >>\nstream\n")
        length = 0
        for piece in noise_chunks(side):
            out.write(piece)
            length += len(piece)
        out.write(b"\nendstream\nendobj\n")
        whole(9, b"%d" % length)

        xref = out.tell()
        out.write(b"xref\n0 10\n0000000000 65535 f \n")
        for number in range(1, 10):
            out.write(b"%010d 00000 n \n" % offsets[number])
        out.write(b"trailer\n<< /Size 10 /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % xref)
    print("%s: 2 pages, 2 pictures (page 2: %d x %d noise)" % (path, side, side))


if __name__ == "__main__":
    main()
