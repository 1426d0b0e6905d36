#!/usr/bin/python3
# The slow document of tool_output_slow_fixture.py with a stored JPEG as page
# 1's picture, which -x writes as it stands (.jpg) instead of decoding it:
#   bench/tool_output_slow_raw_fixture.py OUT.pdf [side]
# Page 2 is the same side x side (default 12000) grey noise picture, so a run
# that goes on past a failed page 1 spends seconds there and shows it.
# Prints the page and picture count, as the other fixtures do.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tool_extractpicture_fixture import jpeg_picture  # noqa: E402
from tool_output_slow_fixture import noise_chunks  # noqa: E402


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: tool_output_slow_raw_fixture.py OUT.pdf [side]")
    path = sys.argv[1]
    side = int(sys.argv[2]) if len(sys.argv) > 2 else 12000
    if side < 1:
        sys.exit("side must be at least 1")

    # As in the Flate form: the noise stream's length is an indirect object
    # written after it, since it is known only once compressed.
    noise_header = (b"/Type /XObject /Subtype /Image /Width %d /Height %d /BitsPerComponent 8 "
                    b"/ColorSpace /DeviceGray /Filter /FlateDecode /Length 9 0 R" % (side, side))
    jpeg_header, jpeg_data = jpeg_picture(0, 0)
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
                whole(picture, stream(jpeg_header, jpeg_data))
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
    print("%s: 2 pages, 2 pictures (page 1: stored JPEG; page 2: %d x %d noise)" % (path, side, side))


if __name__ == "__main__":
    main()
