// Loading: format detection, then a built-in decoder or a plug-in. A
// failed load leaves the image empty, and the sink's end follows every
// begin.
#include <cctype>
#include <cstdint>
#include <string>

#include "foundation/datasource/DataSource.h"
#include "foundation/text/TextException.h"
#include "formats/codec/CodecErrorText.h"
#include "formats/codec/PicCodecFactory.h"
#include "image/io/SinkRun.h"
#include "image/object/ZAVImg.h"
#include "platform/win/Timers.h"

namespace ZAV {

namespace {

// Both 0 and 255 ask for format detection.
constexpr int kFormatDetect = 0;
constexpr int kFormatDetectAlt = 255;
constexpr int kFormatGif = 15;

// The order the built-in decoders are asked about data; JBIG is never
// found by content.
constexpr int kContentDetectionOrder[] = {3, 4, 15, 1, 5, 6, 8, 9, 10, 12, 13, 14, 7, 16, 17, 92, 93};
// The formats a built-in decoder loads.
constexpr int kLoadableFormats[] = {3, 17, 4, 5, 18, 6, 7, 1, 8, 9, 10, 12, 13, 14, 15, 16, 92, 93, 94};

bool IsDetectRequest(int format)
{
    return format == kFormatDetect || format == kFormatDetectAlt;
}

std::string ExtensionOf(const char* path)
{
    const std::string name(path ? path : "");
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.find_last_of('.');
    // A dot before the last slash belongs to a folder, so "dir.v2/file" gives an empty extension,
    // while "a/b.jpg" gives "JPG".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string extension = name.substr(dot + 1);
    // The registry matches extensions exactly, in capitals.
    for (char& c : extension)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extension;
}

// Plug-ins take a 32-bit size.
bool FitsPluginSize(int64_t size)
{
    // A negative size, or one above 4294967295, returns false. Detection then skips the plug-ins,
    // and a plug-in load fails.
    return size >= 0 && static_cast<uint64_t>(size) <= UINT32_MAX;
}

[[noreturn]] void ThrowText(const std::string& text)
{
    ThrowTextException(text.c_str());
}

// A plug-in's load that failed, of the kind the plug-in gave its failure.
[[noreturn]] void ThrowPluginFailure(const CImportExportDlls& plugins)
{
    // The plug-in's own text follows a fixed prefix, and its failure kind is passed on.
    const std::string text = std::string("Error loading the file!; ") + plugins.m_lastError.GetText();
    ThrowTextException(text.c_str(), plugins.m_lastFailureKind);
}

}  // namespace

bool CZAVImg::HasBuiltInDecoder(int format) const
{
    // With GIF disabled, GIF is hidden from both content detection and LoadByFormat.
    if (format == kFormatGif && !m_gifEnabled)
        return false;
    for (int loadable : kLoadableFormats)
        if (loadable == format)
            return true;
    return false;
}

int CZAVImg::DetectFormatByContent(CDataSource& source)
{
    for (int format : kContentDetectionOrder) {
        // The order counts: the first decoder that claims the data wins.
        if (!HasBuiltInDecoder(format))
            continue;
        std::unique_ptr<CPicDecoder> decoder = MakePicDecoder(format);
        if (!decoder)
            continue;
        // The source is rewound before each probe, so every decoder reads from the start.
        source.Seek(0, 0);
        if (decoder->IsFileFormat(this, &source) != 0)
            return format;
    }
    // 0 means no decoder claimed the data, and both callers throw on it.
    return 0;
}

int CZAVImg::GetFileFormatFromFile(const char* path)
{
    int format = 0;
    // In extension mode, only the extension decides, and the file content is never read.
    if (m_detectByExtension == 1)
        format = m_providers.GetProviderByExtension(ExtensionOf(path).c_str(), false)->GetId();
    else if (!m_dlls.DetectFormatFromFile(path, &format)) {
        CDataSource source;
        if (!source.OpenMapped(path))
            ThrowText(std::string("Error opening file '") + path + "'");
        format = DetectFormatByContent(source);
    }
    if (format == 0)
        ThrowTextException("Error detecting FileFormat!");
    return format;
}

int CZAVImg::GetFileFormatFromMem(const void* data, int64_t size)
{
    int format = 0;
    // A size that does not fit 32 bits goes straight to the built-in probes.
    if (!FitsPluginSize(size) || !m_dlls.DetectFormatFromMem(this, data, static_cast<uint32_t>(size), &format)) {
        CDataSource source;
        // A negative size is rejected before the cast to size_t.
        if (size < 0 || !source.OpenMemory(data, static_cast<size_t>(size)))
            ThrowTextException("Error assigning memory!");
        format = DetectFormatByContent(source);
    }
    if (format == 0)
        ThrowTextException("Error detecting FileFormat!");
    return format;
}

void CZAVImg::LoadByFormat(CDataSource& source, int format)
{
    // The decoder writes into the image's own information.
    SetImageInfo(&m_ownImageInfo);
    std::unique_ptr<CPicDecoder> decoder = HasBuiltInDecoder(format) ? MakePicDecoder(format) : nullptr;
    if (!decoder)
        ThrowTextException("Error loading image. Invalid ImageFormat!");
    // The decoder loads the frame chosen by m_pageIndex.
    decoder->SetFrameIndex(m_pageIndex);
    decoder->LoadPicture(this, &source, 0);
}

void CZAVImg::DecodeBuiltIn(CDataSource& source, int format)
{
    try {
        LoadByFormat(source, format);
    } catch (const CTextException& e) {
        // The image is emptied and the decoder's text is rethrown, so a failed decode leaves no
        // partial picture.
        const CTextException copy(e);
        Clear();
        throw copy;
    } catch (...) {
        // Any other exception becomes a CTextException carrying the codec's error text.
        Clear();
        ThrowText(std::string("Error loading the file! ") + GetCodecErrorText());
    }
}

void CZAVImg::LoadFromFile(const char* path, int format, int64_t offset)
{
    // The image and its information are reset before detection, so a failure at any later step
    // leaves the image empty.
    Clear();
    SetImageInfo(nullptr);
    m_ownImageInfo.RemoveAll();
    m_psdLayerFacts.clear();
    m_ownImageInfo.SetString("FILENAME", path);
    m_loadMilliseconds = 0;
    const uint32_t start = GetTickCount();
    if (IsDetectRequest(format))
        format = GetFileFormatFromFile(path);
    const CFileFormatProvider* provider = m_providers.GetProvider(static_cast<zavImgFormat>(format), false);
    if (!provider || provider->GetId() == 0)
        ThrowTextException("Error loading the file! No format provider found.");
    if (IsPluginMode(provider->GetLoadMode())) {
        // Fast thumbnails, once enabled, need both the width and the height to be nonzero.
        if (m_fastThumb[0] && (m_fastThumb[1] == 0 || m_fastThumb[2] == 0))
            ThrowTextException("To enable FastThumbLoading set the properties FastThumbWidth and FastThumbHeight!");
        m_dlls.SetFastThumbValues(m_fastThumb[0], m_fastThumb[1], m_fastThumb[2]);
        CSinkRun run(GetNotification());
        if (!m_dlls.LoadImageFromFile(this, path, provider->GetLoadPlugin()))
            ThrowPluginFailure(m_dlls);
    } else if (provider->GetLoadMode() == zavpmBuiltIn) {
        CSinkRun run(GetNotification());
        CDataSource source(GetNotification());
        if (!source.OpenMapped(path))
            ThrowText(std::string("Error opening file '") + path + "'");
        // The offset applies only to built-in decoding; the plug-in path gets only the path.
        if (offset != 0)
            source.Seek(offset, 0);
        DecodeBuiltIn(source, format);
    } else
        ThrowTextException("Error loading the file! No format provider found.");
    // The unsigned difference survives the tick counter wrapping: a start of 4294967000 and an end
    // of 200 give 496.
    m_loadMilliseconds = static_cast<int>(GetTickCount() - start);
    // Set only after a successful file load.
    m_lastLoadedFile = path;
}

void CZAVImg::LoadFromMemory(const void* data, int64_t size, int format)
{
    Clear();
    SetImageInfo(nullptr);
    m_ownImageInfo.RemoveAll();
    m_psdLayerFacts.clear();
    m_loadMilliseconds = 0;
    const uint32_t start = GetTickCount();
    if (IsDetectRequest(format))
        format = GetFileFormatFromMem(data, size);
    const CFileFormatProvider* provider = m_providers.GetProvider(static_cast<zavImgFormat>(format), false);
    if (!provider || provider->GetId() == 0)
        ThrowTextException("Error loading the file! No format provider found.");
    if (IsPluginMode(provider->GetLoadMode())) {
        CSinkRun run(GetNotification());
        if (!FitsPluginSize(size) ||
            !m_dlls.LoadImageFromMem(this, data, static_cast<uint32_t>(size), provider->GetLoadPlugin()))
            ThrowPluginFailure(m_dlls);
    } else if (provider->GetLoadMode() == zavpmBuiltIn) {
        CSinkRun run(GetNotification());
        CDataSource source(GetNotification());
        if (size < 0 || !source.OpenMemory(data, static_cast<size_t>(size)))
            ThrowTextException("Error assigning memory!");
        DecodeBuiltIn(source, format);
    } else
        ThrowTextException("Error loading the file! No format provider found.");
    m_loadMilliseconds = static_cast<int>(GetTickCount() - start);
}

int CZAVImg::GetPageCount(CDataSource& source, int format)
{
    // Only these formats ask a decoder for a frame count; every other format gives 0. This check
    // does not consult HasBuiltInDecoder.
    const bool multiFrame = format == 5 || format == 18 || format == 10 || format == 17 || format == kFormatGif;
    std::unique_ptr<CPicDecoder> decoder = multiFrame ? MakePicDecoder(format) : nullptr;
    return decoder ? decoder->GetFrameCount(this, &source) : 0;
}

int CZAVImg::AddImportExportDll(const char* path)
{
    int id = 0;
    // On success, BindDll stores the new plug-in's id in id.
    if (!m_dlls.BindDll(path, &id))
        ThrowTextException(m_dlls.GetLastError().GetText());
    return id;
}

}  // namespace ZAV
