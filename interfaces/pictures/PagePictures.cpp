// The pictures of one page: every image XObject the page reaches (through
// its own or inherited resources, form XObjects, annotations and their
// appearances), each handed back as its stored JPEG or JPEG 2000 bytes or
// decoded into an image-edit object. A picture that fails costs one log
// line; the rest of the page is still returned.
#include "interfaces/ZAVPdfPage.h"

#include <set>
#include <unordered_set>
#include <vector>

#include "foundation/objects/ZAVArrayObjectSp.h"
#include "foundation/objects/ZAVNameValuePairsSp.h"
#include "foundation/text/String.h"
#include "foundation/text/TextException.h"
#include "interfaces/ZAVPdfDocument.h"
#include "interfaces/pictures/PictureEntries.h"
#include "interfaces/pictures/PictureReader.h"
#include "pdf/objects/PDFArray.h"
#include "pdf/objects/PDFDictionary.h"
#include "pdf/document/PDFDocument.h"
#include "pdf/document/PDFLoadScope.h"
#include "pdf/objects/PDFFactories.h"
#include "pdf/PDFLimits.h"
#include "pdf/document/PDFPage.h"
#include "pdf/objects/PDFRef.h"
#include "pdf/document/PDFTransfer.h"
#include "pdf/document/PDFWalkGuard.h"

namespace ZAV {

using namespace ZAVPDF;

namespace {

struct FoundPicture {
    CZAVPtr<IZAVNameValuePairsSp> information;
    CZAVPtr<IZAVObjectSp> picture;
};

// An image dictionary and the indirect object whose stream it heads (none
// for a dictionary written inside another object), held so that they outlive
// the page's load scope if need be.
struct ImageObject {
    boost::shared_ptr<CPDFDictionary> dictionary;
    boost::shared_ptr<CPDFObject> stream;
};

// The object model's search (each indirect object once, an image
// dictionary collected and not searched further), keeping the indirect
// object each dictionary belongs to. The page tree, catalog and information
// objects the document held before the search began are not entered, so the
// walk never climbs up through /Parent; each is known by its own /Type when
// the walk meets it, without a look at the rest of the document.
class CImageSearch {
public:
    explicit CImageSearch(const CPDFDocument& document) : m_document(document) {}

    void Walk(const CPDFObjectPtr& node, const boost::shared_ptr<CPDFObject>& owner)
    {
        if (!node)
            return;
        CPDFWalkGuard guard;
        switch (node->GetType()) {
        case ptObject:
            WalkObject(boost::static_pointer_cast<CPDFObject>(node));
            break;
        case ptRef:
            Walk(static_cast<CPDFRef*>(node.get())->GetReferencedObject(), owner);
            break;
        case ptDictionary:
            WalkDictionary(boost::static_pointer_cast<CPDFDictionary>(node), owner);
            break;
        case ptArray:
            for (const CPDFObjectPtr& element : static_cast<CPDFArray*>(node.get())->GetElements())
                Walk(element, owner);
            break;
        default:
            break;
        }
    }

    const std::vector<ImageObject>& Found() const { return m_found; }

private:
    void WalkObject(const boost::shared_ptr<CPDFObject>& object)
    {
        if (!m_visited.insert(object.get()).second || IsStructure(*object))
            return;
        Walk(object->GetInnerObject(), object);
    }

    void WalkDictionary(const boost::shared_ptr<CPDFDictionary>& dictionary, const boost::shared_ptr<CPDFObject>& owner)
    {
        if (dictionary->EntryTextEquals("/Subtype", "/Image")) {
            const bool heads = owner && owner->GetInnerObject() == dictionary;
            m_found.push_back({dictionary, heads ? owner : boost::shared_ptr<CPDFObject>()});
            return;
        }
        for (const CPDFObjectPtr& value : dictionary->GetValues())
            Walk(value, owner);
    }

    // A /Pages, /Catalog or /Info object that the document's map held
    // before this search read anything.
    bool IsStructure(const CPDFObject& object) const
    {
        const CPDFObjectPtr& inner = object.GetInnerObject();
        if (!inner || inner->GetType() != ptDictionary)
            return false;
        const auto* dictionary = static_cast<const CPDFDictionary*>(inner.get());
        const bool structureType = dictionary->EntryTextEquals("/Type", "/Pages") ||
                                   dictionary->EntryTextEquals("/Type", "/Catalog") ||
                                   dictionary->EntryTextEquals("/Type", "/Info");
        return structureType && !m_document.WasLoadedInScope(&object) &&
               m_document.FindObject(object.GetObjectKey()).get() == &object;
    }

    const CPDFDocument& m_document;
    std::unordered_set<const CPDFObjectBase*> m_visited;
    std::vector<ImageObject> m_found;
};

// A value that stands for a missing entry: none at all, or null.
bool IsAbsent(const CPDFObjectPtr& value)
{
    const CPDFObjectPtr direct = DirectValue(value);
    return !direct || direct->GetType() == ptNull;
}

// The /Resources a page without its own takes from the nearest ancestor in
// the page tree that has them (ISO 32000-1, 7.7.3.4); none when the page has
// its own. The search never enters the page tree itself, so these are
// searched in its place.
CPDFObjectPtr InheritedResources(const CPDFObject& pageObject)
{
    CPDFDictionary* node = GetPDFDictionary(pageObject.GetInnerObject(), false);
    if (!node || !IsAbsent(OptionalEntry(*node, "/Resources")))
        return CPDFObjectPtr();
    std::set<const CPDFDictionary*> visited{node};
    for (int depth = 0; depth < kPDFMaxPageTreeDepth; ++depth) {
        node = GetPDFDictionary(ResolvePDFReference(OptionalEntry(*node, "/Parent")), false);
        if (!node || !visited.insert(node).second)
            return CPDFObjectPtr();
        const CPDFObjectPtr resources = OptionalEntry(*node, "/Resources");
        if (!IsAbsent(resources))
            return resources;
    }
    return CPDFObjectPtr();
}

const boost::shared_ptr<CPDFObject>& StreamOf(const ImageObject& image)
{
    if (!image.stream)
        ThrowTextException("Image dictionary without stream!");
    return image.stream;
}

CZAVPtr<IZAVObjectSp> StoredBytes(const ImageObject& image)
{
    CZAVPtr<IZAVArrayByteSp> bytes = CreateArrayByteSp(StreamOf(image)->GetStreamData());
    return bytes->GetObjectSp();
}

FoundPicture ReadPicture(CPdfPictureReader& reader, const ImageObject& image, const std::string& name, int rawJpeg)
{
    FoundPicture found;
    found.information = CreateNameValuePairsSp();
    found.information->SetValue("Name", name);
    if (rawJpeg) {
        const CPictureFilterList filters = ReadFilters(*image.dictionary);
        const bool jpeg = HasOnlyDctFilter(filters);
        if (jpeg || HasOnlyJpxFilter(filters)) {
            found.information->SetValue("Type", jpeg ? "JPEG" : "JPEG2000");
            found.information->SetValue("Extension", jpeg ? "jpg" : "jp2");
            found.picture = StoredBytes(image);
            return found;
        }
    }
    found.picture = reader.ReadImageXObject(image.dictionary, StreamOf(image))->GetObjectSp();
    return found;
}

void LogFailure(CZAVPdfDocument& document, const std::string& name, int index, const char* failure)
{
    String line;
    line.Format("Error reading PDF Image %s %d! %s", name.c_str(), index, failure);
    document.GetLogFile().LogWrite(line.GetText(), true);
    document.NotePictureFailure(line.ToStdString());
}

// The pictures of the images found that can be read; one that cannot is
// logged and passed over.
std::vector<FoundPicture> ReadPictures(CZAVPdfDocument& owner, const std::vector<ImageObject>& images, int rawJpeg)
{
    CPdfPictureReader reader(owner);
    std::vector<FoundPicture> pictures;
    for (size_t i = 0; i < images.size(); ++i) {
        std::string name;
        try {
            // Inside the try: a name that cannot be read loses this picture
            // only, not the rest of the page.
            name = images[i].dictionary->GetEntryAsText("/Name", true);
            pictures.push_back(ReadPicture(reader, images[i], name, rawJpeg));
        } catch (const CTextException& e) {
            // The system failing (a read of the document's own stream store)
            // is no fault of this picture: it ends the caller's job.
            if (e.IsSystemFailure())
                throw;
            LogFailure(owner, name, static_cast<int>(i), e.GetText());
        }
    }
    return pictures;
}

}  // namespace

CZAVPtr<IZAVArrayObjectSp> CZAVPdfPage::GetPictures(int rawJpeg) const
{
    CZAVPtr<IZAVArrayObjectSp> result = CreateArrayObjectSp();
    if (!m_page || !m_document)
        return result;
    // The page object itself is read before the scope opens: it belongs to
    // the document's list of pages, which may name it many times.
    const boost::shared_ptr<CPDFObject> pageObject = m_page->GetPageObject();
    if (!pageObject)
        return result;
    // Whatever the search and the readers read for this page is given back
    // when the scope closes; the found images hold their objects themselves.
    CPDFLoadScope scope(m_document);
    CImageSearch search(*m_document);
    // Inherited resources first, where a page's own usually stand: before
    // its contents and annotations.
    search.Walk(InheritedResources(*pageObject), nullptr);
    search.Walk(pageObject, nullptr);
    const std::vector<FoundPicture> pictures = ReadPictures(*m_owner, search.Found(), rawJpeg);
    result->SetSize(static_cast<int32_t>(pictures.size() * 2));
    for (size_t i = 0; i < pictures.size(); ++i) {
        result->SetAt(static_cast<int32_t>(2 * i), pictures[i].information->GetObjectSp().Get());
        result->SetAt(static_cast<int32_t>(2 * i + 1), pictures[i].picture.Get());
    }
    TransferObjectsMap().Clear();
    return result;
}

}  // namespace ZAV
