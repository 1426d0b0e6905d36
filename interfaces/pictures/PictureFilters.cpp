#include "interfaces/pictures/PictureFilters.h"

#include "foundation/text/TextException.h"
#include "interfaces/pictures/PictureEntries.h"
#include "interfaces/pictures/PictureLimits.h"
#include "pdf/objects/PDFArray.h"
#include "pdf/objects/PDFDictionary.h"
#include "pdf/objects/PDFName.h"
#include "platform/CrtShims.h"

namespace ZAV {

using namespace ZAVPDF;

namespace {

bool HasOnlyFilter(const CPictureFilterList& filters, const char* name)
{
    return filters.size() == 1 && filters[0]->GetName() == name;
}

}  // namespace

CPictureFilterList ReadFilters(const CPDFDictionary& dictionary)
{
    CPictureFilterList filters;
    const CPDFObjectPtr value = DirectValue(OptionalEntry(dictionary, "/Filter"));
    if (!value)
        return filters;
    if (value->GetType() == ptName) {
        filters.push_back(boost::static_pointer_cast<CPDFName>(value));
        return filters;
    }
    if (value->GetType() != ptArray)
        ThrowTextException("Unsupported filter PDF object type!");
    const std::vector<CPDFObjectPtr>& elements = static_cast<const CPDFArray*>(value.get())->GetElements();
    // Counted before any reference is followed.
    if (elements.size() > kMaxPictureFilters)
        ThrowTextException("Too many filters!");
    for (const CPDFObjectPtr& element : elements) {
        // Writers name a filter through a reference too; one step is
        // followed, so a reference that leads to another is no name here.
        // An element passed over would hand the coded bytes on as pixels.
        const CPDFObjectPtr name = DirectValue(element);
        if (!name || name->GetType() != ptName)
            ThrowTextException("Unsupported filter PDF object type!");
        filters.push_back(boost::static_pointer_cast<CPDFName>(name));
    }
    return filters;
}

bool HasOnlyDctFilter(const CPictureFilterList& filters)
{
    return HasOnlyFilter(filters, "/DCTDecode");
}

bool HasOnlyJpxFilter(const CPictureFilterList& filters)
{
    return HasOnlyFilter(filters, "/JPXDecode");
}

bool IsFilterNamed(const CPDFName& filter, const char* name)
{
    return _stricmp(filter.GetName().c_str(), name) == 0;
}

bool IsFlateFilter(const CPDFName& filter)
{
    return IsFilterNamed(filter, "/FlateDecode") || IsFilterNamed(filter, "/Flate");
}

}  // namespace ZAV
