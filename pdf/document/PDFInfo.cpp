/*
 * Holds the document's info texts. A new document starts with header version 1.4, a creator text,
 * and both dates set to the local time now. Reading a file empties these texts (ClearTexts) and
 * then takes the file's /Info strings (TakeFileEntries). Writing builds a fresh indirect /Info
 * dictionary from the non-empty texts. Dates given through the setters pass CheckDate, while dates
 * read from a file are kept as written.
 */
#include "pdf/document/PDFInfo.h"

#include <ctime>
#include <initializer_list>

#include "foundation/text/TextException.h"
#include "pdf/objects/PDFDictionary.h"
#include "pdf/objects/PDFFactories.h"
#include "pdf/objects/PDFObject.h"
#include "pdf/objects/PDFString.h"

namespace ZAVPDF {

CPDFInfo::CPDFInfo(CPDFDocument* document)
    : m_document(document), m_version("1.4"), m_creator("ZAVImage Version 5.0"), m_creationDate(CurrentDate()),
      m_modDate(m_creationDate)
{
}

std::string CPDFInfo::CurrentDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    // localtime_r fills the caller's tm rather than a shared static buffer.
    localtime_r(&now, &local);
    char text[32];
    // "D:" plus fourteen digits makes sixteen characters, well within the buffer.
    std::strftime(text, sizeof text, "D:%Y%m%d%H%M%S", &local);
    return text;
}

std::string CPDFInfo::CheckDate(const std::string& text)
{
    std::string date = text.compare(0, 2, "D:") == 0 ? text : "D:" + text;
    // Only the length is checked: a fourteen-digit text passes once "D:" is prefixed, but its
    // digits are never validated.
    if (date.size() != 16)
        ThrowTextException("Invalid PDF date string. A date value has the format 'D:yyyymmddHHMMSS'!");
    return date;
}

void CPDFInfo::ClearTexts()
{
    for (std::string* text : {&m_title, &m_creator, &m_producer, &m_savedBy, &m_creationDate, &m_modDate, &m_author,
                              &m_subject, &m_keywords})
        text->clear();
}

void CPDFInfo::TakeFileEntries(const CPDFDictionary& info)
{
    const std::pair<const char*, std::string*> entries[] = {
        {"/Title", &m_title},     {"/Creator", &m_creator},           {"/Producer", &m_producer},
        {"/Author", &m_author},   {"/Subject", &m_subject},           {"/Keywords", &m_keywords},
        {"/ModDate", &m_modDate}, {"/CreationDate", &m_creationDate},
    };
    for (const auto& entry : entries) {
        if (!info.HasKey(entry.first))
            continue;
        // A value of another type, or one that cannot be read, is no text.
        try {
            CPDFObjectPtr value = info.GetTypedEntry(entry.first, ptString, true, nullptr);
            *entry.second = static_cast<const CPDFString*>(value.get())->GetText();
        } catch (const CTextException&) {
        }
    }
}

boost::shared_ptr<CPDFObject> CPDFInfo::CreateInfoDictionary() const
{
    CPDFDictionary* dictionary = nullptr;
    boost::shared_ptr<CPDFObject> object = CreateIndirectDictionary(m_document, dictionary);
    const std::pair<const char*, const std::string*> entries[] = {
        {"/Creator", &m_creator},   {"/Title", &m_title},
        {"/Producer", &m_producer}, {"/Author", &m_author},
        {"/Subject", &m_subject},   {"/Keywords", &m_keywords},
        {"/ModDate", &m_modDate},   {"/CreationDate", &m_creationDate},
    };
    // The version and m_savedBy are never written here, and empty texts are left out of the
    // dictionary.
    for (const auto& entry : entries)
        if (!entry.second->empty())
            dictionary->SetString(entry.first, *entry.second, false);
    return object;
}

}  // namespace ZAVPDF
