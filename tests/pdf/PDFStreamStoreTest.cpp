// Streams whose bytes wait in the document's stream store: written, read
// back and copied exactly as the same bytes held in memory, each stream
// its own span of the one store.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "pdf/document/PDFDocument.h"
#include "pdf/document/PDFTransfer.h"
#include "pdf/objects/PDFDictionary.h"
#include "pdf/objects/PDFFactories.h"
#include "pdf/objects/PDFObject.h"
#include "pdf/objects/PDFStreamStore.h"
#include "support/TestSupport.h"
#include "support/ThrownText.h"

using namespace ZAVPDF;

namespace {

// Bytes of every value, longer than one copy piece of the store (1 MiB),
// different for each seed.
std::string Bytes(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    unsigned state = seed;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

std::string FileWith(const ZAVTest::TempDir& folder, const std::string& name, const std::string& bytes)
{
    const std::string path = folder.File(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

boost::shared_ptr<CPDFObject> StreamObject(CPDFDocument& document)
{
    CPDFDictionary* dictionary = nullptr;
    return CreateIndirectDictionary(&document, dictionary);
}

std::string Written(CPDFObject& object)
{
    std::ostringstream text;
    object.WriteTo(text);
    return text.str();
}

std::string DataOf(const CPDFObject& object)
{
    const CPDFByteArray& data = object.GetStreamData();
    return std::string(reinterpret_cast<const char*>(data.GetData()), static_cast<size_t>(data.GetSize()));
}

TEST(PDFStreamStore, StoredStreamsWriteAndReadBackAsHeldOnes)
{
    ZAVTest::TempDir folder;
    CPDFDocument document;
    const std::string first = Bytes(2500000, 1);
    const std::string second = Bytes(7, 2);
    const std::string empty;
    const boost::shared_ptr<CPDFStreamStore>& store = document.GetStreamStore();
    EXPECT_EQ(store, document.GetStreamStore());
    for (const std::string* bytes : {&first, &second, &empty}) {
        boost::shared_ptr<CPDFObject> stored = StreamObject(document);
        const CPDFStoredSpan span = store->AppendFile(FileWith(folder, "coded", *bytes).c_str());
        stored->SetStreamStored(store, span);
        EXPECT_EQ(span.size, static_cast<int64_t>(bytes->size()));
        EXPECT_EQ(stored->GetStreamSize(), static_cast<int>(bytes->size()));
        boost::shared_ptr<CPDFObject> held = StreamObject(document);
        held->SetStreamData(reinterpret_cast<const unsigned char*>(bytes->data()), static_cast<int>(bytes->size()));
        EXPECT_EQ(Written(*stored), Written(*held)) << bytes->size();
        // Read back on the first look, then held like any other stream.
        EXPECT_TRUE(stored->IsStreamStored());
        EXPECT_EQ(DataOf(*stored), *bytes);
        EXPECT_FALSE(stored->IsStreamStored());
        EXPECT_EQ(Written(*stored), Written(*held));
    }
}

TEST(PDFStreamStore, CopiesShareTheSpanAndNewBytesReplaceIt)
{
    TransferObjectsMap().Clear();
    ZAVTest::TempDir folder;
    CPDFDocument source, target;
    const std::string bytes = Bytes(1200000, 3);
    const boost::shared_ptr<CPDFStreamStore>& store = source.GetStreamStore();
    store->AppendFile(FileWith(folder, "before", Bytes(300, 4)).c_str());
    boost::shared_ptr<CPDFObject> stored = StreamObject(source);
    stored->SetStreamStored(store, store->AppendFile(FileWith(folder, "coded", bytes).c_str()));
    source.AddObject(stored);
    CPDFVisitedMap references(100);
    CPDFKeySet keys;
    const CPDFObjectPtr copy = stored->Clone(&source, &target, references, keys, false);
    auto* copied = static_cast<CPDFObject*>(copy.get());
    EXPECT_TRUE(copied->IsStreamStored());
    EXPECT_EQ(DataOf(*copied), bytes);
    EXPECT_EQ(DataOf(*stored), bytes);
    stored->SetStreamData(reinterpret_cast<const unsigned char*>("abc"), 3);
    EXPECT_EQ(DataOf(*stored), "abc");
    TransferObjectsMap().Clear();
}

TEST(PDFStreamStore, AMissingFileIsRefusedWithTheSystemsReason)
{
    ZAVTest::TempDir folder;
    CPDFStreamStore store;
    EXPECT_NE(ZAVTest::ThrownText([&] {
                  store.AppendFile(folder.File("missing").c_str());
              }).find("Can't read temporary stream file!"),
              std::string::npos);
    // A refused file takes no room: the next stream starts at 0.
    EXPECT_EQ(store.AppendFile(FileWith(folder, "coded", "xyz").c_str()).offset, 0);
}

}  // namespace
