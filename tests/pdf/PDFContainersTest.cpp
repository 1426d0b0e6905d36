// Arrays, dictionaries and indirect objects: their exact text, key order,
// typed getters with their messages, and the writing of streams.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "pdf/objects/PDFArray.h"
#include "pdf/objects/PDFDictionary.h"
#include "pdf/document/PDFDocument.h"
#include "pdf/objects/PDFFactories.h"
#include "pdf/objects/PDFName.h"
#include "pdf/objects/PDFNumber.h"
#include "pdf/objects/PDFObject.h"
#include "pdf/objects/PDFRef.h"
#include "pdf/objects/PDFString.h"
#include "support/ThrownText.h"

using namespace ZAVPDF;
using ZAVTest::ThrownText;

namespace {

// Writes the object through WriteTo, the path that goes into a file, so tests can set it against
// ToPDFString; for an indirect array the two texts differ.
std::string Written(CPDFObjectBase& object)
{
    std::ostringstream stream;
    object.WriteTo(stream);
    return stream.str();
}

}  // namespace

// An empty array prints as its two brackets alone; reals print zeros and whole values with two
// decimals and keep the digits they were given (595.2756 stays 595.2756), as the expected text
// shows.
TEST(PDFContainersTest, ArrayTextSeparatesElementsWithOneBlank)
{
    CPDFDocument d;
    EXPECT_EQ("[]", CPDFArray(&d).ToPDFString());
    boost::shared_ptr<CPDFArray> array = CreatePDFArrayOf4Reals(&d, 0, 0, 595.2756, 841.89);
    EXPECT_EQ("[0.00 0.00 595.2756 841.89]", array->ToPDFString());
    boost::shared_ptr<CPDFArray> nested = CreatePDFArray(&d);
    nested->Add(CreatePDFArrayOf3Integers(&d, 1, 2, 3));
    nested->Add(CreatePDFArray(&d));
    nested->Add(CreatePDFName(&d, "/N"));
    nested->Add(CreatePDFString(&d, "s", false));
    nested->Add(CreatePDFRef(&d, 4, 1));
    boost::shared_ptr<CPDFDictionary> inner = CreatePDFDictionary(&d);
    inner->SetInteger("/A", 1);
    nested->Add(inner);
    // A dictionary inside an array opens with a line break before its first key and closes with no
    // blank before the closing bracket of the array.
    EXPECT_EQ("[[1 2 3] [] /N (s) 4 1 R <<\r\n/A 1>>]", nested->ToPDFString());
    // Adding members marks the array as modified and makes it the parent of each added object,
    // checked here on the dictionary.
    EXPECT_TRUE(nested->IsModified());
    EXPECT_EQ(nested.get(), inner->GetParent());
}

TEST(PDFContainersTest, ArrayBoundsTypesAndContains)
{
    CPDFDocument d;
    boost::shared_ptr<CPDFArray> array = CreatePDFIntegerArray(&d, {5, 6});
    // Both ends are checked: -1 and the count, 2, throw the same text.
    EXPECT_EQ("PDF Array index out of bounds!", ThrownText([&] { array->Get(-1); }));
    EXPECT_EQ("PDF Array index out of bounds!", ThrownText([&] { array->Get(2); }));
    // GetTyped throws when the element's type differs from the one asked for, rather than
    // converting the integer to a real.
    EXPECT_EQ("Required object has different type", ThrownText([&] { array->GetTyped(0, ptReal); }));
    EXPECT_EQ("6", array->GetTyped(1, ptInteger)->ToPDFString());
    array->Add(CreatePDFName(&d, "/DeviceRGB"));
    // Names compare without regard to case, so /devicergb is found; a string of the same letters
    // is another type and is not.
    EXPECT_TRUE(array->Contains(CreatePDFName(&d, "/devicergb")));
    EXPECT_FALSE(array->Contains(CreatePDFString(&d, "DeviceRGB", false)));
    EXPECT_FALSE(array->Contains(CreatePDFInteger(&d, 7)));
}

TEST(PDFContainersTest, DictionaryTextKeepsKeyOrderAndSpacing)
{
    CPDFDocument d;
    // An empty dictionary still writes the line break after its opening brackets.
    EXPECT_EQ("<<\r\n>>", CPDFDictionary(&d).ToPDFString());

    CPDFDictionary page(&d);
    page.SetName("/Type", "/Page");
    page.SetRef("/Parent", 2, 0);
    page.Set("/MediaBox", CreatePDFArrayOf4Reals(&d, 0, 0, 612, 792));
    page.SetString("/T", "x", true);
    page.SetBool("/B", false);
    // A name value follows its key with no blank (/Type/Page), other values after one blank; the
    // true flag writes the string in hex; each entry starts on its own CRLF line.
    EXPECT_EQ("<<\r\n/Type/Page\r\n/Parent 2 0 R\r\n/MediaBox [0.00 0.00 612.00 792.00]"
              "\r\n/T <78>\r\n/B false>>",
              page.ToPDFString());

    // A replaced value keeps the key's first place; case makes another key.
    page.SetInteger("/Type", 3);
    // Keys are case-sensitive here, unlike names in Contains, so /type is a sixth key placed last
    // while /Type keeps its first place.
    page.SetInteger("/type", 4);
    EXPECT_EQ(6, page.GetCount());
    EXPECT_EQ("/Type", page.GetOriginalKeys()[0]);
    EXPECT_EQ("3", page.GetEntryAt(0)->ToPDFString());
    EXPECT_EQ("/type", page.GetOriginalKeys()[5]);

    boost::shared_ptr<CPDFDictionary> nested = CreatePDFDictionary(&d);
    nested->Set("/Inner", CreatePDFDictionary(&d));
    EXPECT_EQ("<<\r\n/Inner <<\r\n>>>>", nested->ToPDFString());
}

// Small dictionaries are searched in place, large ones through an index:
// both keep the keys' first places, replace in place and find every key.
TEST(PDFContainersTest, DictionariesOfEverySizeKeepOrderAndFindTheirKeys)
{
    CPDFDocument d;
    // Sizes on both sides of 16 and 17 and one well past them run small and large dictionaries
    // through the same checks.
    for (int size : {1, 16, 17, 40}) {
        CPDFDictionary dictionary(&d);
        for (int i = 0; i < size; ++i)
            dictionary.SetInteger("/K" + std::to_string(i), i);
        dictionary.SetInteger("/K0", 100);
        dictionary.SetInteger("/K" + std::to_string(size - 1), 200);
        ASSERT_EQ(size, dictionary.GetCount()) << size;
        for (int i = 0; i < size; ++i) {
            const std::string key = "/K" + std::to_string(i);
            EXPECT_EQ(key, dictionary.GetOriginalKeys()[static_cast<size_t>(i)]) << size;
            ASSERT_TRUE(dictionary.HasKey(key)) << size << key;
            const int expected = i == size - 1 ? 200 : i == 0 ? 100 : i;
            EXPECT_EQ(std::to_string(expected), dictionary.Get(key)->ToPDFString()) << size << key;
            // GetValues lines up with GetOriginalKeys by position, and Get returns the very object
            // stored at that place.
            EXPECT_EQ(dictionary.Get(key), dictionary.GetValues()[static_cast<size_t>(i)]) << size << key;
        }
        EXPECT_FALSE(dictionary.HasKey("/k0"));
        EXPECT_EQ("Entry '/Missing' not available!", ThrownText([&] { dictionary.Get("/Missing"); }));
        // One past the last index throws, naming the index.
        EXPECT_EQ("Invalid index '" + std::to_string(size) + "'", ThrownText([&] { dictionary.GetEntryAt(size); }));
    }
}

TEST(PDFContainersTest, SkippedReferenceIsLeftOutOfDictionaryButNotOfArray)
{
    CPDFDocument d;
    boost::shared_ptr<CPDFRef> skipped = CreatePDFRef(&d, 9, 0);
    skipped->SetSkip(true);
    CPDFDictionary dictionary(&d);
    dictionary.Set("/Gone", skipped);
    dictionary.SetInteger("/Kept", 1);
    // The skipped reference drops its key and value but not its line break, which leaves an empty
    // line before /Kept.
    EXPECT_EQ("<<\r\n\r\n/Kept 1>>", dictionary.ToPDFString());
    CPDFArray array(&d);
    array.Add(skipped);
    // In an array the skip flag is not looked at, and the reference is written.
    EXPECT_EQ("[9 0 R]", array.ToPDFString());
}

TEST(PDFContainersTest, TypedGettersAndTheirMessages)
{
    CPDFDocument d;
    // AddObject registers the integer as an indirect object and gives it the number the reference
    // below points to.
    boost::shared_ptr<CPDFObject> count = d.AddObject(CreatePDFInteger(&d, 7));
    CPDFDictionary pages(&d);
    pages.SetRef("/Count", count->GetObjectNumber(), 0);
    pages.SetName("/Type", "/Pages");
    pages.Set("/Kids", CreatePDFArray(&d));

    // With true the reference is followed, so the entry resolves to the integer 7.
    EXPECT_EQ(7, pages.GetInteger("/Count", true)->GetInteger());
    EXPECT_EQ(count.get(), pages.GetObject("/Count", true));
    // With false the entry is taken as it stands, a reference, which is not an integer.
    EXPECT_EQ("Requested object '/Count' has different type", ThrownText([&] { pages.GetInteger("/Count", false); }));
    // When the followed target has the wrong type, the message names it as an indirect reference.
    EXPECT_EQ("Requested object '/Count' (indirect reference) has different type",
              ThrownText([&] { pages.GetName("/Count", true); }));
    EXPECT_EQ("Object '/Missing' has not been found!", ThrownText([&] { pages.GetArray("/Missing", true); }));
    // A context text given by the caller goes before the message, separated by one blank.
    EXPECT_EQ("Reading pages Object '/Missing' has not been found!",
              ThrownText([&] { pages.GetArray("/Missing", true, "Reading pages"); }));
    EXPECT_EQ("Entry '/Missing' not available!", ThrownText([&] { pages.Get("/Missing"); }));
    // GetObject throws for a direct entry such as the name in /Type, even when told to follow
    // references.
    EXPECT_EQ("Requested object '/Type' has different type", ThrownText([&] { pages.GetObject("/Type", true); }));
    EXPECT_EQ("/Pages", pages.GetName("/Type", false)->GetName());
    EXPECT_EQ(0, pages.GetArray("/Kids", false)->GetCount());
    EXPECT_EQ(ptArray, pages.GetEntryType("/Kids"));
}

TEST(PDFContainersTest, EntryTextsAndFilters)
{
    CPDFDocument d;
    CPDFDictionary* target = nullptr;
    // CreateIndirectDictionary hands back the inner dictionary through its out parameter, so
    // entries can be set after it is wrapped.
    boost::shared_ptr<CPDFObject> indirect = CreateIndirectDictionary(&d, target);
    target->SetName("/S", "/GoTo");
    d.AddObject(indirect);
    CPDFDictionary dictionary(&d);
    dictionary.SetName("/Type", "/XObject");
    dictionary.SetRef("/A", indirect->GetObjectNumber(), 0);

    EXPECT_EQ("/XObject", dictionary.GetEntryAsText("/Type", false));
    // With true the reference is followed, and the text is that of the target dictionary.
    EXPECT_EQ("<<\r\n/S/GoTo>>", dictionary.GetEntryAsText("/A", true));
    // A missing key gives an empty text rather than throwing.
    EXPECT_EQ("", dictionary.GetEntryAsText("/None", true));
    // The comparison ignores case; a missing key never matches, not even an empty text.
    EXPECT_TRUE(dictionary.EntryTextEquals("/Type", "/xobject"));
    EXPECT_FALSE(dictionary.EntryTextEquals("/None", ""));

    CPDFDictionary filter(&d);
    // An empty filter matches everything; each entry added to the filter must then match an entry
    // of the dictionary.
    EXPECT_TRUE(dictionary.MatchesFilter(&filter));
    filter.SetName("/Type", "/XObject");
    EXPECT_TRUE(dictionary.MatchesFilter(&filter));
    filter.SetName("/Subtype", "/Image");
    EXPECT_FALSE(dictionary.MatchesFilter(&filter));
}

TEST(PDFContainersTest, IndirectObjectTextForms)
{
    CPDFDocument d;
    CPDFObject empty(&d);
    empty.SetObjectNumber(3);
    EXPECT_EQ(111, empty.GetInnerType());
    // No content is the null object: readers warn of an empty body.
    EXPECT_EQ("3 0 obj\r\nnull\r\nendobj\r\n", Written(empty));
    EXPECT_EQ("3 0 obj\r\nnull\r\nendobj\r\n", empty.ToPDFString());

    CPDFObject number(&d, CreatePDFInteger(&d, 3));
    number.SetObjectNumber(5);
    EXPECT_EQ("5 0 obj\r\n3\r\nendobj\r\n", number.ToPDFString());
    EXPECT_EQ("5 0 obj\r\n3\r\nendobj\r\n", Written(number));

    CPDFObject array(&d, CreatePDFArray(&d));
    array.SetObjectNumber(5);
    // ToPDFString puts no line break after an array body, while WriteTo does; for the integer
    // above both write one.
    EXPECT_EQ("5 0 obj\r\n[]endobj\r\n", array.ToPDFString());
    EXPECT_EQ("5 0 obj\r\n[]\r\nendobj\r\n", Written(array));
}

TEST(PDFContainersTest, StreamsAreWrittenWithTheirLengthOnce)
{
    CPDFDocument d;
    CPDFDictionary* dictionary = nullptr;
    boost::shared_ptr<CPDFObject> empty = CreateIndirectDictionary(&d, dictionary);
    empty->SetObjectNumber(1);
    empty->SetHasStream(true);
    // A stream flag with no data writes /Length 0 and an empty stream.
    EXPECT_EQ("1 0 obj\r\n<<\r\n/Length 0>>\r\nstream\r\nendstream\r\nendobj\r\n", Written(*empty));

    boost::shared_ptr<CPDFObject> content = CreateIndirectDictionary(&d, dictionary);
    content->SetObjectNumber(2);
    dictionary->SetName("/Filter", "/FlateDecode");
    // The explicit size keeps the zero byte, where a constructor reading a C string would stop.
    const std::string data("q\n0 0 m\nQ\x00\xFF", 12);
    content->SetStreamData(reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    // /Length is added after the entries already present, and the data runs straight into
    // endstream with no line break added.
    const std::string expected =
        "2 0 obj\r\n<<\r\n/Filter/FlateDecode\r\n/Length 12>>\r\nstream\r\n" + data + "endstream\r\nendobj\r\n";
    EXPECT_EQ(expected, Written(*content));
    // Writing again keeps one /Length in the place it was first added.
    EXPECT_EQ(expected, Written(*content));

    // A stream whose inner object is no dictionary writes no stream.
    CPDFObject odd(&d, CreatePDFInteger(&d, 1));
    odd.SetStreamData(reinterpret_cast<const unsigned char*>("ab"), 2);
    // An object number never set prints as 0, and the stream data is dropped because the inner
    // object is an integer.
    EXPECT_EQ("0 0 obj\r\n1\r\nendobj\r\n", Written(odd));
}

// Stream bytes handed over are taken, not copied; bytes lent by someone
// else are copied, since the object outlives the lender.
TEST(PDFContainersTest, StreamDataHandedOverIsTakenAndLentDataCopied)
{
    CPDFDocument d;
    CPDFObject object(&d, CreatePDFDictionary(&d));
    CPDFByteArray coded(std::vector<unsigned char>{'a', 'b', 'c'});
    const unsigned char* block = coded.GetData();
    // Moving the array in passes over the same block: the pointer is unchanged and the source is
    // left empty.
    object.SetStreamData(std::move(coded));
    EXPECT_TRUE(object.HasStream());
    EXPECT_EQ(object.GetStreamData().GetData(), block);
    EXPECT_EQ(object.GetStreamSize(), 3);
    EXPECT_EQ(coded.GetSize(), 0);

    unsigned char lentBytes[2] = {'x', 'y'};
    CPDFByteArray lent;
    lent.Attach(new unsigned char[2]{'x', 'y'}, 2);
    unsigned char* lentBlock = lent.GetData();
    // Once it no longer owns its block, the array is copied on the way in, so the object owns a
    // block of its own.
    lent.SetOwnsData(false);
    object.SetStreamData(std::move(lent));
    EXPECT_NE(object.GetStreamData().GetData(), lentBlock);
    EXPECT_TRUE(object.GetStreamData().OwnsData());
    ASSERT_EQ(object.GetStreamSize(), 2);
    EXPECT_EQ(0, std::memcmp(object.GetStreamData().GetData(), lentBytes, 2));
    // The lender still owns the original block and frees it here.
    delete[] lentBlock;
}

TEST(PDFContainersTest, ModifiedContentFollowsMembers)
{
    CPDFDocument d;
    boost::shared_ptr<CPDFDictionary> dictionary = CreatePDFDictionary(&d);
    boost::shared_ptr<CPDFArray> array = CreatePDFArray(&d);
    dictionary->Set("/A", array);
    CPDFObject object(&d, dictionary);
    // A freshly built dictionary counts as modified; clearing both flags makes the object report
    // unmodified content.
    EXPECT_TRUE(object.HasModifiedContent());
    dictionary->SetModified(false);
    array->SetModified(false);
    EXPECT_FALSE(object.HasModifiedContent());
    array->Add(CreatePDFInteger(&d, 1));
    // A change in the nested array shows through the dictionary to the object holding it.
    EXPECT_TRUE(object.HasModifiedContent());
    EXPECT_FALSE(CPDFObject(&d).HasModifiedContent());
}

TEST(PDFContainersTest, DeepNestingIsRefusedInsteadOfExhaustingTheStack)
{
    CPDFDocument d;
    boost::shared_ptr<CPDFArray> root = CreatePDFArray(&d);
    boost::shared_ptr<CPDFArray> current = root;
    // 5000 arrays each inside the last; writing them out throws rather than recursing to the
    // bottom.
    for (int i = 0; i < 5000; ++i) {
        boost::shared_ptr<CPDFArray> next = CreatePDFArray(&d);
        current->Add(next);
        current = next;
    }
    EXPECT_EQ("PDF object structure is nested too deeply!", ThrownText([&] { root->ToPDFString(); }));
    // Taking the chain apart from the leaf keeps destruction shallow too.
    std::vector<boost::shared_ptr<CPDFArray>> chain;
    // Holds a pointer to every array from root to leaf, so after the resets below the vector is
    // the last owner from outside the chain.
    for (CPDFObjectPtr node = root; node;) {
        auto* array = static_cast<CPDFArray*>(node.get());
        chain.push_back(boost::static_pointer_cast<CPDFArray>(node));
        node = array->GetCount() ? array->Get(0) : CPDFObjectPtr();
    }
    root.reset();
    current.reset();
    // Popping from the leaf end leaves each array owned by its parent until the parent goes, so
    // each destruction frees at most one child.
    while (!chain.empty())
        chain.pop_back();
}
