#!/usr/bin/python3
# Writes a PDF of many small pages for timing and stressing -x, without
# building the C++ bench (which makes only one-picture pages):
#   bench/tool_extractpicture_fixture.py OUT.pdf [pages [kinds]]
# kinds is a comma list naming each page's pictures in order: "jpeg" (a small
# DCTDecode picture, which -x keeps byte for byte as .jpg) or "flate" (a small
# Flate picture, which -x decodes and writes as .png). Defaults: 300 pages,
# "jpeg,flate". The one-picture document of the sync bench is
#   bench/tool_extractpicture_fixture.py DOC.pdf 3000 flate
# Every page's pixels differ from every other page's, so that a picture
# written under the wrong name, or one half-written, cannot pass a byte
# comparison with a complete run by luck.
# Prints the page and picture count, which the other scripts compare against.
import io
import sys
import zlib

from PIL import Image

# Small: the cost per picture (opening, writing, placing files) is what these
# documents measure, not decoding.
SIDE = 32


def jpeg_picture(seed, page):
    # A gradient shifted by the seed: smooth enough that JPEG keeps it small,
    # different enough per page that no two files are equal.
    image = Image.new("RGB", (SIDE, SIDE))
    image.putdata([((x * 8 + seed * 5) % 256, (y * 8 + seed * 11) % 256, (x * y + seed * 3) % 256)
                   for y in range(SIDE) for x in range(SIDE)])
    out = io.BytesIO()
    image.save(out, "JPEG", quality=90)
    data = out.getvalue()
    header = (b"/Type /XObject /Subtype /Image /Width %d /Height %d /BitsPerComponent 8 "
              b"/ColorSpace /DeviceRGB /Filter /DCTDecode" % (SIDE, SIDE))
    return header, data


def flate_picture(seed, page):
    # Grey on even pages, RGB on odd ones: both decoded-to-PNG paths get used.
    if page % 2 == 0:
        samples = bytes((i * 7 + seed * 13) % 256 for i in range(SIDE * SIDE))
        space = b"/DeviceGray"
    else:
        samples = bytes((i * 5 + seed * 17) % 256 for i in range(SIDE * SIDE * 3))
        space = b"/DeviceRGB"
    header = (b"/Type /XObject /Subtype /Image /Width %d /Height %d /BitsPerComponent 8 "
              b"/ColorSpace %s /Filter /FlateDecode" % (SIDE, SIDE, space))
    return header, zlib.compress(samples)


MAKERS = {"jpeg": jpeg_picture, "flate": flate_picture}


def stream(header, data):
    return b"<< " + header + b" /Length %d >>\nstream\n" % len(data) + data + b"\nendstream"


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: tool_extractpicture_fixture.py OUT.pdf [pages [jpeg,flate]]")
    path = sys.argv[1]
    pages = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    kinds = (sys.argv[3] if len(sys.argv) > 3 else "jpeg,flate").split(",")
    for kind in kinds:
        if kind not in MAKERS:
            sys.exit("unknown picture kind %r (jpeg or flate)" % kind)

    # Object 1 the catalog, 2 the page tree (written once the kids are known).
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", None]
    kids = []
    for page in range(pages):
        names = []
        for index, kind in enumerate(kinds):
            # The seed mixes page and slot so that two slots of one kind on a
            # page still differ.
            header, data = MAKERS[kind](page * len(kinds) + index, page)
            objects.append(stream(header, data))
            names.append((b"/Im%d" % (index + 1), len(objects)))
        # Each picture painted side by side, so a viewer shows them all.
        content = b" ".join(b"q 72 0 0 72 %d 600 cm %s Do Q" % (72 + 90 * i, name)
                            for i, (name, _) in enumerate(names))
        objects.append(stream(b"", content))
        content_number = len(objects)
        xobjects = b" ".join(b"%s %d 0 R" % (name, number) for name, number in names)
        objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                       b"/Resources << /XObject << " + xobjects + b" >> >> /Contents %d 0 R >>" % content_number)
        kids.append(b"%d 0 R" % len(objects))
    objects[1] = b"<< /Type /Pages /Kids [" + b" ".join(kids) + b"] /Count %d >>" % pages

    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    with open(path, "wb") as f:
        f.write(out)
    print("%s: %d pages, %d pictures" % (path, pages, pages * len(kinds)))


if __name__ == "__main__":
    main()
