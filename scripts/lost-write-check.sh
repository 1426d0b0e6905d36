#!/bin/sh
# Manual check, as root: -x or -s onto a disk that loses writes at write-back,
# the way a failing disk does. An ext2 file system on a loop device whose
# backing file is cut short past the last block in use, on a tmpfs with no
# room for it to grow back: blocks taken after the cut fail (the loop device
# reports the write as failed) only when the page cache writes them back,
# while the blocks in use stay readable.
#   scripts/lost-write-check.sh PATH/TO/ZAVPdf [pages [x | s]]
# x: prints the exit code and the standard error of `-x -g -1` of a document
# of that many pages (30 unless given) onto that disk, then whether the
# picture of page 1 (written by a first run before the cut) still reads back
# whole once the page cache is dropped. A sound build exits 2 with one line,
# and page 1 reads back whole.
# s: the same for `-s` of that document lying on that disk, twice: once with
# no page text file beside it, and once where runs before the cut left one,
# which the failed run appends to. A sound build exits 2 with one line each
# time; the new text file is gone or reads back whole, and the earlier one
# reads back whole at its earlier length.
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
# An interrupted check still gives back its loop device and mounts.
trap 'exit 130' HUP INT PIPE TERM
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

# A small file system for what runs before the cut, later grown by room for
# every picture, a block and an inode each.
small=$((256 + pages))
blocks=$((small + 256 + pages * 4))
mount -t tmpfs -o size=$((blocks * 4 + 1024))K tmpfs "$work/backing"
dd if=/dev/zero of="$work/disk.img" bs=4K count=$small status=none
# Blocks of a page each, so that the cut and every block lie on page bounds of
# the page cache and of the tmpfs.
mkfs.ext2 -q -F -b 4096 -N $((64 + pages * 4)) "$work/disk.img"
# mkfs punches holes where it zeroes (the inode table): copied block by block,
# the backing file has none, so no write below the cut needs tmpfs room. The
# loop device discards nothing, so it stays so.
dd if="$work/disk.img" of="$work/backing/disk.img" bs=4K status=none
loop=$(losetup -f --show "$work/backing/disk.img")
mount "$loop" "$work/disk"

if [ "$command" = s ]; then
    cp "$work/doc.pdf" "$work/disk/doc.pdf"
    mkdir "$work/disk/earlier"
    cp "$work/doc.pdf" "$work/disk/earlier/doc.pdf"
    # Runs until the earlier text ends so near a block's end that one more
    # run's text needs a new block, which will lie past the cut.
    size=0
    while :; do
        "$program" -s -f "$work/disk/earlier/doc.pdf" -o "$work/first.log" >/dev/null
        added=$(($(stat -c %s "$work/disk/earlier/doc_Content.txt") - size))
        size=$((size + added))
        [ "$added" -gt 0 ] && [ $(((size - 1) % 4096 + 1 + added)) -le 4096 ] || break
    done
    cp "$work/disk/earlier/doc_Content.txt" "$work/earlier.txt"
    # What one run writes, to tell a text file that reads back whole.
    "$program" -s -f "$work/doc.pdf" -o "$work/first.log" >/dev/null
else
    "$program" -x -f "$work/doc.pdf" -z "$work/disk/" -g 1 >/dev/null
    cp "$work/disk/doc_1_1.png" "$work/earlier.png"
fi

# ext2 through the ext4 driver takes blocks out of order (each processor's
# small files come from a window of their own): a cut at the first free block
# can take a block in use, and a free block left below a cut is handed out to
# a write that then succeeds. So the small file system is filled to its last
# block (a big file, then one-block files for what it held back for indirect
# blocks), then grown: every free block lies past the last one in use, where
# the cut goes.
cat /dev/zero >"$work/disk/filler" 2>/dev/null || true
i=0
while printf x >"$work/disk/filler$i" 2>/dev/null; do i=$((i + 1)); done
umount "$work/disk"
truncate -s $((blocks * 4096)) "$work/backing/disk.img"
losetup -c "$loop"
e2fsck -fp "$loop" >/dev/null || true
resize2fs "$loop" >/dev/null 2>&1 || true
mount "$loop" "$work/disk"
free=$(dumpe2fs "$loop" 2>/dev/null | sed -n 's/^  Free blocks: //p')
if [ "$free" != "$small-$((blocks - 1))" ]; then
    echo "free blocks $free do not all lie past block $((small - 1))" >&2
    exit 1
fi
echo "cut past block $((small - 1)); free blocks: $free"

# The cut, and the tmpfs room it frees taken, so that the backing file cannot
# grow back: every block taken from now on fails when it is written back.
truncate -s $((small * 4096)) "$work/backing/disk.img"
dd if=/dev/zero of="$work/backing/filler" bs=4K status=none 2>/dev/null || true

# Runs "$@" with its log to the side, then prints its exit code and its
# standard error.
run() {
    status=0
    "$@" -o "$work/log.txt" >/dev/null 2>"$work/stderr.txt" || status=$?
    echo "exit code: $status"
    echo "standard error ($(wc -l <"$work/stderr.txt") lines):"
    cat "$work/stderr.txt"
}

if [ "$command" = s ]; then
    before=$(stat -c %s "$work/earlier.txt")
    echo "-- no earlier text file:"
    run "$program" -s -f "$work/disk/doc.pdf"
    echo "pages the log calls saved: $(grep -c "^Content of page" "$work/log.txt" || true)"
    echo "-- an earlier text file of $before bytes:"
    run "$program" -s -f "$work/disk/earlier/doc.pdf"
    echo "pages the log calls saved: $(grep -c "^Content of page" "$work/log.txt" || true)"
    sync 2>/dev/null || true
    echo 3 >/proc/sys/vm/drop_caches
    text=$work/disk/doc_Content.txt
    if [ ! -e "$text" ]; then
        echo "text file: gone"
    elif ! cat "$text" >/dev/null 2>&1; then
        echo "text file: DAMAGED (I/O error), $(stat -c %s "$text") bytes"
    elif cmp -s "$text" "$work/doc_Content.txt"; then
        echo "text file: reads back whole, $(stat -c %s "$text") bytes"
    else
        echo "text file: DAMAGED ($(stat -c %s "$text") bytes, not what one run writes)"
    fi
    text=$work/disk/earlier/doc_Content.txt
    if [ ! -e "$text" ]; then
        echo "earlier text file: gone"
    elif cmp -s "$text" "$work/earlier.txt" 2>/dev/null; then
        echo "earlier text file: whole at its earlier length $before"
    else
        size=$(stat -c %s "$text")
        damage="differs from its copy"
        cat "$text" >/dev/null 2>&1 || damage="I/O error"
        echo "earlier text file: $size bytes, $((size - before)) more than before, DAMAGED ($damage)"
    fi
    exit 0
fi

run "$program" -x -f "$work/doc.pdf" -z "$work/disk/" -g -1
echo "log, last lines:"
tail -n 3 "$work/log.txt"
sync 2>/dev/null || true
echo 3 >/proc/sys/vm/drop_caches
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
