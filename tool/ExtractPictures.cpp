// The extractpicture command: every picture of one page, or of all pages,
// written to files named after the document, the page and the picture's
// place on it. Stored JPEG and JPEG 2000 data is written byte for byte,
// every other picture saved as PNG. Each file appears whole or not at all.
#include <sys/stat.h>

#include <string>

#include "foundation/objects/ZAVCastSp.h"
#include "foundation/text/TextException.h"
#include "formats/registry/ImgFormat.h"
#include "interfaces/ZAVPdfDocument.h"
#include "interfaces/ZAVPdfPage.h"
#include "tool/Commands.h"
#include "tool/DocumentLog.h"
#include "tool/ExtractPage.h"
#include "tool/ExtractPictures.h"
#include "tool/CommandOutput.h"
#include "tool/ItemLoop.h"
#include "tool/LibraryObjects.h"
#include "tool/OutputNames.h"
#include "interfaces/imageedit/ZAVImageEditInterfaces.h"
#include "platform/files/FileOutput.h"

namespace ZAV {

namespace {

constexpr mode_t kPictureFileMode = 0666;

void SaveDecodedPicture(IZAVObjectSp* picture, const String& fileName, int number, int pageNumber, CLogFile& log,
                        CFileOutput& files)
{
    String line;
    line.Format("Save picture %d of page %d to '%s' ... ", number, pageNumber, fileName.GetText());
    log.LogWrite(line.GetText(), false);
    // The image object writes beside the name, and the output puts the
    // file in place once it is on disk.
    QueryInterfaceSp<IZAVImageEditSp>(picture)->SaveToFile(fileName.ToStdString(), zavifPNG, files);
    log.LogWrite("Ok.", true);
}

void SaveRawPicture(IZAVArrayByteSp* bytes, const String& fileName, int number, int pageNumber, CLogFile& log,
                    CFileOutput& files)
{
    String line;
    line.Format("Save rawpicture %d of page %d to '%s' ... ", number, pageNumber, fileName.GetText());
    log.LogWrite(line.GetText(), false);
    CZAVPtr<IZAVObjectSp> object = bytes->GetObjectSp();
    const auto* data = static_cast<const CArraySimple<unsigned char, 1>*>(object->GetImplementation());
    const size_t size = data->GetSize() > 0 ? static_cast<size_t>(data->GetSize()) : 0;
    line.Format("Error writing file '%s'!", fileName.GetText());
    if (const int failure =
            ReplaceFileThrough(&files, fileName.ToStdString(), data->GetData(), size, kPictureFileMode, line.GetText()))
        ThrowWithReason(line.GetText(), failure);
    log.LogWrite("Ok.", true);
}

// The document object a page object was made by: it counts the pictures
// that its pages could not read.
CZAVPdfDocument& OwnerOf(IZAVPdfPageSp* page)
{
    CZAVPtr<IZAVObjectSp> view = page->GetObjectSp();
    return *static_cast<CZAVPdfPage*>(view->GetImplementation())->GetOwner();
}

// The failure of a page whose pictures failed and gave no file.
String PageFailure(int pageNumber, const char* text)
{
    String line;
    line.Format("Can't extract pictures of page %d! %s", pageNumber, text);
    return line;
}

}  // namespace

PagePicturesOutcome ExtractPagePictures(IZAVPdfPageSp* page, const std::string& outputName, const String& baseName,
                                        int pageNumber, CLogFile& log, CFileOutput& files)
{
    if (outputName.empty())
        ThrowTextException("No outputfile available!");
    // Else every picture would fail with a text that does not say why.
    CheckOutputFolder(String(outputName));
    const String folder = GetPathDirectory(String(outputName));
    CZAVPtr<IZAVCastSp> cast = CreateCastSp();
    CZAVPdfDocument& owner = OwnerOf(page);
    owner.ClearPictureFailures();
    CZAVPtr<IZAVArrayObjectSp> pictures = page->GetPictures(1);
    PagePicturesOutcome outcome;
    outcome.pictureFailure = owner.GetFirstPictureFailure();
    String line;
    if (pictures->GetSize() == 0) {
        line.Format("No supported pictures found on page %d!", pageNumber);
        log.LogWrite(line.GetText(), true);
        return outcome;
    }
    int& written = outcome.written;
    for (int k = 1; k <= pictures->GetSize() / 2; ++k) {
        CZAVPtr<IZAVObjectSp> information = pictures->GetAt(2 * k - 2);
        CZAVPtr<IZAVObjectSp> picture = pictures->GetAt(2 * k - 1);
        // The list lets go of each picture as it is taken, so that one
        // written picture leaves memory before the next is written.
        pictures->SetAt(2 * k - 1, nullptr);
        CZAVPtr<IZAVNameValuePairsSp> values = cast->ToNameValuePairsSp(information.Get());
        String fileName;
        if (cast->IsImageEditSp(picture.Get())) {
            fileName.Format("%s%s_%d_%d.png", folder.GetText(), baseName.GetText(), pageNumber, k);
            SaveDecodedPicture(picture.Get(), fileName, k, pageNumber, log, files);
            ++written;
        } else if (cast->IsArrayByteSp(picture.Get())) {
            fileName.Format("%s%s_%d_%d.%s", folder.GetText(), baseName.GetText(), pageNumber, k,
                            values->GetValue("Extension").c_str());
            SaveRawPicture(cast->ToArrayByteSp(picture.Get()).Get(), fileName, k, pageNumber, log, files);
            ++written;
        }
    }
    return outcome;
}

namespace {

// A page that fails is logged and the next one follows; when pages or
// pictures failed and not one picture was written (an output folder that
// is missing or cannot be written, pictures that cannot be decoded), the
// command fails with the first failure's text. Pages without pictures are
// no failure. A full disk ends the command at once.
void ExtractAllPages(IZAVPdfDocumentSp* document, const std::string& outputName, const String& baseName, CLogFile& log,
                     CFileOutput& files)
{
    const int count = document->GetPageCount();
    int written = 0;
    // A page whose pictures could not be read is no failed page, but its
    // first picture's line stands for it when nothing was written at all.
    String firstPictureFailure;
    // A failure that ends the command tells the page it struck on; the
    // pictures written so far are kept.
    CItemLoop pages(log, CItemLoop::EndingText::ItemLine);
    for (int i = 0; i < count; ++i) {
        pages.Run(
            [&] {
                CZAVPtr<IZAVPdfPageSp> page = document->GetPage(i);
                const PagePicturesOutcome outcome =
                    ExtractPagePictures(page.Get(), outputName, baseName, i + 1, log, files);
                written += outcome.written;
                if (firstPictureFailure.GetLength() == 0 && pages.FirstFailure().GetLength() == 0 &&
                    !outcome.pictureFailure.empty())
                    firstPictureFailure = PageFailure(i + 1, outcome.pictureFailure.c_str());
            },
            [&](const char* failure) { return PageFailure(i + 1, failure); });
    }
    const String& firstFailure = firstPictureFailure.GetLength() > 0 ? firstPictureFailure : pages.FirstFailure();
    if (written == 0 && firstFailure.GetLength() > 0)
        ThrowTextException(firstFailure.GetText());
}

void ExtractOnePage(IZAVPdfDocumentSp* document, int page, const std::string& outputName, const String& baseName,
                    CLogFile& log, CFileOutput& files)
{
    CItemLoop::RunSole(
        [&] {
            CheckPage(document, page);
            CZAVPtr<IZAVPdfPageSp> pageObject = document->GetPage(page - 1);
            const PagePicturesOutcome outcome =
                ExtractPagePictures(pageObject.Get(), outputName, baseName, page, log, files);
            // Pictures that all failed leave nothing written: a failure, as
            // for all pages, with the first picture's line.
            if (outcome.written == 0 && !outcome.pictureFailure.empty())
                ThrowTextException(outcome.pictureFailure.c_str());
        },
        [&](const char* failure) { return PageFailure(page, failure); });
}

}  // namespace

void ExtractPictures(const std::string& pdfName, int page, const std::string& outputName, CLogFile& log)
{
    // The document logs what it finds in the pages' pictures, under the
    // log's name: its lines go through the output too.
    CCommandOutput output(log);
    output.Run([&] {
        String line;
        log.LogWriteEmptyLine();
        if (page == -1)
            line.Format("Extracting all pictures of all pages from '%s' to '%s'", pdfName.c_str(), outputName.c_str());
        else
            line.Format("Extracting all pictures of Page %d from '%s' to '%s'", page, pdfName.c_str(),
                        outputName.c_str());
        log.LogWrite(line.GetText(), true);
        log.LogWriteEmptyLine();

        const String baseName = GetPathFileName(String(pdfName), true);
        // Not used further: making it binds both plug-ins, so a missing one
        // ends the command before anything is written.
        CZAVPtr<IZAVImageEditSp> imageEdit = CreateImageEdit();
        CZAVPtr<IZAVPdfDocumentSp> document = CreatePdfDocument(log);
        LoadLogged(document.Get(), pdfName, log);
        LogDocumentSummary(document.Get(), log);
        if (page < 0)
            ExtractAllPages(document.Get(), outputName, baseName, log, output.Files());
        else
            ExtractOnePage(document.Get(), page, outputName, baseName, log, output.Files());
    });
}

}  // namespace ZAV
