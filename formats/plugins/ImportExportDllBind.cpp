// Binding a plug-in: loading its library, finding its functions by name,
// registering its formats, and the calls that hand it the image's settings.
#include "formats/plugins/ImportExportDll.h"

#include "formats/registry/FileFormatProviders.h"
#include "foundation/text/TextException.h"
#include "image/object/ZAVImg.h"
#include "platform/LastError.h"
#include "platform/Loader.h"

namespace ZAV {

namespace {

// Casts a found address to the slot's own function-pointer type; a null address leaves the slot
// null.
template <class F>
void Assign(F*& slot, FARPROC proc)
{
    slot = reinterpret_cast<F*>(proc);
}

// The functions an option flag makes required, in the order they are checked.
struct FlaggedExport {
    int flag;
    const char* name;
    const char* sentence;
};

// The table order decides which missing function is reported when several flags lack theirs.
const FlaggedExport kFlaggedExports[] = {
    {kFilterJpegSettings, "JPEGSettings", "Option flag JPEGSETTINGS is set but function is not provided!"},
    {kFilterJpeg2000Settings, "JPEG2000Settings", "Option flag JPEG2000SETTINGS is set but function is not provided!"},
    {kFilterJpeg2000Settings2, "JPEG2000Settings2",
     "Option flag JPEG2000SETTINGS2 is set but function is not provided!"},
    {kFilterJbig2Settings, "JBIG2Settings", "Option flag JBIG2SETTINGS is set but function is not provided!"},
    {kFilterExrSettings, "EXRSettings", "Option flag EXRSETTINGS is set but function is not provided!"},
    {kFilterMagickFormats, "MagickSettings", "Option flag MAGICKSETTINGS is set but function is not provided!"},
};

// A plug-in fills the whole buffer at will: its last byte is forced to end
// the text before it is read.
String TextOfBuffer(char (&buffer)[kFilterTextBufferSize])
{
    // Forces an end to the text even when the plug-in wrote every byte without one.
    buffer[kFilterTextBufferSize - 1] = 0;
    return String(buffer);
}

// Wraps the reported list in semicolons and upper-cases it: "jbg2;jb2" gives
// ";JBG2;JB2;".
String ExtensionText(const char* reported)
{
    // An empty report gets a single leading semicolon, which then also counts as the trailing one,
    // so it gives ";".
    std::string text = reported;
    if (text.empty() || text.front() != ';')
        text.insert(text.begin(), ';');
    if (text.back() != ';')
        text.push_back(';');
    String result(text.c_str());
    result.MakeUpper();
    return result;
}

}  // namespace

// Index 1 gives id 101.
CImportExportDll::CImportExportDll(int index) : m_id(static_cast<zavImgFormat>(100 + index))
{
}

CImportExportDll::~CImportExportDll()
{
    // m_module is null when Bind was never called or the library failed to load, and then nothing
    // is freed.
    if (m_module)
        FreeLibrary(m_module);
}

FARPROC CImportExportDll::Find(const char* name) const
{
    return GetProcAddress(m_module, name);
}

void CImportExportDll::SetMissingError(const char* name, const char* sentence)
{
    // The sentence follows the "!" with no space between them; required functions pass an empty
    // one.
    m_lastError.Format("Invalid Import/Export dll '%s'. Missing function '%s'!%s", m_path.GetText(), name, sentence);
}

bool CImportExportDll::Bind(const char* path)
{
    m_path = String(path);
    m_module = LoadLibraryA(path);
    if (!m_module) {
        char message[kSystemMessageBufferSize];
        String prefix;
        prefix.Format("Dll '%s' not found!", path);
        // The module stays null here, so the destructor frees nothing and no slot is bound.
        m_lastError = String(FormatSystemMessage(::GetLastError(), prefix.GetText(), message));
        return false;
    }
    // Required functions are checked first, so a library missing one fails before GetOptions is
    // called. Optional ones are bound only when both checks pass.
    if (!BindRequired() || !BindFlagged())
        return false;
    BindOptional();
    return true;
}

bool CImportExportDll::BindRequired()
{
    struct Required {
        const char* name;
        FARPROC proc;
    } required[] = {
        {"GetSupportedFileExtensions", nullptr}, {"IsFileFormatFromFile", nullptr}, {"IsFileFormatFromMem", nullptr},
        {"GetFileInfoFromFile", nullptr},        {"GetFileInfoFromMem", nullptr},   {"LoadPictureFromFile", nullptr},
        {"LoadPictureFromMem", nullptr},         {"SavePictureToFile", nullptr},    {"SavePictureToMem", nullptr}};
    // Every name is looked up before any slot is written, so a missing one leaves all nine slots
    // null. The error names the first missing function in this order.
    for (Required& r : required) {
        r.proc = Find(r.name);
        if (!r.proc) {
            SetMissingError(r.name, "");
            return false;
        }
    }
    // The indices follow the order of the table above; reordering the table without these lines
    // would bind the wrong functions.
    Assign(m_exports.getSupportedFileExtensions, required[0].proc);
    Assign(m_exports.isFileFormatFromFile, required[1].proc);
    Assign(m_exports.isFileFormatFromMem, required[2].proc);
    Assign(m_exports.getFileInfoFromFile, required[3].proc);
    Assign(m_exports.getFileInfoFromMem, required[4].proc);
    Assign(m_exports.loadPictureFromFile, required[5].proc);
    Assign(m_exports.loadPictureFromMem, required[6].proc);
    Assign(m_exports.savePictureToFile, required[7].proc);
    Assign(m_exports.savePictureToMem, required[8].proc);
    return true;
}

bool CImportExportDll::BindFlagged()
{
    // GetOptions is optional: without it m_options stays 0 and no flagged function is required.
    Assign(m_exports.getOptions, Find("GetOptions"));
    if (!m_exports.getOptions)
        return true;
    m_options = m_exports.getOptions();
    // Each set flag needs its function; the first one missing fails the bind, with the flag's
    // sentence appended. A flag that is not set leaves its slot null even when the library exports
    // the function.
    for (const FlaggedExport& flagged : kFlaggedExports) {
        if (!(m_options & flagged.flag))
            continue;
        FARPROC proc = Find(flagged.name);
        if (!proc) {
            SetMissingError(flagged.name, flagged.sentence);
            return false;
        }
        switch (flagged.flag) {
        case kFilterJpegSettings:
            Assign(m_exports.jpegSettings, proc);
            break;
        case kFilterJpeg2000Settings:
            Assign(m_exports.jpeg2000Settings, proc);
            break;
        case kFilterJpeg2000Settings2:
            Assign(m_exports.jpeg2000Settings2, proc);
            break;
        case kFilterJbig2Settings:
            Assign(m_exports.jbig2Settings, proc);
            break;
        case kFilterExrSettings:
            Assign(m_exports.exrSettings, proc);
            break;
        // Only the MagickSettings entry reaches this case, because the other five flags of the
        // table have their own.
        default:
            Assign(m_exports.magickSettings, proc);
            break;
        }
    }
    return true;
}

void CImportExportDll::BindOptional()
{
    // A name the library lacks leaves its slot null, and each caller checks the slot before using
    // it.
    Assign(m_exports.fastThumbLoading, Find("FastThumbLoading"));
    Assign(m_exports.getImageProperties, Find("GetImageProperties"));
    Assign(m_exports.setNotification, Find("SetNotification"));
    Assign(m_exports.getLastFailureKind, Find("GetLastFailureKind"));
}

int CImportExportDll::RegisterFormats(CFileFormatProviders& registry, CImportExportDll* plugin)
{
    char text[kFilterTextBufferSize] = {};
    // The plug-in writes either its extension list or its error text into the same buffer; a 0
    // result means the buffer holds the error.
    if (!m_exports.getSupportedFileExtensions(text)) {
        m_lastError = TextOfBuffer(text);
        return 0;
    }
    const String extensions = ExtensionText(TextOfBuffer(text).GetText());
    // One provider is registered under m_id, with plugin given twice, each time alongside
    // zavpmPlugin.
    registry.AddProviderPtr(
        new CFileFormatProvider(m_id, extensions.GetText(), zavpmPlugin, plugin, zavpmPlugin, plugin));
    return 1;
}

void CImportExportDll::SetNotSupported(const char* exportName)
{
    // Used when a slot is null, naming the function the plug-in lacks.
    m_lastError.Format("'%s' doesn't support '%s'!", m_path.GetText(), exportName);
}

int CImportExportDll::IsFormatOfFile(const char* path)
{
    if (!m_exports.isFileFormatFromFile) {
        SetNotSupported("IsFileFormatFromFile");
        return 0;
    }
    char error[kFilterTextBufferSize] = {};
    // A nonzero result is returned as it stands; only a 0 result copies the plug-in's text into
    // m_lastError.
    const int result = m_exports.isFileFormatFromFile(path, error);
    if (!result)
        m_lastError = TextOfBuffer(error);
    return result;
}

int CImportExportDll::IsFormatOfMem(CZAVImg* image, const void* data, uint32_t size)
{
    if (!m_exports.isFileFormatFromMem) {
        SetNotSupported("IsFileFormatFromMem");
        return 0;
    }
    // The image's notification is handed over first when SetNotification exists; the file check
    // does not do this.
    if (m_exports.setNotification)
        m_exports.setNotification(image->GetNotification());
    char error[kFilterTextBufferSize] = {};
    const int result = m_exports.isFileFormatFromMem(data, size, error);
    if (!result)
        m_lastError = TextOfBuffer(error);
    return result;
}

void CImportExportDll::PushJpeg2000Settings(CZAVImg* image)
{
    if (m_exports.jpeg2000Settings) {
        Jpeg2000EncoderSettings settings = {};
        // The nine ints fill values, the two doubles fill the rate fields, and last fills the
        // destination size. The metadata is passed by its address, not copied.
        for (int i = 0; i < 9; ++i)
            settings.values[i] = image->m_jpeg2000.ints[i];
        settings.CompressionRate = image->m_jpeg2000.doubles[0];
        settings.CompressionBitRate = image->m_jpeg2000.doubles[1];
        settings.CompressionDestinationFileSize = image->m_jpeg2000.last;
        settings.metadata = &image->m_jpeg2000Metadata;
        m_exports.jpeg2000Settings(settings);
    }
    // Settings2 is independent of the first call: each is sent when its function is bound.
    if (m_exports.jpeg2000Settings2)
        m_exports.jpeg2000Settings2(image->m_highDynamicRange);
}

void CImportExportDll::PushJbig2Settings(CZAVImg* image)
{
    if (!m_exports.jbig2Settings)
        return;
    // The eight values go out in order, so m_jbig2Settings must hold at least eight.
    const int32_t* v = image->m_jbig2Settings;
    m_exports.jbig2Settings(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
}

void CImportExportDll::PushExrSettings(CZAVImg* image)
{
    if (m_exports.exrSettings)
        m_exports.exrSettings(image->m_exr.exposure, image->m_exr.gamma, image->m_exr.flag);
}

void CImportExportDll::PushMagickSettings(CZAVImg* image)
{
    if (!m_exports.magickSettings)
        return;
    const int32_t* v = image->m_magickSettings;
    // Five stored values go out, followed by a constant 0.
    m_exports.magickSettings(v[0], v[1], v[2], v[3], v[4], 0);
}

void CImportExportDll::FastThumbLoading(int enabled, int width, int height)
{
    // Does nothing when the plug-in does not export FastThumbLoading.
    if (m_exports.fastThumbLoading)
        m_exports.fastThumbLoading(enabled, width, height);
}

}  // namespace ZAV
