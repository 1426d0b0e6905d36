/*
 * Decides which filters may stand before a picture's last filter, and runs one such step. Flate
 * qualifies only with a predictor of 0 or 1; the two ASCII decoders always qualify. DecodeFilters
 * checks the whole list with IsChainFilter before any step runs DecodeChainFilter, so an
 * unsupported name should not reach the throw at the end.
 */
#include "interfaces/pictures/PictureFilterChain.h"

#include "foundation/text/TextException.h"
#include "interfaces/pictures/PictureAsciiDecode.h"
#include "interfaces/pictures/PictureFilters.h"
#include "interfaces/pictures/PictureInflate.h"
#include "pdf/objects/PDFName.h"

namespace ZAV {

using namespace ZAVPDF;

namespace {

bool IsAsciiHexFilter(const CPDFName& filter)
{
    return IsFilterNamed(filter, "/ASCIIHexDecode");
}

bool IsAscii85Filter(const CPDFName& filter)
{
    return IsFilterNamed(filter, "/ASCII85Decode");
}

}  // namespace

bool IsChainFilter(const CPDFName& filter, const CPictureDecodeParms& parms)
{
    // A predictor of 2 or more needs the picture's row layout, so such Flate data may only be the
    // last filter.
    if (IsFlateFilter(filter))
        return parms.predictor <= 1;
    return IsAsciiHexFilter(filter) || IsAscii85Filter(filter);
}

CPDFByteArray DecodeChainFilter(const CPDFName& filter, const CPDFByteArray& data, uint64_t limit)
{
    // A negative size from GetSize counts as empty, so the casts below never receive it.
    const size_t size = data.GetSize() > 0 ? static_cast<size_t>(data.GetSize()) : 0;
    if (size == 0)
        return CPDFByteArray();
    if (IsFlateFilter(filter))
        return InflateAtMost(data.GetData(), size, limit);
    if (IsAsciiHexFilter(filter))
        return DecodeAsciiHex(data.GetData(), size, limit);
    if (IsAscii85Filter(filter))
        return DecodeAscii85(data.GetData(), size, limit);
    ThrowTextException("Unsupported filter chain!");
}

}  // namespace ZAV
