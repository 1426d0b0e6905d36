// Load scopes: a stretch of work (one page's pictures, say) after which the
// document gives back what it read for it. While a scope is open the
// document notes every object it reads from its file, whoever asks for it,
// and every reference that finds its target; when the scope closes, the
// noted references that lead to those objects drop them and the objects
// leave the object map, so a run over many pages holds one page's objects at
// a time. An object changed in memory is kept. Whoever still holds an object
// by shared pointer keeps it alive; a later use through a reference reads it
// from the file again.
#pragma once

#include <boost/shared_ptr.hpp>

#include <unordered_set>
#include <vector>

namespace ZAVPDF {

class CPDFDocument;
class CPDFObject;
class CPDFRef;

// What the open scopes of one document have noted; the document keeps it.
// Scopes nest: what inner scopes note is given back when the outermost
// closes.
class CPDFLoadRecord {
public:
    CPDFLoadRecord() = default;
    CPDFLoadRecord(const CPDFLoadRecord&) = delete;
    CPDFLoadRecord& operator=(const CPDFLoadRecord&) = delete;

    bool IsOpen() const { return m_depth > 0; }
    void Open() { ++m_depth; }
    // True when this closed the outermost scope: the notes are then to be
    // given back (TakeNotes).
    bool Close();

    void NoteLoaded(const boost::shared_ptr<CPDFObject>& object);
    bool WasLoaded(const CPDFObject* object) const { return m_loadedSet.count(object) != 0; }
    // The reference is marked noted; one that is destroyed while noted
    // forgets itself here.
    void NoteResolved(CPDFRef& reference);
    void Forget(CPDFRef& reference);

    // Hands the notes over and empties the record; the references are no
    // longer marked noted.
    void TakeNotes(std::vector<boost::shared_ptr<CPDFObject>>& loaded, std::vector<CPDFRef*>& resolved);

private:
    int m_depth = 0;
    std::vector<boost::shared_ptr<CPDFObject>> m_loaded;
    std::unordered_set<const CPDFObject*> m_loadedSet;
    std::unordered_set<CPDFRef*> m_resolved;
};

// Opens a load scope of a document for its own lifetime. It holds the
// document, so the scope closes on a living document whatever the order in
// which the caller's locals go.
class CPDFLoadScope {
public:
    explicit CPDFLoadScope(const boost::shared_ptr<CPDFDocument>& document);
    ~CPDFLoadScope();
    CPDFLoadScope(const CPDFLoadScope&) = delete;
    CPDFLoadScope& operator=(const CPDFLoadScope&) = delete;

private:
    boost::shared_ptr<CPDFDocument> m_document;
};

}  // namespace ZAVPDF
