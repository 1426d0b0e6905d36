// CTextException: the one exception the library throws for its failures,
// a numeric code (0 unless the thrower sets one), an English message and
// the kind of failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What failed. A fault of the input (a damaged page, a picture no coder
// takes) concerns that input alone, and a job that works through many of
// them skips it. A failure of the system while writing an output (a full
// disk, a quota, a file-size limit, an I/O error) or while reading back what
// the program stored for itself (its temporary files) is no fault of the
// input: later items meet it too, so it ends the job. The kind is decided
// where the system call fails and travels with the failure from there.
enum class TextFailureKind : uint8_t {
    Input,
    SystemWrite,
    SystemRead,
};

class CTextException {
public:
    CTextException(int32_t code, const char* text, TextFailureKind kind = TextFailureKind::Input);
    explicit CTextException(const char* text);
    CTextException(const CTextException& other);
    CTextException& operator=(const CTextException& other);
    virtual ~CTextException();

    virtual int32_t GetCode() const;
    // Never null.
    virtual const char* GetText() const;
    TextFailureKind GetKind() const { return m_kind; }
    bool IsSystemWriteFailure() const { return m_kind == TextFailureKind::SystemWrite; }
    // A write or a read the system could not do: it ends a job of many items.
    bool IsSystemFailure() const { return m_kind != TextFailureKind::Input; }

private:
    int32_t m_code;
    char* m_text;
    TextFailureKind m_kind;
};

// Throws CTextException with code 0 and the text.
[[noreturn]] void ThrowTextException(const char* text);

// Throws CTextException with code 0, the text and the kind.
[[noreturn]] void ThrowTextException(const char* text, TextFailureKind kind);

// Throws a failure with a new text (one that tells where the cause struck)
// of the same kind and code as its cause, so that wrapping a text never
// turns a full disk into a fault of the input.
[[noreturn]] void ThrowTextExceptionLike(const CTextException& cause, const char* text);

// True for the errno of a write the system could not do whatever was
// written: no room (ENOSPC), the quota (EDQUOT), a file larger than the
// file system or the process may make (EFBIG), an I/O error (EIO), a
// read-only file system (EROFS), no descriptor left (EMFILE, ENFILE).
bool IsSystemWriteErrno(int err);

// The same for a last-error code, as a failed call of the platform layer
// leaves it (ERROR_DISK_FULL, ERROR_FILE_TOO_LARGE, ERROR_IO_DEVICE,
// ERROR_WRITE_PROTECT, ERROR_TOO_MANY_OPEN_FILES): the errno's code, classed
// alike.
bool IsSystemWriteCode(uint32_t code);

// The kind of a failure whose cause is err.
inline TextFailureKind FailureKindOfErrno(int err)
{
    return IsSystemWriteErrno(err) ? TextFailureKind::SystemWrite : TextFailureKind::Input;
}

// Size of the buffer FormatSystemMessage fills, its zero included.
constexpr size_t kSystemMessageBufferSize = 1025;

// Writes the prefix, one blank and the system's text for the error code into
// out (kSystemMessageBufferSize bytes) and returns out. Blanks that end the
// prefix are left out, so that a prefix ending in its own separator ("...; ")
// is followed by one blank only. Without a prefix the system text stands
// alone. Whatever does not fit is cut off.
char* FormatSystemMessage(uint32_t errorCode, const char* prefix, char* out);

// Throws the text alone when the last error is 0, else the text, one blank
// and the system's text for the last error.
[[noreturn]] void ThrowLastError(const char* text);

// Throws the text, one blank and the system's text for err (an errno, as a
// failed file call leaves it); the text alone when err is 0. The failure is
// a system write failure when IsSystemWriteErrno(err). Meant for failed
// writes of an output.
[[noreturn]] void ThrowErrno(const char* text, int err);

// Throws the failure of a file the system refused: the text, then the
// system's text for err behind "; " (one blank alone when the text ends in
// a mark of its own: "!", ";", ":" or "."); the text alone when err is 0.
// Of the kind of err, as ThrowErrno.
[[noreturn]] void ThrowWithReason(const std::string& text, int err);

// Throws the text, one blank and the system's text for err (EIO when err is
// 0), as a system read failure. Meant for reads of what the program stored
// for itself, where any failure is the system's.
[[noreturn]] void ThrowSystemReadFailure(const char* text, int err);
