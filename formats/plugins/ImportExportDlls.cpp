/*
 * Keeps the owning image's bound import/export plug-ins in a vector that owns them and deletes
 * them in Clear, which the destructor also calls. BindDll makes a record numbered from the current
 * count, binds it, and hands it to Registered, which either adds its formats to the owner's
 * provider registry or removes the record again. Format detection asks the plug-ins in bind order
 * and stops at the first that accepts. Load and save calls first check that the plug-in is in the
 * list, and on failure Finish copies its error text and failure kind. Each public operation that
 * can fail begins by clearing the previous error.
 */
#include "formats/plugins/ImportExportDlls.h"

#include "formats/registry/FileFormatProviders.h"
#include "image/object/ZAVImg.h"

#include <memory>

namespace ZAV {

CImportExportDlls::CImportExportDlls(CZAVImg* owner) : m_owner(owner)
{
}

CImportExportDlls::~CImportExportDlls()
{
    Clear();
}

int CImportExportDlls::BindDll(const char* path, int* id)
{
    ForgetLastFailure();
    // The id is the count plus one. With two plug-ins bound, the new record gets 3. A failed bind
    // never stays in m_plugins, so the next bind gets 3 again.
    std::unique_ptr<CImportExportDll> plugin(new CImportExportDll(static_cast<int>(m_plugins.size()) + 1));
    // The id is written before Bind runs, so the caller receives it even when 0 is returned.
    if (id)
        *id = plugin->GetId();
    // On this return the unique_ptr still owns the record and deletes it.
    if (!plugin->Bind(path)) {
        m_lastError = plugin->GetLastError();
        return 0;
    }
    // Ownership passes to Registered, which either keeps the pointer in m_plugins or deletes it.
    return Registered(plugin.release());
}

// Adds the bound record and its formats. A plug-in that names no format
// would bind as nothing, so it is refused and its id stays free.
int CImportExportDlls::Registered(CImportExportDll* plugin)
{
    // The record is pushed before its formats are registered. On refusal it is popped off again,
    // so the count, and with it the next id, goes back to its earlier value.
    m_plugins.push_back(plugin);
    CFileFormatProviders& registry = m_owner->GetProviders();
    // A plug-in with this option registers through AddMagickProviders and is kept without any
    // check of its extensions.
    if (plugin->GetOptions() & kFilterMagickFormats) {
        registry.AddMagickProviders(plugin);
        return 1;
    }
    if (plugin->RegisterFormats(registry, plugin))
        return 1;
    // The plug-in's own error text is preferred. Only when it is empty is the generic message
    // naming the path used.
    if (plugin->GetLastError().GetLength() > 0)
        m_lastError = plugin->GetLastError();
    else
        m_lastError.Format("Invalid Import/Export dll '%s'. No supported file extensions!",
                           plugin->GetPath().GetText());
    m_plugins.pop_back();
    delete plugin;
    return 0;
}

void CImportExportDlls::Clear()
{
    if (m_owner)
        m_owner->SetImageInfoList(nullptr);
    for (CImportExportDll*& plugin : m_plugins) {
        delete plugin;
        plugin = nullptr;
    }
    m_plugins.clear();
}

// Compares pointers in a linear scan. A plug-in that was never bound here, or was deleted by
// Clear, is not found.
bool CImportExportDlls::Contains(const CImportExportDll* plugin) const
{
    for (const CImportExportDll* bound : m_plugins)
        if (bound == plugin)
            return true;
    return false;
}

// These values reach a plug-in only through LoadImageFromFile.
void CImportExportDlls::SetFastThumbValues(int enabled, int width, int height)
{
    m_fastThumbEnabled = enabled;
    m_fastThumbWidth = width;
    m_fastThumbHeight = height;
}

int CImportExportDlls::DetectFormatFromFile(const char* path, int* id)
{
    // The id pointer is dereferenced unconditionally, so it must not be null. When no plug-in
    // matches, *id is left at 0.
    ForgetLastFailure();
    *id = 0;
    for (CImportExportDll* plugin : m_plugins) {
        if (plugin->IsFormatOfFile(path)) {
            *id = plugin->GetId();
            return 1;
        }
    }
    return 0;
}

int CImportExportDlls::DetectFormatFromMem(CZAVImg* image, const void* data, uint32_t size, int* id)
{
    ForgetLastFailure();
    *id = 0;
    for (CImportExportDll* plugin : m_plugins) {
        if (plugin->IsFormatOfMem(image, data, size)) {
            *id = plugin->GetId();
            return 1;
        }
    }
    return 0;
}

void CImportExportDlls::ForgetLastFailure()
{
    m_lastError = String();
    m_lastFailureKind = TextFailureKind::Input;
}

// The plug-in's error state is copied only for a zero result. A success leaves the cleared state
// in place.
int CImportExportDlls::Finish(CImportExportDll* plugin, int result)
{
    if (!result) {
        m_lastError = plugin->GetLastError();
        m_lastFailureKind = plugin->GetLastFailureKind();
    }
    return result;
}

int CImportExportDlls::LoadImageFromFile(CZAVImg* image, const char* path, CImportExportDll* plugin)
{
    ForgetLastFailure();
    // A plug-in not in the list gives 0 with an empty error text, because the error was just
    // cleared.
    if (!Contains(plugin))
        return 0;
    // The fast-thumb settings are passed on only for loads from a file, not from memory.
    plugin->FastThumbLoading(m_fastThumbEnabled, m_fastThumbWidth, m_fastThumbHeight);
    return Finish(plugin, plugin->LoadPicture(image, path, nullptr, 0, 1));
}

int CImportExportDlls::LoadImageFromMem(CZAVImg* image, const void* data, uint32_t size, CImportExportDll* plugin)
{
    ForgetLastFailure();
    if (!Contains(plugin))
        return 0;
    return Finish(plugin, plugin->LoadPicture(image, nullptr, data, size, 0));
}

int CImportExportDlls::SaveImageToFile(CZAVImg* image, const char* path, CImportExportDll* plugin,
                                       uint32_t* bytesWritten)
{
    ForgetLastFailure();
    if (!Contains(plugin))
        return 0;
    return Finish(plugin, plugin->SavePicture(image, path, nullptr, 0, 1, bytesWritten));
}

int CImportExportDlls::SaveImageToMem(CZAVImg* image, void* target, uint32_t targetSize, CImportExportDll* plugin,
                                      uint32_t* bytesWritten)
{
    ForgetLastFailure();
    if (!Contains(plugin))
        return 0;
    return Finish(plugin, plugin->SavePicture(image, nullptr, target, targetSize, 0, bytesWritten));
}

// Scans in bind order, so when several plug-ins have the settings, the earliest bound wins.
int CImportExportDlls::GetJpeg2000DllId() const
{
    for (const CImportExportDll* plugin : m_plugins)
        if (plugin->HasJpeg2000Settings())
            return plugin->GetId();
    return -1;
}

int CImportExportDlls::GetJbig2DllId() const
{
    for (const CImportExportDll* plugin : m_plugins)
        if (plugin->HasJbig2Settings())
            return plugin->GetId();
    return -1;
}

}  // namespace ZAV
