#!/bin/sh
# Writes the metafiles of this folder again from the drawings beside them,
# as other programs write them: LibreOffice exports each drawing as an
# enhanced (lo-NAME.emf) and an old-style metafile (lo-NAME.wmf), Inkscape
# as ink-NAME.emf and ink-NAME.wmf (the enhanced ones of the drawing at
# half its size: Inkscape's reference device has 1200 pixels an inch, and
# the decoder draws the frame at the device's size). The files are kept in the repository so
# that the tests need neither program to make them; the enhanced metafiles
# libEMF writes are made at test time by the EmfSampleWriter program.
# Needs libreoffice-draw-nogui and inkscape.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$here"
for drawing in shapes text fills; do
    for kind in emf wmf; do
        soffice -env:UserInstallation="file://$work/profile" --headless --convert-to "$kind" \
            --outdir "$work" "$drawing.svg" >/dev/null
        mv "$work/$drawing.$kind" "lo-$drawing.$kind"
        source="$drawing.svg"
        if [ "$kind" = emf ]; then
            sed 's/width="300" height="200"/width="150" height="100"/' "$drawing.svg" >"$work/$drawing.svg"
            source="$work/$drawing.svg"
        fi
        inkscape --export-type="$kind" --export-filename="ink-$drawing.$kind" "$source" 2>/dev/null
    done
done
