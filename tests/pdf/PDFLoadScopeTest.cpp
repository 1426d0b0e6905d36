// Load scopes: what a document reads from its file while a scope is open
// leaves the object map when it closes, references drop it, objects changed
// in memory stay, and references that die meanwhile are forgotten safely.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <string>

#include "PDFReadBack.h"
#include "foundation/datasource/DataSource.h"
#include "pdf/document/PDFDocument.h"
#include "pdf/document/PDFLoadScope.h"
#include "pdf/objects/PDFDictionary.h"
#include "pdf/objects/PDFFactories.h"
#include "pdf/objects/PDFNumber.h"
#include "pdf/objects/PDFObject.h"
#include "pdf/objects/PDFRef.h"
#include "support/TestSupport.h"

using namespace ZAVPDF;
using namespace ZAVPDFTest;

namespace {

// A two-page file read back: the first page's object is read at once (as a
// page object is before its pictures are searched), its content stream and
// shared font only through their references.
class LoadScopeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = boost::make_shared<CPDFDocument>();
        ASSERT_NO_FATAL_FAILURE(ReadBackSharedFontDocument(2, dir.File("source.pdf"), input, *document));
        page = document->GetPage(0)->GetPageObject();
        CPDFDictionary* pageDictionary = GetPDFDictionary(page, true);
        contents = static_cast<CPDFRef*>(pageDictionary->Get("/Contents").get());
        font = static_cast<CPDFRef*>(
            pageDictionary->GetDictionary("/Resources", true)->GetDictionary("/Font", true)->Get("/F1").get());
        ASSERT_EQ(ptRef, contents->GetType());
        ASSERT_EQ(ptRef, font->GetType());
        ASSERT_FALSE(contents->HasCachedObject());
        ASSERT_FALSE(font->HasCachedObject());
    }

    bool Held(const CPDFRef* reference) const { return document->HasObjectKey(reference->GetObjectKey()); }

    static std::string Bytes(const CPDFObject& stream)
    {
        return std::string(reinterpret_cast<const char*>(stream.GetStreamData().GetData()),
                           static_cast<size_t>(stream.GetStreamSize()));
    }

    ZAVTest::TempDir dir;
    ZAV::CDataSource input;
    boost::shared_ptr<CPDFDocument> document;
    boost::shared_ptr<CPDFObject> page;
    CPDFRef* contents = nullptr;
    CPDFRef* font = nullptr;
};

TEST_F(LoadScopeTest, WhatAScopeReadsLeavesWithItAndIsReadAgainAlike)
{
    boost::shared_ptr<CPDFObject> kept;
    {
        CPDFLoadScope scope(document);
        EXPECT_TRUE(document->IsLoadScopeOpen());
        kept = contents->GetReferencedObject();
        font->GetReferencedObject();
        EXPECT_TRUE(document->WasLoadedInScope(kept.get()));
        EXPECT_FALSE(document->WasLoadedInScope(page.get()));
        EXPECT_TRUE(Held(contents));
        EXPECT_TRUE(Held(font));
    }
    EXPECT_FALSE(document->IsLoadScopeOpen());
    EXPECT_FALSE(Held(contents));
    EXPECT_FALSE(Held(font));
    EXPECT_FALSE(contents->HasCachedObject());
    EXPECT_FALSE(font->HasCachedObject());
    // What was read before the scope stays.
    EXPECT_TRUE(document->HasObjectKey(page->GetObjectKey()));
    // An object held by shared pointer outlives the scope whole.
    EXPECT_EQ(PageContent("Page 1"), Bytes(*kept));

    // Read outside a scope, it is read anew and stays.
    const boost::shared_ptr<CPDFObject> again = contents->GetReferencedObject();
    EXPECT_NE(kept, again);
    EXPECT_EQ(Bytes(*kept), Bytes(*again));
    EXPECT_TRUE(Held(contents));
    EXPECT_FALSE(document->WasLoadedInScope(again.get()));
}

TEST_F(LoadScopeTest, InnerScopesGiveBackWithTheOutermostAndChangedObjectsStay)
{
    {
        CPDFLoadScope outer(document);
        {
            CPDFLoadScope inner(document);
            font->GetReferencedObject();
        }
        EXPECT_TRUE(Held(font));
        EXPECT_TRUE(font->HasCachedObject());
        GetPDFDictionary(contents->GetReferencedObject(), true)->SetInteger("/Changed", 1);
    }
    EXPECT_FALSE(Held(font));
    EXPECT_FALSE(font->HasCachedObject());
    ASSERT_TRUE(Held(contents));
    ASSERT_TRUE(contents->HasCachedObject());
    EXPECT_EQ(1, GetPDFDictionary(contents->GetReferencedObject(), true)->GetInteger("/Changed", true)->GetInteger());
}

TEST_F(LoadScopeTest, ReferencesThatGoWhileNotedAreForgotten)
{
    boost::shared_ptr<CPDFRef> outliving;
    {
        CPDFLoadScope scope(document);
        {
            // A reference made and dropped inside the scope.
            boost::shared_ptr<CPDFRef> passing = CreatePDFRef(document.get(), font->GetObjectNumber(), 0);
            passing->GetReferencedObject();
        }
        outliving = CreatePDFRef(document.get(), contents->GetObjectNumber(), 0);
        outliving->GetReferencedObject();
    }
    EXPECT_FALSE(outliving->HasCachedObject());
    EXPECT_FALSE(Held(font));

    // A document that goes while a scope is open leaves its references
    // nothing to report to.
    document->OpenLoadScope();
    outliving->GetReferencedObject();
    page.reset();
    document.reset();
    outliving.reset();
}

}  // namespace
