/*
 * Runs the body every exported filter function shares. The info, load and save runners check the
 * caller's arguments, open a CDataSource on a path or memory block, call the format's reader,
 * decoder or encoder, and turn any exception into a 0 return with text in the caller's buffer. The
 * failure kind is kept per thread for GetLastFailureKind and reset to Input at the start of each
 * info, load and save. Loaded blocks stay owned by FilterLoadedPicture until handed over; the
 * host's save blocks stay locked only for the call.
 */
#include "formats/filter/FilterSteps.h"

#include "foundation/containers/NameVariantPairs.h"
#include "foundation/text/TextException.h"
#include "platform/GlobalMem.h"
#include "platform/LastError.h"

#include <cstring>

namespace ZAV {

namespace {

const char kInvalidParameter[] = "Invalid Parameter!";

// One notification for all threads, set by the host and passed to every source opened here.
IProgressNotification* g_notification = nullptr;
// Kept per thread, as the host reads it on the thread that made the call.
thread_local TextFailureKind t_failureKind = TextFailureKind::Input;

bool IsMissing(const FilterTarget& target)
{
    // A path takes precedence over data, so an empty path is missing even when data is also set.
    if (target.path)
        return target.path[0] == 0;
    return target.data == nullptr || target.size == 0;
}

void OpenForReading(CDataSource& source, const FilterTarget& from)
{
    const bool opened = from.path ? source.OpenFile(from.path) : source.OpenMemory(from.data, from.size);
    if (!opened)
        ThrowTextException(source.GetErrorText());
}

void OpenForWriting(CDataSource& target, const FilterTarget& to)
{
    // Cleared so that a code left over from an earlier call is not taken as this failure's cause.
    SetLastError(ERROR_SUCCESS);
    const bool opened = to.path ? target.OpenFileForWriting(to.path, false)
                                : target.OpenMemoryForWriting(const_cast<void*>(to.data), to.size);
    if (opened)
        return;
    // A file the system could not make (no room, the quota) is no fault of
    // the picture.
    const bool system = to.path && IsSystemWriteCode(GetLastError());
    ThrowTextException(target.GetErrorText(), system ? TextFailureKind::SystemWrite : TextFailureKind::Input);
}

// The text, followed by the system's reason when the file lost bytes.
[[noreturn]] void ThrowWithWriteFailure(const char* text, const CDataSource& target)
{
    ThrowErrno(text, target.GetWriteFailure());
}

// A library failure keeps its own text; any other failure the fallback,
// unless a text is already there.
int CatchAll(char* error, const char* fallback, const std::function<int()>& body)
{
    // Reset first, so any failure other than a CTextException reports Input.
    t_failureKind = TextFailureKind::Input;
    try {
        return body();
    } catch (const CTextException& e) {
        CopyFilterText(error, e.GetText());
        t_failureKind = e.GetKind();
    } catch (...) {
        // Text a failure already wrote is kept; the load and save runners clear the buffer
        // beforehand.
        if (error[0] == 0)
            CopyFilterText(error, fallback);
    }
    return 0;
}

void HandOver(FilterLoadedPicture& picture, const FilterLoadOutputs& outputs)
{
    *outputs.pixels = picture.pixels;
    *outputs.pixelBytes = picture.pixelBytes;
    *outputs.palette = picture.palette;
    *outputs.paletteBytes = picture.paletteBytes;
    *outputs.info = picture.info;
    // Nulled so the destructor does not free blocks the host now owns.
    picture.pixels = nullptr;
    picture.palette = nullptr;
}

bool HasAllOutputs(const FilterLoadOutputs& outputs)
{
    return outputs.pixels && outputs.pixelBytes && outputs.isDib && outputs.palette && outputs.paletteBytes &&
           outputs.info;
}

// The refusals that need no block locked; null when the save may go on.
const char* RefusalOf(const FilterTarget& to, const FilterSaveInputs& inputs, const FilterShellTexts& texts)
{
    // The order sets which text is returned: a DIB is refused before missing info, the depth
    // before a missing target or pixels.
    if (inputs.isDib != 0)
        return texts.dibRefused;
    if (!inputs.info)
        return kInvalidParameter;
    if (!texts.acceptsDepth(inputs.info->bitsPerPixel))
        return texts.depthRefused;
    if (IsMissing(to) || !inputs.pixels)
        return kInvalidParameter;
    return nullptr;
}

// Holds the host's blocks locked for one save and unlocks them on every path.
class LockedSaveBlocks {
public:
    explicit LockedSaveBlocks(const FilterSaveInputs& inputs) : m_inputs(inputs) {}
    ~LockedSaveBlocks()
    {
        if (m_palette)
            GlobalUnlock(m_inputs.palette);
        if (m_pixels)
            GlobalUnlock(m_inputs.pixels);
    }
    LockedSaveBlocks(const LockedSaveBlocks&) = delete;
    LockedSaveBlocks& operator=(const LockedSaveBlocks&) = delete;

    // Null when both locked, else the text of the block that failed. A byte
    // count beyond its block would make the encoder read past it.
    const char* Lock()
    {
        // For example, a pixelBytes of 4000 on a 3000-byte block is refused before any locking.
        if (m_inputs.pixelBytes > GlobalSize(m_inputs.pixels) || !(m_pixels = GlobalLock(m_inputs.pixels)))
            return "Invalid memory block!";
        if (!m_inputs.palette)
            return nullptr;
        // On a palette failure the pixel block is unlocked and its pointer nulled, so the
        // destructor does not unlock it a second time.
        if (m_inputs.paletteBytes > GlobalSize(m_inputs.palette) || !(m_palette = GlobalLock(m_inputs.palette))) {
            GlobalUnlock(m_inputs.pixels);
            m_pixels = nullptr;
            return "Invalid palette memory block!";
        }
        return nullptr;
    }

    FilterSavePixels Pixels() const
    {
        // Without a palette the byte count is passed as 0, whatever the host supplied.
        return FilterSavePixels{static_cast<const uint8_t*>(m_pixels), m_inputs.pixelBytes,
                                static_cast<const uint8_t*>(m_palette), m_palette ? m_inputs.paletteBytes : 0,
                                *m_inputs.info};
    }

private:
    FilterSaveInputs m_inputs;
    void* m_pixels = nullptr;
    void* m_palette = nullptr;
};

}  // namespace

FilterLoadedPicture::~FilterLoadedPicture()
{
    // Frees any block that was not handed over, so a failed load leaks nothing.
    GlobalFree(pixels);
    GlobalFree(palette);
}

void CopyFilterText(char* buffer, const char* text)
{
    // At most 1023 bytes are copied and the last byte is forced to zero, so longer text is cut
    // short but always terminated; a null text gives an empty string.
    std::strncpy(buffer, text ? text : "", kFilterTextBufferSize - 1);
    buffer[kFilterTextBufferSize - 1] = 0;
}

void SetFilterNotification(IProgressNotification* notification)
{
    g_notification = notification;
}

IProgressNotification* GetFilterNotification()
{
    return g_notification;
}

CNameVariantPairs& GetFilterImageProperties()
{
    // One list for the whole process, created on first use.
    static CNameVariantPairs properties;
    return properties;
}

TextFailureKind GetFilterFailureKind()
{
    return t_failureKind;
}

int RunFilterInfo(const FilterTarget& from, FilterImageInfo* info, char* error, const FilterShellTexts& texts,
                  const FilterInfoReader& reader)
{
    // The info runner does not clear the buffer, and any failure, including the reader's own,
    // reports the open-failed text.
    t_failureKind = TextFailureKind::Input;
    try {
        CDataSource source(g_notification);
        OpenForReading(source, from);
        reader(source, info);
        return 1;
    } catch (...) {
        CopyFilterText(error, texts.openFailed);
    }
    return 0;
}

int RunFilterLoad(const FilterTarget& from, const FilterLoadOutputs& outputs, char* error,
                  const FilterShellTexts& texts, const FilterDecoder& decoder)
{
    error[0] = 0;
    t_failureKind = TextFailureKind::Input;
    if (IsMissing(from) || !HasAllOutputs(outputs)) {
        CopyFilterText(error, kInvalidParameter);
        return 0;
    }
    *outputs.isDib = 0;
    return CatchAll(error, texts.openFailed, [&] {
        FilterLoadedPicture picture;
        CDataSource source(g_notification);
        OpenForReading(source, from);
        decoder(source, picture);
        HandOver(picture, outputs);
        return 1;
    });
}

int RunFilterSave(const FilterTarget& to, const FilterSaveInputs& inputs, uint32_t* bytesWritten, char* error,
                  const FilterShellTexts& texts, const FilterEncoder& encoder)
{
    error[0] = 0;
    t_failureKind = TextFailureKind::Input;
    if (bytesWritten)
        *bytesWritten = 0;
    // A missing bytesWritten pointer refuses the save before anything else is checked.
    const char* refusal = bytesWritten ? RefusalOf(to, inputs, texts) : kInvalidParameter;
    // Constructed even when the save is refused; it then has nothing locked and unlocks nothing.
    LockedSaveBlocks blocks(inputs);
    if (!refusal)
        refusal = blocks.Lock();
    if (refusal) {
        CopyFilterText(error, refusal);
        return 0;
    }
    return CatchAll(error, texts.writeFailed, [&] {
        CDataSource target(g_notification);
        OpenForWriting(target, to);
        // Encoder text is thrown again with the target's write failure attached, so a write the
        // system could not finish is reported with its reason.
        try {
            encoder(target, blocks.Pixels());
        } catch (const CTextException& e) {
            ThrowWithWriteFailure(e.GetText(), target);
        }
        *bytesWritten = static_cast<uint32_t>(target.GetLength());
        if (!target.Close())
            ThrowWithWriteFailure(texts.writeFailed, target);
        return 1;
    });
}

// Setting failures return only 0; they write no text and leave the failure kind untouched.
int RunFilterSetting(const std::function<void()>& apply)
{
    try {
        apply();
        return 1;
    } catch (...) {
        return 0;
    }
}

}  // namespace ZAV
