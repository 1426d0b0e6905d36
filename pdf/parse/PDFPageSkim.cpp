/*
 * Decides from the raw bytes alone whether an indirect object is a plain page. It checks for the
 * header "n g obj" with the wanted numbers, then one dictionary with exactly one top-level /Type
 * entry holding the name /Page, then "endobj". A Skimmer walks the bytes once with a single cursor
 * and recurses through arrays and dictionaries up to a depth cap, building no objects. It accepts
 * only a narrow subset of syntax: comments, "+" signs, "#" escapes in names, octal escapes in
 * strings, a key without a value and a stream body all make it answer false, even where CPDFParser
 * would read them.
 */
#include "pdf/parse/PDFPageSkim.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "pdf/PDFLimits.h"
#include "pdf/parse/HexDigits.h"
#include "pdf/parse/PDFParser.h"

namespace ZAVPDF {

namespace {

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

class Skimmer {
public:
    Skimmer(const unsigned char* data, size_t size) : m_at(data), m_end(data + size) {}

    // The bytes must start with the digits themselves, with no leading white space. At least one
    // white-space byte must separate the two numbers, and "obj" must follow the generation,
    // optionally after blanks.
    bool ObjectHeaderIs(int objectNumber, int generation)
    {
        long long number = 0;
        long long generationRead = 0;
        if (!Integer(number) || !SkipWhite() || !Integer(generationRead) || number != objectNumber ||
            generationRead != generation)
            return false;
        SkipWhite();
        return Literal("obj");
    }

    // The top-level dictionary, noting its /Type, then "endobj".
    bool PageDictionaryAndEnd()
    {
        SkipWhite();
        if (!Dictionary(0))
            return false;
        SkipWhite();
        // A second top-level /Type fails the check even if both say /Page. "/Pages" differs from
        // "/Page" because m_type holds the whole name, slash included. Bytes after "endobj" are
        // not examined.
        return m_typeCount == 1 && m_type == "/Page" && Literal("endobj");
    }

private:
    bool AtEnd() const { return m_at >= m_end; }
    // Answers 0 past the end, so callers can look one or two bytes ahead without bounds checks; no
    // Value branch accepts 0.
    unsigned char Peek(size_t ahead = 0) const { return m_at + ahead < m_end ? m_at[ahead] : 0; }
    bool Has(size_t count) const { return static_cast<size_t>(m_end - m_at) >= count; }

    // The byte after a token must be there and end it.
    bool EndsToken() const { return !AtEnd() && CPDFParser::IsDelimiter(*m_at); }

    // Skips white space only, not comments, and answers whether at least one byte was skipped,
    // which ObjectHeaderIs needs between the two numbers.
    bool SkipWhite()
    {
        const unsigned char* start = m_at;
        while (!AtEnd() && ParserBase::IsWhitespace(*m_at))
            ++m_at;
        return m_at > start;
    }

    // Compares raw bytes and advances only on a match, so Keyword can try several words in turn;
    // no delimiter is required after the text.
    bool Literal(const char* text)
    {
        const size_t length = std::strlen(text);
        if (!Has(length) || std::memcmp(m_at, text, length) != 0)
            return false;
        m_at += length;
        return true;
    }

    // Unsigned digits followed by a delimiter.
    bool Integer(long long& value)
    {
        size_t digits = 0;
        value = 0;
        while (!AtEnd() && IsDigit(*m_at)) {
            if (++digits > kPDFMaxSkimIntegerDigits)
                return false;
            value = value * 10 + (*m_at - '0');
            ++m_at;
        }
        return digits > 0 && EndsToken();
    }

    // Takes the slash and every byte up to the next delimiter, keeping the slash, so "/Type"
    // yields "/Type". A '#' is refused because the parser decodes it into other text, and a name
    // that runs to the end of the data has no closing delimiter.
    bool Name(std::string* text)
    {
        const unsigned char* start = m_at;
        ++m_at;  // the slash
        while (!AtEnd() && !CPDFParser::IsDelimiter(*m_at)) {
            if (*m_at == '#')
                return false;
            ++m_at;
        }
        if (AtEnd())
            return false;
        if (text)
            text->assign(reinterpret_cast<const char*>(start), static_cast<size_t>(m_at - start));
        return true;
    }

    // Balances unescaped parentheses the way CPDFParser::ParseString does, so "(a(b)c)" ends after
    // the last ')'. A backslash skips the byte after it, so "\)" does not close the string.
    bool LiteralString()
    {
        int depth = 0;
        for (++m_at; !AtEnd(); ++m_at) {
            const unsigned char c = *m_at;
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (depth-- == 0) {
                    ++m_at;
                    return true;
                }
            } else if (c == '\\') {
                // Octal escapes may be out of range: the parser judges them.
                if (!Has(2) || (m_at[1] >= '0' && m_at[1] <= '7'))
                    return false;
                ++m_at;
            }
        }
        return false;
    }

    // Only hex digits and white space may come before '>'; an odd count of digits passes, as the
    // parser pads the last one with 0.
    bool HexString()
    {
        for (++m_at; !AtEnd(); ++m_at) {
            if (*m_at == '>') {
                ++m_at;
                return true;
            }
            if (HexDigitValue(*m_at) < 0 && !ParserBase::IsWhitespace(*m_at))
                return false;
        }
        return false;
    }

    // A number without a sign before a blank, or with "-" directly before
    // its digits; isReferenceStart tells an integer of 1 or more.
    bool Number(bool& isReferenceStart)
    {
        const unsigned char* start = m_at;
        const bool negative = *m_at == '-';
        if (negative)
            ++m_at;
        size_t integerDigits = 0;
        bool nonZero = false;
        for (; !AtEnd() && IsDigit(*m_at); ++m_at, ++integerDigits)
            nonZero = nonZero || *m_at != '0';
        size_t fractionDigits = 0;
        const bool real = !AtEnd() && *m_at == '.';
        if (real)
            for (++m_at; !AtEnd() && IsDigit(*m_at); ++m_at)
                ++fractionDigits;
        if (integerDigits + fractionDigits == 0 || static_cast<size_t>(m_at - start) > kPDFMaxSkimNumberLength)
            return false;
        // Matches the parser's test for a reference start, an integer of at least 1: "007"
        // qualifies, while "000", "-3" and "3.0" do not.
        isReferenceStart = !negative && !real && nonZero && integerDigits <= kPDFMaxSkimIntegerDigits;
        return EndsToken();
    }

    // After an integer of 1 or more: "g R" makes it a reference, anything
    // else leaves the integer alone, as the parser decides.
    bool ReferenceTail()
    {
        const unsigned char* afterNumber = m_at;
        SkipWhite();
        // A sign or a comment after the number is something the parser reads by its own rules
        // (sign then blanks, comments skipped), so the skim gives up there, as it does at the end
        // of data.
        if (AtEnd() || *m_at == '+' || *m_at == '-' || *m_at == '%')
            return false;
        if (!IsDigit(*m_at)) {
            m_at = afterNumber;
            return true;
        }
        long long generation = 0;
        if (!Integer(generation)) {
            // A real there is read and put back by the parser; anything else fails it.
            return false;
        }
        SkipWhite();
        if (!AtEnd() && *m_at == 'R') {
            ++m_at;
            return EndsToken();
        }
        if (AtEnd() || *m_at == '%')
            return false;
        // Two integers not followed by R are separate values; rewinding makes the second be read
        // again as the next Value, so "[1 2 3]" reads 1, 2 and 3 in turn.
        m_at = afterNumber;
        return true;
    }

    bool Keyword()
    {
        for (const char* word : {"null", "true", "false"})
            if (Literal(word))
                return EndsToken();
        return false;
    }

    bool Array(int depth)
    {
        if (depth >= kPDFMaxSkimNesting)
            return false;
        ++m_at;  // [
        for (;;) {
            SkipWhite();
            if (AtEnd())
                return false;
            if (*m_at == ']') {
                ++m_at;
                return true;
            }
            if (!Value(depth + 1))
                return false;
        }
    }

    bool Dictionary(int depth)
    {
        if (depth >= kPDFMaxSkimNesting || !Literal("<<"))
            return false;
        for (;;) {
            SkipWhite();
            if (Literal(">>"))
                return true;
            if (AtEnd() || *m_at != '/')
                return false;
            std::string key;
            if (!Name(&key))
                return false;
            SkipWhite();
            // A key without a value is a complaint of the parser's.
            if (AtEnd() || (Peek() == '>' && Peek(1) == '>'))
                return false;
            // Only /Type at the top level is counted, and its value must be a name; a /Type inside
            // a nested dictionary is an ordinary value.
            if (depth == 0 && key == "/Type") {
                ++m_typeCount;
                if (Peek() != '/' || !Name(&m_type))
                    return false;
            } else if (!Value(depth + 1)) {
                return false;
            }
        }
    }

    bool Value(int depth)
    {
        switch (Peek()) {
        case '/':
            return Name(nullptr);
        case '(':
            return LiteralString();
        case '[':
            return Array(depth);
        case '<':
            return Peek(1) == '<' ? Dictionary(depth) : HexString();
        case 'n':
        case 't':
        case 'f':
            return Keyword();
        default:
            break;
        }
        // A leading '+' is refused here, though the parser accepts it.
        if (!IsDigit(Peek()) && Peek() != '-' && Peek() != '.')
            return false;
        bool isReferenceStart = false;
        if (!Number(isReferenceStart))
            return false;
        return !isReferenceStart || ReferenceTail();
    }

    const unsigned char* m_at;
    const unsigned char* m_end;
    std::string m_type;
    // Counts top-level /Type entries; m_type holds the last one's name.
    int m_typeCount = 0;
};

}  // namespace

// False for null data; otherwise only bytes in [data, data + size) are read.
bool IsPlainPageObject(const unsigned char* data, size_t size, int objectNumber, int generation)
{
    if (data == nullptr)
        return false;
    Skimmer skimmer(data, size);
    return skimmer.ObjectHeaderIs(objectNumber, generation) && skimmer.PageDictionaryAndEnd();
}

}  // namespace ZAVPDF
