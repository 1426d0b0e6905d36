// The filters that turn stream data into plain bytes: the steps in front of
// a picture's own filter, and the whole list of a /JBIG2Globals stream.
#pragma once

#include <cstdint>

#include "interfaces/pictures/PictureDecodeParms.h"
#include "pdf/objects/PDFObject.h"

namespace ZAVPDF {
class CPDFName;
}

namespace ZAV {

// Flate without a predictor, ASCIIHex and ASCII85 (names compared ignoring
// case): each gives the bytes the next filter takes.
bool IsChainFilter(const ZAVPDF::CPDFName& filter, const CPictureDecodeParms& parms);

// The first bytes (at most limit) a chain filter makes of data; texts of
// the decoders for corrupt data ("Invalid Flate data! %s", "Invalid
// ASCIIHex data!", "Invalid ASCII85 data!").
ZAVPDF::CPDFByteArray DecodeChainFilter(const ZAVPDF::CPDFName& filter, const ZAVPDF::CPDFByteArray& data,
                                        uint64_t limit);

}  // namespace ZAV
