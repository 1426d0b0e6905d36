/*
 * Builds and throws the library's one exception type and classifies system failures. Each
 * exception owns a heap copy of its text made by CopyText, so copying or assigning duplicates the
 * text and the destructor frees it. The errno helpers turn err into a last-error code with
 * SetLastErrorFromErrno, compose the message with FormatSystemMessage in a stack buffer, and set
 * the kind from the errno, so a full disk travels as a system write failure rather than a fault of
 * the input.
 */
#include "foundation/text/TextException.h"

#include "platform/LastError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

char* CopyText(const char* text)
{
    // A null text is stored as an empty string, which is why GetText never returns null.
    if (!text)
        text = "";
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

}  // namespace

CTextException::CTextException(int32_t code, const char* text, TextFailureKind kind)
    : m_code(code), m_text(CopyText(text)), m_kind(kind)
{
}

CTextException::CTextException(const char* text) : CTextException(0, text)
{
}

CTextException::CTextException(const CTextException& other)
    : m_code(other.GetCode()), m_text(CopyText(other.GetText())), m_kind(other.m_kind)
{
}

CTextException& CTextException::operator=(const CTextException& other)
{
    if (this != &other) {
        // The copy is made before the old text is freed, so a failing allocation leaves this
        // object unchanged.
        char* copy = CopyText(other.GetText());
        delete[] m_text;
        m_text = copy;
        m_code = other.GetCode();
        m_kind = other.m_kind;
    }
    return *this;
}

CTextException::~CTextException()
{
    delete[] m_text;
}

int32_t CTextException::GetCode() const
{
    return m_code;
}

const char* CTextException::GetText() const
{
    return m_text;
}

void ThrowTextException(const char* text)
{
    throw CTextException(0, text);
}

void ThrowTextException(const char* text, TextFailureKind kind)
{
    throw CTextException(0, text, kind);
}

void ThrowTextExceptionLike(const CTextException& cause, const char* text)
{
    throw CTextException(cause.GetCode(), text, cause.GetKind());
}

bool IsSystemWriteCode(uint32_t code)
{
    // Out of descriptors: every later file would meet it too.
    return code == ERROR_DISK_FULL || code == ERROR_FILE_TOO_LARGE || code == ERROR_IO_DEVICE ||
           code == ERROR_WRITE_PROTECT || code == ERROR_TOO_MANY_OPEN_FILES;
}

bool IsSystemWriteErrno(int err)
{
    // Decided on the code the errno becomes, so that a failure classed from
    // either is classed alike.
    return err != 0 && IsSystemWriteCode(ErrnoToLastError(err));
}

char* FormatSystemMessage(uint32_t errorCode, const char* prefix, char* out)
{
    // Room for the text; the last byte always stays for the zero.
    const size_t room = kSystemMessageBufferSize - 1;
    size_t used = 0;
    auto append = [&](const char* text) {
        // Copies only what still fits; used never passes room, so out[used] below stays inside the
        // buffer. Example: with 1020 of 1024 bytes used, a 10-byte text adds only 4.
        const size_t n = std::min(std::strlen(text), room - used);
        std::memcpy(out + used, text, n);
        used += n;
    };
    if (prefix) {
        append(prefix);
        // Trailing blanks of the prefix are dropped before one blank is added, so "Cannot write; "
        // followed by the reason reads "Cannot write; reason".
        while (used > 0 && out[used - 1] == ' ')
            --used;
        append(" ");
    }
    append(GetSystemErrorText(errorCode));
    out[used] = '\0';
    return out;
}

void ThrowErrno(const char* text, int err)
{
    // ThrowTextException does not return, so no system text is looked up when err is 0.
    if (err == 0)
        ThrowTextException(text);
    char message[kSystemMessageBufferSize];
    FormatSystemMessage(SetLastErrorFromErrno(err), text, message);
    throw CTextException(0, message, FailureKindOfErrno(err));
}

void ThrowWithReason(const std::string& text, int err)
{
    const size_t end = text.find_last_not_of(' ');
    // Example: "Cannot open file 'a'" gets ";" and reads "Cannot open file 'a'; reason"; "Cannot
    // open file 'a'!" keeps its mark and gets one blank only. With err 0 the text is thrown
    // unchanged.
    const bool marked = end != std::string::npos && std::string("!;:.").find(text[end]) != std::string::npos;
    ThrowErrno((marked || err == 0 ? text : text + ";").c_str(), err);
}

void ThrowSystemReadFailure(const char* text, int err)
{
    char message[kSystemMessageBufferSize];
    // An err of 0 is read as EIO, so the message always carries a system reason; the kind is
    // SystemRead whatever err is.
    FormatSystemMessage(SetLastErrorFromErrno(err != 0 ? err : EIO), text, message);
    throw CTextException(0, message, TextFailureKind::SystemRead);
}

void ThrowLastError(const char* text)
{
    const DWORD code = GetLastError();
    // The code is not classified here: both this path and the one below throw a failure of kind
    // Input.
    if (code == ERROR_SUCCESS)
        ThrowTextException(text);
    char message[kSystemMessageBufferSize];
    ThrowTextException(FormatSystemMessage(code, text, message));
}
