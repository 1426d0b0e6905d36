// CWMFDecoder: enhanced metafiles, old-style metafiles and placeable
// old-style metafiles (format 93), played by the platform's metafile layer
// into a 24-bit image at the frame's size. Old-style records are first
// converted to their enhanced forms. The layer draws the lines, shapes,
// paths, text, bitmaps, clipping and mapping of both formats; a record it
// cannot play (or an old-style one without an enhanced form) is passed
// over and the rest of the picture drawn. Only a damaged metafile is
// refused: "Damaged metafile record N at offset M!" for an enhanced one
// ("... of the carried enhanced metafile!" for the enhanced original an
// old-style one carries, when its own records are damaged too), "Can't set
// WMF bits!" or "Inalid WMF file!" for old-style data.
#pragma once

#include "formats/codec/PicDecoder.h"

namespace ZAV {

class CWMFDecoder : public CPicDecoder {
protected:
    int DoLoadPicture(IDataSource* source, int* depth) override;
    int DoGetFileInfo(IDataSource* source, FilterImageInfo* info) override;
};

}  // namespace ZAV
