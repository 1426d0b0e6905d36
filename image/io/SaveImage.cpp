// Saving through a built-in encoder or a plug-in. A file is written beside
// its target and renamed over it only once the encoder succeeded and its
// bytes are on disk, so a failure never leaves a half-written file or
// harms an older one.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <string>

#include "foundation/datasource/DataSource.h"
#include "foundation/text/TextException.h"
#include "foundation/text/TextUtils.h"
#include "formats/codec/CodecErrorText.h"
#include "formats/codec/PicCodecFactory.h"
#include "image/io/SaveFailureText.h"
#include "image/io/SinkRun.h"
#include "image/object/ZAVImg.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileOutput.h"
#include "platform/win/Timers.h"

namespace ZAV {

namespace {

constexpr int kFormatGif = 15;
// The formats a built-in encoder writes.
constexpr int kSavableFormats[] = {3, 17, 4, 5, 18, 11, 6, 7, 1, 10, 12, 13, 14, 15, 16, 93, 94};
// The formats whose encoder writes many pictures into one file.
constexpr int kMultipageFormats[] = {5, 18, 11, 15, 17};

bool Holds(const int* begin, const int* end, int format)
{
    for (const int* it = begin; it != end; ++it)
        if (*it == format)
            return true;
    return false;
}

[[noreturn]] void ThrowText(const std::string& text)
{
    ThrowTextException(text.c_str());
}

// A new file beside the target, put in place by Commit; otherwise it leaves
// no file (unnamed until then where the file system allows). It gets the
// mode of any new file (0666 less the umask), not mkstemp's 0600, because
// it becomes the saved file itself. Through an output, it is handed to the
// output once written, and a descriptor the process lacks is made free by
// the output.
class CTemporaryBeside {
public:
    CTemporaryBeside(const std::string& target, CFileOutput* output)
        : m_target(target), m_output(output), m_file(new CNewFileBeside)
    {
        m_creationFailure =
            output ? output->CreateFile(*m_file, target, kNewFileMode) : m_file->Create(target, kNewFileMode);
    }
    CTemporaryBeside(const CTemporaryBeside&) = delete;
    CTemporaryBeside& operator=(const CTemporaryBeside&) = delete;

    // The name a writer that opens the file itself (a plug-in) writes to.
    const char* Path() const { return m_file->OpenName().c_str(); }
    bool Valid() const { return m_file->Descriptor() >= 0; }
    // The errno of making the file, when it could not be made.
    int CreationFailure() const { return m_creationFailure; }
    // The file to a data source, which writes through the file's own
    // descriptor: a picture costs the process one descriptor. 0, or the
    // errno.
    int OpenFor(CDataSource& target)
    {
        return target.OpenDescriptorForWriting(m_file->Descriptor(), Path()) ? 0 : EBADF;
    }
    // Puts the file in place once its bytes are on disk (a write the disk
    // lost shows at the sync, not at the writer's close); through an
    // output, hands it over with failureText, which its failure on the way
    // to disk reads with. Throws the failure with failureText.
    void Commit(const std::string& failureText)
    {
        const int failure =
            m_output ? m_output->Place(std::move(m_file), m_target, failureText) : m_file->PlaceOnDisk(m_target);
        if (failure)
            ThrowWithReason(failureText, failure);
    }

private:
    std::string m_target;
    CFileOutput* m_output;
    std::unique_ptr<CNewFileBeside> m_file;
    int m_creationFailure = 0;
};

// A plug-in's save that failed: its text behind the lead, of the kind the
// plug-in gave it where the failure struck (a full disk under the plug-in
// stays a full disk).
[[noreturn]] void ThrowPluginFailure(const char* lead, const CImportExportDlls& plugins)
{
    const std::string text = lead + OnOneLine(plugins.m_lastError.GetText());
    ThrowTextException(text.c_str(), plugins.m_lastFailureKind);
}

// Encodes into the file and closes it; any lost byte fails the save.
template <class Encode>
void WriteFileChecked(CDataSource& target, const std::string& failureText, Encode encode)
{
    try {
        encode();
    } catch (const CTextException& e) {
        ThrowWithReason(e.GetText(), target.GetWriteFailure());
    }
    if (!target.Close())
        ThrowWithReason(failureText, target.GetWriteFailure());
}

// The multipage encoder of the format, chosen before anything is opened
// so that a refusal makes no file, with each image fitted to the format.
std::unique_ptr<CPicEncoder> MultipageEncoder(CZAVImg** images, int count, int format, bool prepare)
{
    if (format == 0 || format == 255)
        ThrowTextException("Invalid Imageformat!");
    std::unique_ptr<CPicEncoder> encoder =
        Holds(std::begin(kMultipageFormats), std::end(kMultipageFormats), format) ? MakePicEncoder(format) : nullptr;
    if (!encoder)
        ThrowTextException("Error saving multipage image. Invalid ImageFormat! (TIF, PDF, DCX supported)");
    for (int i = 0; prepare && i < count; ++i)
        images[i]->CheckSaveOptions(format);
    return encoder;
}

uint32_t EncodeMultipage(CZAVImg& image, CPicEncoder& encoder, CZAVImg** images, int count, CDataSource& target,
                         int flag)
{
    uint32_t bytes = 0;
    CSinkRun run(image.GetNotification());
    if (!encoder.SaveMultiPicture(&image, images, count, &target, flag, &bytes))
        ThrowTextException("Error saving multipage image. Invalid ImageFormat! (TIF, PDF, DCX supported)");
    return bytes;
}

}  // namespace

void CZAVImg::SaveByFormat(CDataSource& target, int format, int64_t& bytesWritten)
{
    const bool builtIn =
        Holds(std::begin(kSavableFormats), std::end(kSavableFormats), format) && (format != kFormatGif || m_gifEnabled);
    std::unique_ptr<CPicEncoder> encoder = builtIn ? MakePicEncoder(format) : nullptr;
    if (!encoder)
        ThrowTextException("Error saving image. Invalid ImageFormat!");
    uint32_t bytes = 0;
    encoder->SavePicture(this, &target, &bytes);
    bytesWritten = bytes;
}

void CZAVImg::EncodeBuiltIn(CDataSource& target, int format, int64_t& bytesWritten, const char* otherFailure)
{
    // A message an earlier load left behind says nothing about this save.
    GetCodecErrorText()[0] = 0;
    try {
        SaveByFormat(target, format, bytesWritten);
    } catch (const CTextException& e) {
        // A full disk under the encoder stays a full disk with the codec's words.
        ThrowTextExceptionLike(e, (std::string(e.GetText()) + "; " + GetCodecErrorText()).c_str());
    } catch (...) {
        ThrowText(std::string(otherFailure) + "; " + GetCodecErrorText());
    }
}

const CFileFormatProvider* CZAVImg::PrepareSave(int format)
{
    if (m_prepareBeforeSave)
        CheckSaveOptions(format);
    m_saveMilliseconds = 0;
    if (format == 0 || format == 255)
        ThrowTextException("Invalid Imageformat!");
    const CFileFormatProvider* provider = m_providers.GetProvider(static_cast<zavImgFormat>(format), false);
    if (!provider || provider->GetId() == 0 ||
        (!IsPluginMode(provider->GetSaveMode()) && provider->GetSaveMode() != zavpmBuiltIn))
        ThrowTextException("Error saving the image! No format provider found.");
    return provider;
}

void CZAVImg::SaveToFile(const char* path, int format, int64_t* bytesWritten, CFileOutput* output)
{
    const uint32_t start = GetTickCount();
    const CFileFormatProvider* provider = PrepareSave(format);
    CTemporaryBeside temporary(path, output);
    const std::string failureText = SaveToFileFailureText(path);
    if (!temporary.Valid())
        ThrowWithReason(failureText, temporary.CreationFailure());
    int64_t bytes = 0;
    if (IsPluginMode(provider->GetSaveMode())) {
        uint32_t pluginBytes = 0;
        if (!m_dlls.SaveImageToFile(this, temporary.Path(), provider->GetSavePlugin(), &pluginBytes))
            ThrowPluginFailure("Error saving to file!; ", m_dlls);
        bytes = pluginBytes;
    } else {
        CSinkRun run(GetNotification());
        CDataSource target(GetNotification());
        if (const int failure = temporary.OpenFor(target))
            ThrowWithReason(failureText, failure);
        WriteFileChecked(target, failureText, [&] { EncodeBuiltIn(target, format, bytes, "Error saving to file!"); });
    }
    temporary.Commit(failureText);
    if (bytesWritten)
        *bytesWritten = bytes;
    m_saveMilliseconds = static_cast<int>(GetTickCount() - start);
}

void CZAVImg::SaveToMemory(void* block, int64_t size, int format, int64_t* bytesWritten)
{
    const uint32_t start = GetTickCount();
    const CFileFormatProvider* provider = PrepareSave(format);
    int64_t bytes = 0;
    if (IsPluginMode(provider->GetSaveMode())) {
        // Plug-ins take a 32-bit size; a larger block offers them that much.
        const uint32_t offered = static_cast<uint32_t>(std::min<int64_t>(std::max<int64_t>(size, 0), UINT32_MAX));
        uint32_t pluginBytes = 0;
        if (!block || !m_dlls.SaveImageToMem(this, block, offered, provider->GetSavePlugin(), &pluginBytes))
            ThrowPluginFailure("Error saving to memory!; ", m_dlls);
        bytes = pluginBytes;
    } else {
        CSinkRun run(GetNotification());
        CDataSource target(GetNotification());
        // The block takes at most its size: a picture that needs more fails.
        if (!block || size < 0 || !target.OpenMemoryForWriting(block, static_cast<size_t>(size)))
            ThrowTextException("Error saving to memory!");
        EncodeBuiltIn(target, format, bytes, "Error saving to Memory!");
    }
    if (bytesWritten)
        *bytesWritten = bytes;
    m_saveMilliseconds = static_cast<int>(GetTickCount() - start);
}

void CZAVImg::SaveMultipageToFile(const char* path, CZAVImg** images, int count, int format, int flag,
                                  int64_t* bytesWritten)
{
    const uint32_t start = GetTickCount();
    std::unique_ptr<CPicEncoder> encoder = MultipageEncoder(images, count, format, m_prepareBeforeSave != 0);
    CTemporaryBeside temporary(path, nullptr);
    CDataSource target(GetNotification());
    const std::string failureText = std::string("Error saving multipage image to file '") + path + "'";
    if (!temporary.Valid())
        ThrowWithReason(failureText, temporary.CreationFailure());
    if (const int failure = temporary.OpenFor(target))
        ThrowWithReason(failureText, failure);
    uint32_t bytes = 0;
    WriteFileChecked(target, failureText,
                     [&] { bytes = EncodeMultipage(*this, *encoder, images, count, target, flag); });
    temporary.Commit(failureText);
    if (bytesWritten)
        *bytesWritten = bytes;
    m_saveMilliseconds = static_cast<int>(GetTickCount() - start);
}

void CZAVImg::SaveMultipageToMem(CZAVImg** images, int count, void* block, int64_t size, int format, int flag,
                                 int64_t* bytesWritten)
{
    const uint32_t start = GetTickCount();
    std::unique_ptr<CPicEncoder> encoder = MultipageEncoder(images, count, format, m_prepareBeforeSave != 0);
    CDataSource target(GetNotification());
    // The block takes at most its size: pages that need more fail.
    if (!block || size < 0 || !target.OpenMemoryForWriting(block, static_cast<size_t>(size)))
        ThrowTextException("Error saving multipage image to memory!");
    const uint32_t bytes = EncodeMultipage(*this, *encoder, images, count, target, flag);
    if (bytesWritten)
        *bytesWritten = bytes;
    m_saveMilliseconds = static_cast<int>(GetTickCount() - start);
}

}  // namespace ZAV
