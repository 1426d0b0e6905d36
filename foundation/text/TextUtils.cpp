/*
 * Converts and reshapes text without the system's locale services: 16-bit text is encoded to UTF-8
 * by hand, strings are compared ignoring case, the local time is formatted through strftime, and
 * line breaks are folded into blanks. Each function works only on its arguments and keeps no
 * state.
 */
#include "foundation/text/TextUtils.h"

#include "platform/CrtShims.h"

#include <ctime>

namespace ZAV {

namespace {

// Appends the UTF-8 form of a code point; false when it does not fit.
bool PutUtf8(char* buffer, int bufferSize, int& used, uint32_t point)
{
    unsigned char bytes[4];
    int n;
    // The byte count follows the code point's range: below 0x80 one byte, below 0x800 two, below
    // 0x10000 three, else four. Example: U+00E9 gives 0xC3 0xA9.
    if (point < 0x80) {
        bytes[0] = static_cast<unsigned char>(point);
        n = 1;
    } else if (point < 0x800) {
        bytes[0] = static_cast<unsigned char>(0xC0 | (point >> 6));
        bytes[1] = static_cast<unsigned char>(0x80 | (point & 0x3F));
        n = 2;
    } else if (point < 0x10000) {
        bytes[0] = static_cast<unsigned char>(0xE0 | (point >> 12));
        bytes[1] = static_cast<unsigned char>(0x80 | ((point >> 6) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | (point & 0x3F));
        n = 3;
    } else {
        bytes[0] = static_cast<unsigned char>(0xF0 | (point >> 18));
        bytes[1] = static_cast<unsigned char>(0x80 | ((point >> 12) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | ((point >> 6) & 0x3F));
        bytes[3] = static_cast<unsigned char>(0x80 | (point & 0x3F));
        n = 4;
    }
    if (used + n >= bufferSize)  // the terminating zero must still fit
        return false;
    for (int i = 0; i < n; ++i)
        buffer[used++] = static_cast<char>(bytes[i]);
    return true;
}

}  // namespace

char* WideToMultiByte(char* buffer, const WCHAR* wide, int bufferSize, UINT codePage)
{
    if (!buffer || !wide || bufferSize <= 0 || (codePage != CP_ACP && codePage != CP_UTF8))
        return nullptr;
    int used = 0;
    for (const WCHAR* p = wide; *p; ++p) {
        uint32_t point = *p;
        // A high surrogate followed by a low one joins into one point; example: D83D DE00 gives
        // 0x10000 + 0xF400 + 0x200 = 0x1F600. When p[1] is the terminating zero it fails the range
        // test, so the read never passes the end.
        if (point >= 0xD800 && point <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            point = 0x10000 + ((point - 0xD800) << 10) + (static_cast<uint32_t>(p[1]) - 0xDC00);
            ++p;
        } else if (point >= 0xD800 && point <= 0xDFFF) {
            point = 0xFFFD;
        }
        // A text that does not fit gives null, with part of it already written into buffer and no
        // terminating zero.
        if (!PutUtf8(buffer, bufferSize, used, point))
            return nullptr;
    }
    buffer[used] = 0;
    return buffer;
}

bool IsEqualNoCase(const std::string& a, const std::string& b)
{
    // Lengths are compared first, so strings of different lengths are unequal without calling
    // _stricmp.
    return a.size() == b.size() && _stricmp(a.c_str(), b.c_str()) == 0;
}

String FormatCurrentTime(const char* format)
{
    char buffer[128] = "";
    std::time_t now = std::time(nullptr);
    std::tm local;
    // With a null format or no local time the buffer stays empty and an empty String is returned.
    if (format && localtime_r(&now, &local))
        std::strftime(buffer, sizeof buffer, format, &local);
    return String(buffer);
}

std::string OnOneLine(const std::string& text)
{
    std::string line;
    bool pendingBlank = false;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            // A break marks a pending blank only once something has been written, so leading
            // breaks vanish, and trailing ones vanish because no character follows them. Example:
            // "a\r\nb" gives "a b", and "a \nb" gives "a b" with no second blank.
            pendingBlank = !line.empty();
            continue;
        }
        // line.back() is safe here because pendingBlank is set only while line is not empty.
        if (pendingBlank && c != ' ' && line.back() != ' ')
            line += ' ';
        pendingBlank = false;
        line += c;
    }
    return line;
}

}  // namespace ZAV
