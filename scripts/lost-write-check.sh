#!/bin/sh
# Manual check, as root: -x onto a disk that loses writes at write-back, the
# way a failing disk does. An ext2 file system on a loop device whose backing
# file is cut short after the first picture was written, on a tmpfs with no
# room for it to grow back: blocks taken after the cut fail (the loop device
# reports the write as failed) only when the page cache writes them back,
# while the blocks in use stay readable.
#   scripts/lost-write-check.sh PATH/TO/ZAVPdf [pages [x | s]]
# Prints the exit code and the standard error of `-x -g -1` of a document of
# that many pages (30 unless given) onto that disk (or, with s, of `-s` of
# the document lying there, whose page texts go beside it), then whether the picture of page 1 (written by a
# first run before the cut) still reads back whole once the page cache is
# dropped. A sound build exits 2 with one line, and page 1 reads back whole.
set -eu
program=$(realpath "$1")
pages=${2:-30}
command=${3:-x}
work=$(mktemp -d /tmp/zav_lost_write.XXXXXX)
loop=""
cleanup() {
    umount "$work/disk" 2>/dev/null || true
    [ -n "$loop" ] && losetup -d "$loop" 2>/dev/null || true
    umount "$work/backing" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/backing" "$work/disk"

# The pages, each with one 32 x 32 grey Flate picture of its own.
/usr/bin/python3 - "$work/doc.pdf" "$pages" <<'PY'
import sys, zlib
pages = int(sys.argv[2])
objects = ["<< /Type /Catalog /Pages 2 0 R >>", None]
kids = []
for page in range(pages):
    samples = bytes((i * 7 + page * 13) % 256 for i in range(32 * 32))
    data = zlib.compress(samples)
    image = len(objects) + 1
    objects.append(b"<< /Type /XObject /Subtype /Image /Width 32 /Height 32 /BitsPerComponent 8 "
                   b"/ColorSpace /DeviceGray /Filter /FlateDecode /Length %d >>\nstream\n" % len(data) + data +
                   b"\nendstream")
    content = b"q 72 0 0 72 72 600 cm /Im1 Do Q"
    objects.append(b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream")
    objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << /Im1 %d 0 R >> >> "
                   "/Contents %d 0 R >>" % (image, image + 1))
    kids.append("%d 0 R" % (image + 2))
objects[1] = "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join(kids), pages)
out = bytearray(b"%PDF-1.4\n")
offsets = []
for number, body in enumerate(objects, 1):
    offsets.append(len(out))
    out += b"%d 0 obj\n" % number + (body.encode() if isinstance(body, str) else body) + b"\nendobj\n"
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
out += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
open(sys.argv[1], "wb").write(out)
PY

# Room for every picture, a block and an inode each.
blocks=$((512 + pages * 4))
mount -t tmpfs -o size=$((blocks * 4 + 1024))K tmpfs "$work/backing"
dd if=/dev/zero of="$work/backing/disk.img" bs=4K count=$blocks status=none
# 4 KiB blocks: on a disk this small every new file's first block is sought
# from the start, so blocks are taken in order. No discard: the backing file
# keeps every block it was given.
mkfs.ext2 -q -F -b 4096 -E nodiscard "$work/backing/disk.img"
loop=$(losetup -f --show "$work/backing/disk.img")
mount "$loop" "$work/disk"

"$program" -x -f "$work/doc.pdf" -z "$work/disk/" -g 1 >/dev/null
cp "$work/disk/doc_1_1.png" "$work/earlier.png"
cp "$work/doc.pdf" "$work/disk/doc.pdf"
sync

# The backing file is cut after the last block in use and the tmpfs room
# that frees is taken, so that it cannot grow back: every block taken from
# now on fails when it is written back.
first_free=$(dumpe2fs "$loop" 2>/dev/null | sed -n 's/^  Free blocks: \([0-9]*\).*/\1/p' | head -1)
truncate -s $((first_free * 4096)) "$work/backing/disk.img"
dd if=/dev/zero of="$work/backing/filler" bs=4K status=none 2>/dev/null || true

status=0
if [ "$command" = s ]; then
    "$program" -s -f "$work/disk/doc.pdf" -o "$work/log.txt" >/dev/null 2>"$work/stderr.txt" || status=$?
else
    "$program" -x -f "$work/doc.pdf" -z "$work/disk/" -g -1 -o "$work/log.txt" >/dev/null 2>"$work/stderr.txt" ||
        status=$?
fi
echo "exit code: $status"
echo "standard error ($(wc -l <"$work/stderr.txt") lines):"
cat "$work/stderr.txt"
echo "log, last lines:"
tail -n 3 "$work/log.txt"
sync 2>/dev/null || true
echo 3 >/proc/sys/vm/drop_caches
if [ "$command" = s ]; then
    echo "pages the log calls saved: $(grep -c "^Content of page" "$work/log.txt" || true)"
    if cat "$work/disk/doc_Content.txt" >/dev/null 2>&1; then
        echo "page text file after the page cache was dropped: reads back"
    else
        echo "page text file after the page cache was dropped: DAMAGED or missing"
    fi
    exit 0
fi
echo "picture names placed: $(ls "$work/disk" | grep -c '\.png$')"
readable=0
for picture in "$work"/disk/*.png; do
    cat "$picture" >/dev/null 2>&1 && readable=$((readable + 1))
done
echo "pictures that read back after the page cache was dropped: $readable"
if cmp -s "$work/disk/doc_1_1.png" "$work/earlier.png" 2>/dev/null; then
    echo "page 1 picture after the page cache was dropped: whole"
else
    echo "page 1 picture after the page cache was dropped: DAMAGED"
fi
