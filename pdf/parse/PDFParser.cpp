/*
 * Turns PDF syntax read through ParserBase into objects of m_document. ParseIndirectObject reads
 * "n g obj", one object, an optional stream body and "endobj", while ParseObject picks among the
 * keywords, names, strings, arrays, dictionaries, numbers and references by the next one or two
 * characters. Arrays and dictionaries recurse back into ParseObject, and NestingGuard keeps the
 * shared m_nesting count below kPDFMaxNestingDepth. Input that cannot be read ends in Fail.
 * Problems that can be read past, such as a duplicate key, a missing last value or a stream longer
 * than its /Length, are appended to m_messages, one per line.
 */
#include "pdf/parse/PDFParser.h"

#include <boost/make_shared.hpp>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

#include "foundation/containers/ChunkBuffer.h"
#include "foundation/text/TextException.h"
#include "pdf/objects/PDFArray.h"
#include "pdf/objects/PDFBool.h"
#include "pdf/objects/PDFDictionary.h"
#include "pdf/document/PDFDocument.h"
#include "pdf/PDFLimits.h"
#include "pdf/objects/PDFName.h"
#include "pdf/objects/PDFNull.h"
#include "pdf/objects/PDFNumber.h"
#include "pdf/objects/PDFObject.h"
#include "pdf/objects/PDFRef.h"
#include "pdf/objects/PDFString.h"
#include "pdf/parse/HexDigits.h"

namespace ZAVPDF {

namespace {

// Chunk size of the buffer that collects a string's bytes.
const size_t kStringChunkSize = 100000;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Marked [[noreturn]], so no code after a Fail call runs on that path.
[[noreturn]] void Fail(const char* text)
{
    ThrowTextException(text);
}

}  // namespace

// Counts the depth of arrays and dictionaries being parsed, so a file of
// nothing but "[" ends in an error and not in a stack overflow.
class CPDFParser::NestingGuard {
public:
    // The check comes before the increment, so reaching kPDFMaxNestingDepth is refused. The
    // destructor undoes the increment even when parsing below throws, so m_nesting is back to its
    // old value for the next object.
    explicit NestingGuard(CPDFParser& parser) : m_parser(parser)
    {
        if (m_parser.m_nesting >= kPDFMaxNestingDepth)
            Fail("Arrays and dictionaries are nested too deeply!");
        ++m_parser.m_nesting;
    }
    ~NestingGuard() { --m_parser.m_nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    CPDFParser& m_parser;
};

CPDFParser::CPDFParser(ZAV::CDataSource* source, CPDFDocument* document) : ParserBase(source), m_document(document)
{
}

CPDFParser::~CPDFParser()
{
}

// Null text still adds the line break, so each call adds exactly one line.
void CPDFParser::AddMessage(const char* text)
{
    if (text)
        m_messages += text;
    m_messages += "\n";
}

// PDF white space (including NUL and form feed 12) and the delimiter characters end a name or a
// number; the page skim uses this same test.
bool CPDFParser::IsDelimiter(char c)
{
    switch (c) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case 0:
    case 12:
    case '(':
    case ')':
    case '<':
    case '>':
    case '{':
    case '}':
    case '[':
    case ']':
    case '/':
    case '%':
        return true;
    default:
        return false;
    }
}

// Alternates between white space and comments until neither comes next, and answers whether
// anything was skipped: "% a\n  % b\n5" skips both comments and stops before the '5'.
bool CPDFParser::SkipBlanks()
{
    bool skipped = false;
    for (;;) {
        if (SkipWhitespace())
            skipped = true;
        char c = GetChar(nullptr);
        if (c != '%') {
            UngetChar();
            return skipped;
        }
        skipped = true;
        // A comment runs to the end of its line, whichever line end that is.
        for (;;) {
            bool lineEnd = false;
            char d = GetChar(&lineEnd);
            if (lineEnd || d == '\r' || d == '\n')
                break;
            // A 0 at the end of the data ends a last comment that has no line end, so the loop
            // cannot run for ever there.
            if (d == 0 && IsAtEnd())
                break;
        }
    }
}

boost::shared_ptr<CPDFObjectBase> CPDFParser::ParseObject()
{
    if (MatchLiteral("null"))
        return boost::make_shared<CPDFNull>(m_document);
    if (MatchLiteral("true"))
        return boost::make_shared<CPDFBool>(m_document, true);
    if (MatchLiteral("false"))
        return boost::make_shared<CPDFBool>(m_document, false);

    // Peeks two characters and rewinds, so each Parse method reads its own opening delimiter.
    ParserPosition start = SavePosition();
    char first = GetChar(nullptr);
    char second = GetChar(nullptr);
    RestorePosition(start);

    switch (first) {
    case '/':
        return ParseName();
    case '(':
        return ParseString();
    case '[':
        return ParseArray();
    case '<':
        if (second == '<')
            return ParseDictionary();
        return ParseString();
    default:
        break;
    }
    // Nothing is consumed for a character that starts no object; ParseArray notices the lack of
    // progress through SourceTell.
    if (!(IsDigit(first) || first == '-' || first == '+' || first == '.'))
        return boost::make_shared<CPDFNull>(m_document);

    boost::shared_ptr<CPDFNumber> number = ParseNumber();
    // "n g R" is a reference; anything else leaves the first number alone.
    ParserPosition afterNumber = SavePosition();
    if (number->GetType() == ptInteger && number->GetInteger() >= 1) {
        SkipBlanks();
        if (IsUnsignedAhead()) {
            boost::shared_ptr<CPDFNumber> generation = ParseNumber();
            // A real or negative generation, as in "3 -1 R" or "3 1.0 R", leaves 3 as a plain
            // number.
            if (generation->GetType() == ptInteger && generation->GetInteger() >= 0) {
                SkipBlanks();
                if (MatchChar('R')) {
                    boost::shared_ptr<CPDFRef> reference =
                        boost::make_shared<CPDFRef>(m_document, number->GetInteger(), generation->GetInteger());
                    reference->SetReadFromFile(true);
                    return reference;
                }
            }
        }
    }
    RestorePosition(afterNumber);
    return number;
}

// True when a digit comes next after an optional sign and any white space; the position is always
// restored. Because a sign is allowed here, ParseObject itself refuses a negative generation.
bool CPDFParser::IsUnsignedAhead()
{
    ParserPosition mark = SavePosition();
    bool negative = false;
    if (ReadSign(&negative))
        SkipWhitespace();
    char c = GetChar(nullptr);
    RestorePosition(mark);
    return IsDigit(c);
}

boost::shared_ptr<CPDFNumber> CPDFParser::ParseNumber()
{
    bool negative = false;
    // White space may sit between the sign and the digits, so "- 5" reads as -5.
    if (ReadSign(&negative))
        SkipWhitespace();

    // The digits are kept as text and converted once, so a real reads as
    // the nearest double and an integer too large for the object model's
    // 32 bits (such as unsigned permission flags) still keeps its value.
    std::string digits = negative ? "-" : "";
    int integerDigits = 0;
    char c = GetChar(nullptr);
    for (; IsDigit(c); c = GetChar(nullptr), ++integerDigits) {
        if (digits.size() >= kPDFMaxNumberTextLength)
            Fail("Error while parsing number ");
        digits.push_back(c);
    }

    bool real = false;
    if (c == '.') {
        real = true;
        digits.push_back('.');
        int fractionDigits = 0;
        for (c = GetChar(nullptr); IsDigit(c); c = GetChar(nullptr), ++fractionDigits) {
            // Digits past the longest text a double needs change nothing.
            if (digits.size() < kPDFMaxNumberTextLength)
                digits.push_back(c);
        }
        // Puts back the first non-digit after the fraction; a real needs no delimiter after it,
        // unlike an integer.
        UngetChar();
        // "4." is a real as much as ".5" is; only a point without any digit is not.
        if (fractionDigits == 0 && integerDigits == 0)
            Fail("Error while parsing float number ");
        if (fractionDigits == 0)
            digits.push_back('0');
    } else {
        // Digits directly followed by a non-delimiter, as in "12x", fail rather than splitting
        // into two tokens.
        if (integerDigits == 0 || !IsDelimiter(c))
            Fail("Error while parsing number ");
        UngetChar();
    }

    const char* first = digits.c_str();
    if (!real) {
        int64_t integer = 0;
        const std::from_chars_result read = std::from_chars(first, first + digits.size(), integer);
        // An integer outside int's range, such as 4294967292, falls through and is kept as a
        // double of the same value.
        if (read.ec == std::errc() && integer >= INT_MIN && integer <= INT_MAX)
            return boost::make_shared<CPDFNumber>(m_document, static_cast<int>(integer));
    }
    // from_chars wants a digit before the point.
    if (digits.find('.') == (negative ? 1u : 0u))
        digits.insert(negative ? 1 : 0, "0");
    // After the insertion, ".5" reads as "0.5" and "-.5" as "-0.5"; an integer's text has no
    // point, so it goes through unchanged.
    first = digits.c_str();
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(first, first + digits.size(), value);
    // A result out of double's range or not finite is an error.
    if (read.ec != std::errc() || !std::isfinite(value))
        Fail("Error while parsing number ");
    return boost::make_shared<CPDFNumber>(m_document, value);
}

boost::shared_ptr<CPDFString> CPDFParser::ParseString()
{
    ZAV::CChunkBuffer bytes(kStringChunkSize);
    bool hex = false;
    char first = GetChar(nullptr);
    if (first == '(') {
        // Literal strings are read byte by byte from the source: their line
        // ends are content, not structure.
        int depth = 0;
        for (;;) {
            // SourceReadByte gives a negative value at the end of the data, meaning the closing
            // parenthesis never came.
            int byte = SourceReadByte();
            if (byte < 0)
                Fail("Missing end delimiter!");
            // Unescaped parentheses must balance and are kept as content, so "(a(b)c)" holds
            // "a(b)c".
            if (byte == '(') {
                ++depth;
            } else if (byte == ')') {
                if (depth == 0)
                    break;
                --depth;
            } else if (byte == '\\') {
                int next = SourceReadByte();
                if (next < 0)
                    Fail("Missing end delimiter!");
                // Up to three octal digits make one byte: "\101" is 65 and "\0" alone is 0. A
                // non-octal byte that ends the run early is put back by seeking back one byte.
                if (next >= '0' && next <= '7') {
                    int value = next - '0';
                    for (int i = 1; i < 3; ++i) {
                        int digit = SourceReadByte();
                        if (digit < '0' || digit > '7') {
                            if (digit >= 0)
                                SourceSeek(SourceTell() - 1);
                            break;
                        }
                        value = value * 8 + (digit - '0');
                    }
                    // Three digits can reach 511, as in "\777"; anything above 255 is refused.
                    if (value >= 256)
                        Fail("Invalid Character while parsing string, expecting octal number < 256 ");
                    bytes.AppendChar(static_cast<char>(value));
                    continue;
                }
                switch (next) {
                // A backslash before a line end (LF, CR or CRLF) joins the lines and adds no byte.
                case '\n':
                    continue;
                case '\r': {
                    int after = SourceReadByte();
                    if (after >= 0 && after != '\n')
                        SourceSeek(SourceTell() - 1);
                    continue;
                }
                case 'n':
                    byte = 10;
                    break;
                case 'r':
                    byte = 13;
                    break;
                case 't':
                    byte = 9;
                    break;
                case 'b':
                    byte = 8;
                    break;
                case 'f':
                    byte = 12;
                    break;
                // Any other escaped byte stands for itself, so "\(" gives '(' and "\q" gives 'q'.
                default:
                    byte = next;
                    break;
                }
            }
            bytes.AppendChar(static_cast<char>(byte));
        }
    } else if (first == '<') {
        hex = true;
        // Writers wrap long hex strings over lines and group their digits with
        // blanks; white space between the digits carries nothing.
        auto nextHexChar = [this]() {
            char c = GetChar(nullptr);
            while (IsWhitespace(c))
                c = GetChar(nullptr);
            return c;
        };
        for (;;) {
            char high = nextHexChar();
            if (high == '>')
                break;
            int highValue = HexDigitValue(high);
            if (highValue < 0)
                Fail("Invalid Character while parsing string, expecting hex digit ");
            char low = nextHexChar();
            int lowValue = HexDigitValue(low);
            // An odd last digit is paired with 0, and the character after it is read again:
            // "<ABC>" gives the bytes AB and C0, and "<A G>" fails on the G.
            if (lowValue < 0) {
                UngetChar();
                lowValue = 0;
            }
            bytes.AppendChar(static_cast<char>(highValue * 16 + lowValue));
        }
    } else {
        UngetChar();
        Fail("Invalid Character while parsing string ");
    }
    bytes.AppendChar(0);
    CPDFByteArray data;
    bytes.CopyTo(data);
    boost::shared_ptr<CPDFString> result = boost::make_shared<CPDFString>(m_document, data);
    // Records whether the string was written in hex form.
    result->SetHex(hex);
    return result;
}

boost::shared_ptr<CPDFName> CPDFParser::ParseName()
{
    return boost::make_shared<CPDFName>(m_document, ParseNameText());
}

std::string CPDFParser::ParseNameText()
{
    if (GetChar(nullptr) != '/') {
        UngetChar();
        Fail("Invalid Character while parsing ");
    }
    std::string text = "/";
    for (;;) {
        char c = GetChar(nullptr);
        // The delimiter that ends the name is put back for the caller.
        if (IsDelimiter(c)) {
            UngetChar();
            break;
        }
        // A '#' must be followed by two hex digits giving one byte, so "/A#20B" reads as "/A B".
        if (c == '#') {
            int high = HexDigitValue(GetChar(nullptr));
            if (high < 0)
                Fail("Invalid Character while parsing (first char after #is not digit)");
            int low = HexDigitValue(GetChar(nullptr));
            if (low < 0)
                Fail("Invalid Character while parsing (second char after #is not digit)");
            c = static_cast<char>(high * 16 + low);
        }
        text.push_back(c);
    }
    // A slash alone is the empty name, legal if rare (ISO 32000-1, 7.3.5).
    return text;
}

boost::shared_ptr<CPDFArray> CPDFParser::ParseArray()
{
    // Created before any reading, so every nested level counts and is uncounted again if an
    // exception leaves this method.
    NestingGuard guard(*this);
    boost::shared_ptr<CPDFArray> array = boost::make_shared<CPDFArray>(m_document);
    if (GetChar(nullptr) != '[') {
        UngetChar();
        Fail("Error while parsing Array");
    }
    SkipBlanks();
    for (;;) {
        char c = GetChar(nullptr);
        if (c == ']')
            break;
        // A 0 byte before the ']', as at the end of the data, ends the array with an error.
        if (c == 0)
            Fail("Error while parsing Array");
        UngetChar();
        int64_t before = SourceTell();
        boost::shared_ptr<CPDFObjectBase> element = ParseObject();
        // A character that starts no object is consumed by nothing: stop
        // here rather than read the same character for ever.
        if (SourceTell() == before)
            Fail("Error while parsing Array");
        array->Add(element);
        SkipBlanks();
    }
    // What was just read from the file is not a change to it.
    array->SetModified(false);
    return array;
}

boost::shared_ptr<CPDFDictionary> CPDFParser::ParseDictionary()
{
    NestingGuard guard(*this);
    boost::shared_ptr<CPDFDictionary> dictionary = boost::make_shared<CPDFDictionary>(m_document);
    if (!MatchLiteral("<<"))
        Fail("Invalid Dict Marker");
    SkipBlanks();
    for (;;) {
        // At the end of the data, the entries read so far are returned without an error.
        if (IsAtEnd())
            break;
        if (MatchLiteral(">>"))
            break;
        // The key is only text: no name object is made for it.
        const std::string key = ParseNameText();
        SkipBlanks();
        boost::shared_ptr<CPDFObjectBase> value;
        bool last = false;
        // A key directly followed by ">>" gets null and closes the dictionary, with a note.
        if (MatchLiteral(">>")) {
            AddMessage("Dictionary's last key entry missess value. Setting value to null.");
            value = boost::make_shared<CPDFNull>(m_document);
            last = true;
        } else {
            value = ParseObject();
        }
        // A duplicate key is noted, then Set replaces the earlier value, so "<</A 1 /A 2>>" ends
        // with /A 2.
        if (dictionary->HasKey(key)) {
            std::string message = "Duplicate Dictionary entry has been found: " + key;
            AddMessage(message.c_str());
        }
        dictionary->Set(key, value);
        if (last)
            break;
        SkipBlanks();
    }
    dictionary->SetModified(false);
    return dictionary;
}

// Accepts LF or CRLF. A CR alone is also accepted, with a note, and the byte after it is put back;
// anything else rewinds to the mark and answers false.
bool CPDFParser::CheckLineEnd()
{
    ParserPosition mark = SavePosition();
    int byte = SourceReadByte();
    if (byte == '\n')
        return true;
    if (byte == '\r') {
        int next = SourceReadByte();
        if (next == '\n')
            return true;
        if (next >= 0)
            SourceSeek(SourceTell() - 1);
        AddMessage("Ignoring incomplete carriage return after stream or xref!");
        return true;
    }
    RestorePosition(mark);
    return false;
}

// A /Length given as a reference is resolved through the document, which may read elsewhere in the
// source. A real, missing or unresolved value is an error.
long long CPDFParser::ReadStreamLength(CPDFDictionary& dictionary)
{
    // A missing entry gets the typed getters' message.
    boost::shared_ptr<CPDFObjectBase> entry = dictionary.RequiredEntry("/Length", nullptr);
    if (entry && entry->GetType() == ptRef) {
        boost::shared_ptr<CPDFObject> target = static_cast<CPDFRef*>(entry.get())->GetReferencedObject(nullptr, false);
        entry = target ? target->GetInnerObject() : boost::shared_ptr<CPDFObjectBase>();
    }
    if (!entry || entry->GetType() != ptInteger)
        Fail("/Length must be integer");
    return static_cast<CPDFNumber*>(entry.get())->GetInteger();
}

boost::shared_ptr<CPDFObject> CPDFParser::ParseIndirectObject()
{
    // Both numbers are read before either is checked, so "1.5 0 obj" fails on the number type, not
    // on the syntax.
    boost::shared_ptr<CPDFNumber> number = ParseNumber();
    SkipBlanks();
    boost::shared_ptr<CPDFNumber> generation = ParseNumber();
    SkipBlanks();
    if (number->GetType() != ptInteger)
        Fail("Integer expected for object number");
    if (generation->GetType() != ptInteger)
        Fail("Integer expected for generation number");
    int objectNumber = number->GetInteger();
    int generationNumber = generation->GetInteger();

    if (!MatchLiteral("obj"))
        Fail("'obj' expected");
    SkipBlanks();
    boost::shared_ptr<CPDFObjectBase> inner = ParseObject();
    SkipBlanks();

    boost::shared_ptr<CPDFObject> result = boost::make_shared<CPDFObject>(m_document, inner);
    if (MatchLiteral("stream")) {
        // The stream data starts right after the line end that follows "stream".
        if (!CheckLineEnd())
            Fail("'EOL' expected");
        ParserPosition dataStart = SavePosition();
        if (!inner || inner->GetType() != ptDictionary)
            Fail("Stream object has no dictionary attached");
        // An indirect /Length is read from elsewhere in the file; the mark
        // brings us back to the data afterwards.
        long long length = ReadStreamLength(*static_cast<CPDFDictionary*>(inner.get()));
        if (length < 0)
            Fail("/Length must be positive");
        RestorePosition(dataStart);
        // Checked against the bytes really there before anything is taken.
        if (length > SourceLength() - dataStart.position) {
            char message[160];
            std::snprintf(message, sizeof message,
                          "Stream /Length %lld of object %d %d reaches beyond the end of the file!", length,
                          objectNumber, generationNumber);
            Fail(message);
        }
        size_t count = static_cast<size_t>(length);
        const unsigned char* data = nullptr;
        if (count > 0) {
            size_t got = count;
            // ReadAvailable sets got to the count it delivered, which must equal the /Length.
            data = GetSource()->ReadAvailable(got);
            if (got != count || data == nullptr)
                Fail("Unable to read stream data");
        }
        result->SetStreamData(data, static_cast<int>(count));

        ZAV::String skipped;
        // The last nine characters of skipped are taken as "endstream"; any non-white byte before
        // them means the data ran past /Length. With /Length 10 and "0123456789XY\nendstream", the
        // "XY" raises the note and only the first ten bytes are kept.
        ReadUntilLiteral("endstream", skipped);
        const char* text = skipped.GetText();
        size_t skippedLength = skipped.GetLength();
        size_t keyword = skippedLength >= 9 ? skippedLength - 9 : 0;
        for (size_t i = 0; i < keyword; ++i) {
            if (!IsWhitespace(static_cast<unsigned char>(text[i]))) {
                AddMessage("Stream data is longer than its /Length; the rest is ignored.");
                break;
            }
        }
        SkipBlanks();
    }
    // Anything other than "endobj" after the object or its stream is an error that names the
    // object.
    if (!MatchLiteral("endobj")) {
        char message[128];
        std::snprintf(message, sizeof message, "'endobj' missing for ' %d %d obj'", objectNumber, generationNumber);
        Fail(message);
    }
    result->SetObjectNumber(objectNumber);
    result->SetGenerationNumber(generationNumber);
    // An object just read starts out unmodified.
    result->SetModified(false);
    return result;
}

}  // namespace ZAVPDF
