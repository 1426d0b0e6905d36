#include "tool/PictureCommandSteps.h"

#include "tool/ItemLoop.h"
#include "tool/LibraryObjects.h"
#include "tool/NewPdfFile.h"
#include "tool/OutputNames.h"

namespace ZAV {

namespace {

// Lets the image object find the format from the file.
constexpr int kAnyFormat = 255;
// The JPEG 2000 settings the commands give every picture: the integers
// 1, layers, 99 and six zeros, the rate, no bit rate and no target size.
constexpr int kJpeg2000First = 1;
constexpr int kJpeg2000Third = 99;

}  // namespace

void SelectPictureCoding(IZAVImageEditSp* picture, int jpeg2000Quality, int jpeg2000Layers)
{
    IZAVImageEditFileFormatSettingsCpp* settings = picture->GetFileFormatSettings();
    settings->SelectPdfImageCoding();
    settings->SetJpeg2000Settings(kJpeg2000First, jpeg2000Layers, kJpeg2000Third, 0, 0, 0, 0, 0, 0, jpeg2000Quality,
                                  0.0, 0);
}

CPictureCommand StartPictureCommand(const std::string& pdfName, const std::string& inputName,
                                    const CPictureInputs& pictures, CLogFile& log)
{
    if (!pictures.failure.empty())
        ThrowTextException(pictures.failure.c_str());
    CPictureCommand command;
    command.files = pictures.files;
    // Without a document name the output is named after the input, so it
    // lands inside the folder or beside the file instead of as ".pdf" in
    // the current folder.
    command.requestedName = OutputPdfName(String(pdfName.empty() ? inputName : pdfName));
    command.outputName = MakeUniqueFileName(command.requestedName);
    command.binder = CreateImageEdit();
    command.document = CreatePdfDocument(log);
    return command;
}

int ForEachPicture(const std::vector<String>& files, CLogFile& log,
                   const std::function<bool(const String& file, int index)>& step)
{
    int done = 0;
    CItemLoop pictures(log, CItemLoop::EndingText::ItemLine);
    for (size_t i = 0; i < files.size(); ++i) {
        pictures.Run(
            [&] {
                if (step(files[i], static_cast<int>(i)))
                    ++done;
            },
            [&](const char* failure) {
                String line;
                line.Format("Can't process imagefile '%s'! %s", files[i].GetText(), failure);
                return line;
            });
    }
    return done;
}

bool LoadPicture(IZAVImageEditSp* picture, const String& file, CLogFile& log)
{
    String line;
    line.Format("\tLoading '%s' ...", file.GetText());
    log.LogWrite(line.GetText(), false);
    picture->LoadFromFile(file.ToStdString(), kAnyFormat);
    log.LogWrite("ok.", true);
    return picture->HasImage() != 0;
}

void SavePictureDocument(const CPictureCommand& command, int pictureCount, CLogFile& log)
{
    // Nothing saved is a failed command; the entry logs the text.
    if (pictureCount == 0)
        ThrowTextException("No content to save ");
    SaveNewPdf(command.document.Get(), command.requestedName, command.outputName, log);
}

}  // namespace ZAV
