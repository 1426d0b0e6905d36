/*
 * CPDFObject is an indirect object: a number, a generation, an inner object, and optional stream
 * bytes. The bytes are held either in memory or as a span of a shared store that is read only on
 * demand. Setting the number, generation or inner object marks the object modified. The walks
 * (CollectReferences, FindDictionaries) pass each object once, keyed by its object key. Cloning
 * enters an empty copy into the target document first and fills in its content afterwards. WriteTo
 * emits the header, the inner object and the stream, with /Length taken from the current stream
 * size.
 */
#include "pdf/objects/PDFObject.h"

#include <cstdio>
#include <utility>

#include "pdf/objects/PDFDictionary.h"
#include "pdf/document/PDFDocument.h"
#include "pdf/objects/PDFNumber.h"
#include "pdf/objects/PDFStreamSink.h"
#include "pdf/document/PDFTransfer.h"
#include "pdf/document/PDFWalkGuard.h"

namespace ZAVPDF {

CPDFObject::CPDFObject(CPDFDocument* document) : CPDFObjectBase(ptObject, document)
{
}

CPDFObject::CPDFObject(CPDFDocument* document, const CPDFObjectPtr& inner)
    : CPDFObjectBase(ptObject, document), m_inner(inner)
{
}

CPDFObject::~CPDFObject() = default;

void CPDFObject::SetObjectNumber(int number)
{
    m_objectNumber = number;
    // Renumbering marks the object modified, so UpdateObject appends it to an incremental update
    // again.
    SetModified(true);
}

void CPDFObject::SetGenerationNumber(int generation)
{
    m_generationNumber = generation;
    SetModified(true);
}

void CPDFObject::SetInnerObject(const CPDFObjectPtr& inner)
{
    m_inner = inner;
    SetModified(true);
}

int CPDFObject::GetInnerType() const
{
    // An object without content reports kPDFNoInnerObject, so checks against ptDictionary fail for
    // it rather than dereferencing null.
    return m_inner ? m_inner->GetType() : kPDFNoInnerObject;
}

const CPDFByteArray& CPDFObject::GetStreamData() const
{
    if (m_store) {
        // The store is read into memory on the first access and then dropped, so later calls and
        // GetStreamSize use the held bytes.
        m_store->ReadInto(m_storedSpan, m_streamData);
        m_store.reset();
    }
    return m_streamData;
}

int CPDFObject::GetStreamSize() const
{
    // The size comes from the span while the bytes are still in the store, so asking for it never
    // reads them.
    return m_store ? static_cast<int>(m_storedSpan.size) : m_streamData.GetSize();
}

void CPDFObject::SetStreamStored(const boost::shared_ptr<CPDFStreamStore>& store, const CPDFStoredSpan& span)
{
    // Held bytes are cleared so that the stream has one source: either the store or memory, never
    // both.
    m_streamData = CPDFByteArray();
    m_store = store;
    m_storedSpan = span;
    m_hasStream = true;
}

void CPDFObject::SetStreamFinished(CPDFFinishedStream&& stream)
{
    if (stream.store)
        SetStreamStored(stream.store, stream.span);
    else
        SetStreamData(std::move(stream.held));
}

void CPDFObject::SetStreamData(const unsigned char* data, int count)
{
    // Dropping the store makes the bytes just given the stream's only source.
    m_store.reset();
    m_streamData.SetData(data, count);
    m_hasStream = true;
}

void CPDFObject::SetStreamData(const CPDFByteArray& data)
{
    m_store.reset();
    m_streamData.Copy(data);
    m_hasStream = true;
}

void CPDFObject::SetStreamData(CPDFByteArray&& data)
{
    m_store.reset();
    m_streamData = std::move(data);
    // A stream the object holds is its own, whoever made the bytes.
    if (!m_streamData.OwnsData())
        m_streamData = CPDFByteArray(m_streamData);
    m_hasStream = true;
}

bool CPDFObject::MarkVisited(CPDFKeySet& visitedKeys) const
{
    const std::string key = GetObjectKey();
    if (visitedKeys.HasKey(key))
        return false;
    // Returns true only on the first visit of a key; a second visit of the same object number and
    // generation stops the walk there.
    visitedKeys.FindOrInsert(key) = 1;
    return true;
}

void CPDFObject::CollectReferences(CPDFObjectMap& map, CPDFKeySet& visitedKeys)
{
    if (!MarkVisited(visitedKeys))
        return;
    if (m_inner) {
        CPDFWalkGuard guard;
        m_inner->CollectReferences(map, visitedKeys);
    }
}

void CPDFObject::FindDictionaries(const boost::shared_ptr<CPDFDictionary>& filter, std::vector<CPDFDictionary*>& result,
                                  CPDFKeySet& visitedKeys)
{
    if (!MarkVisited(visitedKeys))
        return;
    if (m_inner) {
        CPDFWalkGuard guard;
        m_inner->FindDictionaries(filter, result, visitedKeys);
    }
}

bool CPDFObject::HasModifiedContent() const
{
    if (!m_inner)
        return false;
    // A modified inner object counts directly; otherwise its own content is asked in turn.
    if (m_inner->IsModified())
        return true;
    CPDFWalkGuard guard;
    return m_inner->HasModifiedContent();
}

std::string CPDFObject::HeaderLine() const
{
    char header[256];
    std::snprintf(header, sizeof header, "%d %d obj\r\n", m_objectNumber, m_generationNumber);
    return header;
}

std::string CPDFObject::ToPDFString() const
{
    std::string text = HeaderLine();
    // An object without content is the null object (ISO 32000-1, 7.3.9);
    // an empty body would make readers guess.
    if (!m_inner)
        return text + "null\r\nendobj\r\n";
    text += m_inner->ToPDFString();
    const int type = m_inner->GetType();
    // Strings, arrays and dictionaries are followed by endobj directly; any other type gets a line
    // break first.
    if (type == ptString || type == ptArray || type == ptDictionary)
        text += "endobj\r\n";
    else
        text += "\r\nendobj\r\n";
    return text;
}

void CPDFObject::WriteTo(std::ostream& stream)
{
    stream << m_objectNumber << " " << m_generationNumber << " obj\r\n";
    if (m_inner) {
        // Stream bytes are written only when the inner object is a dictionary.
        const bool writeStream = m_hasStream && m_inner->GetType() == ptDictionary;
        if (writeStream) {
            auto* dictionary = static_cast<CPDFDictionary*>(m_inner.get());
            // /Length is set again on every write from the current size, e.g. a 1200-byte stored
            // span gives /Length 1200.
            dictionary->Set("/Length", CPDFObjectPtr(new CPDFNumber(dictionary->GetDocument(), GetStreamSize())));
        }
        m_inner->WriteTo(stream);
        if (writeStream) {
            stream << "\r\nstream\r\n";
            // Stored bytes are copied straight from the store to the output without being loaded
            // into memory.
            if (m_store)
                m_store->CopyTo(m_storedSpan, stream);
            else if (GetStreamSize() > 0)
                stream.write(reinterpret_cast<const char*>(m_streamData.GetData()), GetStreamSize());
            stream << "endstream";
        }
    } else {
        stream << "null";
    }
    stream << "\r\nendobj\r\n";
}

boost::shared_ptr<CPDFObject> CPDFObject::EnterEmptyCopy(CPDFObject* original, CPDFDocument* sourceDocument,
                                                         CPDFDocument* targetDocument, bool addToDocument)
{
    boost::shared_ptr<CPDFObject> copy(new CPDFObject(targetDocument));
    // For CPDFUpdateableDocument, AddUpdateObjectTree just forwards to the document's
    // AddObjectTree.
    if (addToDocument && targetDocument->IsUpdateable())
        targetDocument->AddUpdateObjectTree(copy);
    else
        targetDocument->AddObjectTree(copy);
    // A copy made within the same document gets no transfer entry.
    if (sourceDocument != targetDocument)
        AddTransferEntry(boost::shared_ptr<CTransferObjectsMapEntry>(
            new CTransferObjectsMapEntry(sourceDocument, original, targetDocument, copy)));
    return copy;
}

CPDFObjectPtr CPDFObject::Clone(CPDFDocument* sourceDocument, CPDFDocument* targetDocument,
                                CPDFVisitedMap& referenceMap, CPDFKeySet& keySet, bool addToDocument)
{
    CPDFWalkGuard guard;
    // The empty copy is created and entered into the target before its content is cloned.
    boost::shared_ptr<CPDFObject> copy = EnterEmptyCopy(this, sourceDocument, targetDocument, addToDocument);
    if (m_inner)
        copy->SetInnerObject(
            TransferredOrCloned(m_inner, sourceDocument, targetDocument, referenceMap, keySet, addToDocument));
    // A stored stream is shared with the copy, not read back.
    if (m_hasStream && m_store)
        copy->SetStreamStored(m_store, m_storedSpan);
    else if (m_hasStream)
        copy->SetStreamData(m_streamData);
    return copy;
}

}  // namespace ZAVPDF
