// The load record, the scope that opens it, and the document's side of
// both: noting what is read and giving it back.
#include "pdf/document/PDFLoadScope.h"

#include "pdf/document/PDFDocument.h"
#include "pdf/objects/PDFObject.h"
#include "pdf/objects/PDFRef.h"

namespace ZAVPDF {

bool CPDFLoadRecord::Close()
{
    if (m_depth == 0)
        return false;
    return --m_depth == 0;
}

void CPDFLoadRecord::NoteLoaded(const boost::shared_ptr<CPDFObject>& object)
{
    if (object && m_loadedSet.insert(object.get()).second)
        m_loaded.push_back(object);
}

void CPDFLoadRecord::NoteResolved(CPDFRef& reference)
{
    if (m_resolved.insert(&reference).second)
        reference.SetNotedByLoadScope(true);
}

void CPDFLoadRecord::Forget(CPDFRef& reference)
{
    m_resolved.erase(&reference);
    reference.SetNotedByLoadScope(false);
}

void CPDFLoadRecord::TakeNotes(std::vector<boost::shared_ptr<CPDFObject>>& loaded, std::vector<CPDFRef*>& resolved)
{
    loaded.swap(m_loaded);
    m_loaded.clear();
    m_loadedSet.clear();
    resolved.assign(m_resolved.begin(), m_resolved.end());
    m_resolved.clear();
    for (CPDFRef* reference : resolved)
        reference->SetNotedByLoadScope(false);
}

CPDFLoadScope::CPDFLoadScope(const boost::shared_ptr<CPDFDocument>& document) : m_document(document)
{
    if (m_document)
        m_document->OpenLoadScope();
}

CPDFLoadScope::~CPDFLoadScope()
{
    try {
        if (m_document)
            m_document->CloseLoadScope();
    } catch (...) {
        // What is not given back stays loaded, as it would without a scope.
    }
}

void CPDFDocument::OpenLoadScope()
{
    m_loadRecord.Open();
}

bool CPDFDocument::WasLoadedInScope(const CPDFObject* object) const
{
    return m_loadRecord.WasLoaded(object);
}

void CPDFDocument::NoteResolvedReference(CPDFRef& reference)
{
    if (m_loadRecord.IsOpen())
        m_loadRecord.NoteResolved(reference);
}

void CPDFDocument::ForgetResolvedReference(CPDFRef& reference)
{
    m_loadRecord.Forget(reference);
}

void CPDFDocument::CloseLoadScope()
{
    if (!m_loadRecord.Close())
        return;
    // Held here until the end, so that nothing is destroyed while the notes
    // are worked through.
    std::vector<boost::shared_ptr<CPDFObject>> loaded;
    std::vector<CPDFRef*> resolved;
    m_loadRecord.TakeNotes(loaded, resolved);
    std::unordered_set<const CPDFObject*> letGo;
    for (const boost::shared_ptr<CPDFObject>& object : loaded)
        if (!object->IsModified() && !object->HasModifiedContent())
            letGo.insert(object.get());
    // The references first: none may keep an object the map lets go of.
    // One that leads elsewhere keeps its target, which the map still holds.
    for (CPDFRef* reference : resolved)
        if (letGo.count(reference->GetCachedObject().get()) != 0)
            reference->ReleaseCachedObject();
    for (const boost::shared_ptr<CPDFObject>& object : loaded)
        if (letGo.count(object.get()) != 0)
            UnloadFileObject(object);
}

}  // namespace ZAVPDF
