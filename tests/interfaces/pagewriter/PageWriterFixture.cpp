/*
 * Wraps a newly created document object and reads its pages back out of the PDF model. Page and
 * resource lookups go from the page dictionary to an indirect reference, and then through Target
 * to the object with that number in the same document. Writer and Document both reach the model
 * through m_state, which is taken from the object's implementation when the fixture is built.
 * SaveChecked is the only step that writes a file and runs an outside checker on it.
 */
#include "PageWriterFixture.h"

#include "foundation/coding/ZlibCoding.h"
#include "pdf/objects/PDFArray.h"
#include "pdf/objects/PDFDictionary.h"
#include "pdf/objects/PDFFactories.h"
#include "pdf/objects/PDFObject.h"
#include "pdf/document/PDFPage.h"
#include "pdf/objects/PDFRef.h"

#include <gtest/gtest.h>

namespace ZAVTest {

using namespace ZAVPDF;

namespace {

boost::shared_ptr<CPDFObject> Target(CPDFDocument& document, const CPDFObjectPtr& reference)
{
    // Looks up the referenced object by its number in the same document.
    return document.FindObjectByNumber(reference->GetObjectNumber(), &document);
}

}  // namespace

PageWriterFixture::PageWriterFixture() : m_object(ZAV::CreatePdfDocumentSp())
{
    // The cast takes the implementation to be a CZAVPdfDocument; the accessors in the header
    // dereference this pointer on every call.
    m_state = static_cast<ZAV::CZAVPdfDocument*>(m_object->GetObjectSp()->GetImplementation());
}

size_t PageWriterFixture::ObjectCount()
{
    return Document().GetObjectKeys().size();
}

std::string PageWriterFixture::PageText(int page)
{
    return Document().GetPage(page)->GetPageObject()->ToPDFString();
}

std::string PageWriterFixture::Content(int page)
{
    CPDFDictionary* dictionary = GetPDFDictionary(Document().GetPage(page)->GetPageObject(), true);
    // Only the first entry of /Contents is read, so when content is split over several streams
    // only the first one is returned.
    boost::shared_ptr<CPDFObject> stream = Target(Document(), dictionary->GetArray("/Contents", false)->Get(0));
    const CPDFByteArray& data = stream->GetStreamData();
    // Any /Filter entry leads to zlib inflation, whatever filter it names.
    if (GetPDFDictionary(stream, true)->HasKey("/Filter")) {
        const std::vector<uint8_t> inflated = ZAV::ZlibDecompress(data.GetData(), data.GetSize());
        return std::string(inflated.begin(), inflated.end());
    }
    return std::string(reinterpret_cast<const char*>(data.GetData()), data.GetSize());
}

std::string PageWriterFixture::Resource(int page, const std::string& group, const std::string& name)
{
    return ResourceObject(page, group, name)->ToPDFString();
}

boost::shared_ptr<CPDFObject> PageWriterFixture::ResourceObject(int page, const std::string& group,
                                                                const std::string& name)
{
    // Goes from the page dictionary to /Resources, then to the named group such as /XObject, and
    // resolves the entry's reference, such as /Im0, to its object.
    CPDFDictionary* dictionary = GetPDFDictionary(Document().GetPage(page)->GetPageObject(), true);
    CPDFDictionary* resources = dictionary->GetDictionary("/Resources", false);
    CPDFDictionary* entries = resources->GetDictionary(group, false);
    return Target(Document(), entries->Get(name));
}

std::string PageWriterFixture::SaveChecked(const TempDir& folder, const std::string& name)
{
    const std::string path = folder.File(name);
    m_object->Save(path);
    // Both checks are EXPECTs. A missing qpdf or a failed check marks the test failed, but the
    // path is still returned and the test goes on.
    EXPECT_TRUE(HaveTool("qpdf"));
    const RunResult check = Run("qpdf --check " + ShellQuote(path));
    EXPECT_EQ(check.exitCode, 0) << check.output;
    return path;
}

}  // namespace ZAVTest
