"""Compares a metafile picture with LibreOffice's render of the same file.

LibreOffice places the drawing on a page, so both pictures are cropped to
their ink (pixels with a channel more than 60 levels below white), ours is
scaled to the size of LibreOffice's crop, and each side's ink is looked for
within a distance of the other's. Used by the metafile tests and by
scripts/metafile-collection-report.py.

    metafile_ink.py OURS.png LIBREOFFICE.png [DISTANCE] [SIDE-BY-SIDE.png]

prints one JSON object: the crops, the aspect ratio of the scale (1 when
both axes scale alike) and the shares of each side's ink near the other's.
"""
import json
import sys

import numpy as np
from PIL import Image
from scipy import ndimage


def load_rgb(path):
    image = Image.open(path)
    image.load()
    if image.mode in ("RGBA", "LA", "P"):
        image = image.convert("RGBA")
        white = Image.new("RGBA", image.size, (255, 255, 255, 255))
        image = Image.alpha_composite(white, image)
    return image.convert("RGB")


def ink_of(image):
    return np.asarray(image).min(axis=2) < 195


def ink_box(mask):
    ys, xs = np.nonzero(mask)
    if len(xs) == 0:
        return None
    return [int(xs.min()), int(ys.min()), int(xs.max()) + 1, int(ys.max()) + 1]


def share_near(a, b, distance):
    """The share of a's ink that has b's ink within the distance (a square)."""
    if not a.any():
        return 1.0
    near = ndimage.binary_dilation(b, structure=np.ones((2 * distance + 1, 2 * distance + 1), bool))
    return float((a & near).sum()) / float(a.sum())


def compare(ours_path, theirs_path, distance=3, side_by_side=None):
    ours = load_rgb(ours_path)
    theirs = load_rgb(theirs_path)
    ours_box = ink_box(ink_of(ours))
    theirs_box = ink_box(ink_of(theirs))
    result = {"ours_size": list(ours.size), "ours_box": ours_box, "theirs_box": theirs_box}
    if ours_box is None or theirs_box is None:
        empty = ours_box is None and theirs_box is None
        result.update(aspect=1.0, ours_near=1.0 if empty else 0.0, theirs_near=1.0 if empty else 0.0)
        return result
    ours_crop = ours.crop(ours_box)
    theirs_crop = theirs.crop(theirs_box)
    sx = ours_crop.width / theirs_crop.width
    sy = ours_crop.height / theirs_crop.height
    scaled = ours_crop.resize(theirs_crop.size, Image.BOX)
    a, b = ink_of(scaled), ink_of(theirs_crop)
    result.update(aspect=sx / sy, ours_near=share_near(a, b, distance), theirs_near=share_near(b, a, distance))
    if side_by_side:
        out = Image.new("RGB", (theirs_crop.width * 2 + 10, theirs_crop.height), (128, 128, 128))
        out.paste(scaled, (0, 0))
        out.paste(theirs_crop, (theirs_crop.width + 10, 0))
        out.save(side_by_side)
    return result


if __name__ == "__main__":
    distance = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    print(json.dumps(compare(sys.argv[1], sys.argv[2], distance, sys.argv[4] if len(sys.argv) > 4 else None)))
