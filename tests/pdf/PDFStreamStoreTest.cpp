// Streams written through a sink into the document's stream store: written,
// read back and copied exactly as the same bytes held in memory, each stream
// its own span of the one store, with no name left in the folder. A folder
// that refuses the store, or a write, costs no stream: the bytes are held in
// memory instead. A sink dropped before it is finished gives its bytes back.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <sstream>
#include <string>

#include "pdf/document/PDFDocument.h"
#include "pdf/document/PDFTransfer.h"
#include "pdf/objects/PDFDictionary.h"
#include "pdf/objects/PDFFactories.h"
#include "pdf/objects/PDFObject.h"
#include "pdf/objects/PDFStreamSink.h"
#include "pdf/objects/PDFStreamStore.h"
#include "support/FullDisk.h"
#include "support/ScopedEnv.h"
#include "support/TestSupport.h"

using namespace ZAVPDF;

namespace {

// Bytes of every value, longer than one piece of a sink (1 MiB), different
// for each seed.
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

// The bytes written as a coder writes them: small pieces of uneven sizes,
// then, past half, one large write.
CPDFFinishedStream Sunk(const boost::shared_ptr<CPDFStreamStore>& store, const std::string& bytes)
{
    CPDFStreamSink sink(store);
    size_t done = 0;
    for (size_t piece = 1; done < bytes.size() / 2; piece = piece * 7 % 5003 + 1) {
        const size_t count = std::min(piece, bytes.size() - done);
        sink.WriteChecked(bytes.data() + done, count);
        done += count;
    }
    if (done < bytes.size())
        sink.WriteChecked(bytes.data() + done, bytes.size() - done);
    EXPECT_EQ(sink.GetSize(), static_cast<int64_t>(bytes.size()));
    return sink.Finish();
}

boost::shared_ptr<CPDFObject> StreamObject(CPDFDocument& document)
{
    CPDFDictionary* dictionary = nullptr;
    return CreateIndirectDictionary(&document, dictionary);
}

boost::shared_ptr<CPDFObject> ObjectWith(CPDFDocument& document, CPDFFinishedStream&& stream)
{
    boost::shared_ptr<CPDFObject> object = StreamObject(document);
    object->SetStreamFinished(std::move(stream));
    return object;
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
    ZAVTest::ScopedEnv tmpdir("TMPDIR", folder.Path().c_str());
    CPDFDocument document;
    const std::string first = Bytes(2500000, 1);
    const std::string second = Bytes(7, 2);
    const std::string empty;
    const boost::shared_ptr<CPDFStreamStore>& store = document.GetStreamStore();
    EXPECT_EQ(store, document.GetStreamStore());
    int64_t end = 0;
    for (const std::string* bytes : {&first, &second, &empty}) {
        CPDFFinishedStream stream = Sunk(store, *bytes);
        ASSERT_EQ(stream.store, store);
        EXPECT_EQ(stream.span.offset, end);
        EXPECT_EQ(stream.span.size, static_cast<int64_t>(bytes->size()));
        end += stream.span.size;
        boost::shared_ptr<CPDFObject> stored = ObjectWith(document, std::move(stream));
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
    // The store has no name a killed process could leave behind.
    EXPECT_TRUE(ZAVTest::FolderNames(folder.Path()).empty());
}

TEST(PDFStreamStore, CopiesShareTheSpanAndNewBytesReplaceIt)
{
    TransferObjectsMap().Clear();
    CPDFDocument source, target;
    const std::string bytes = Bytes(1200000, 3);
    const boost::shared_ptr<CPDFStreamStore>& store = source.GetStreamStore();
    Sunk(store, Bytes(300, 4));
    boost::shared_ptr<CPDFObject> stored = ObjectWith(source, Sunk(store, bytes));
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

// A coding that fails drops its sink: the next stream starts where the
// failed one did, and the file is no longer than the streams kept.
TEST(PDFStreamStore, AnUnfinishedSinkGivesItsBytesBack)
{
    ZAVTest::TempDir folder;
    auto store = boost::make_shared<CPDFStreamStore>(folder.Path());
    ASSERT_TRUE(store->TakesStreams());
    const CPDFFinishedStream kept = Sunk(store, Bytes(1000, 5));
    {
        CPDFStreamSink dropped(store);
        const std::string bytes = Bytes(3000000, 6);
        dropped.WriteChecked(bytes.data(), bytes.size());
    }
    const CPDFFinishedStream next = Sunk(store, "next");
    EXPECT_EQ(next.span.offset, 1000);
    std::ostringstream copied;
    store->CopyTo(next.span, copied);
    EXPECT_EQ(copied.str(), "next");
    // A second sink while one is open keeps its bytes apart, in memory.
    CPDFStreamSink open(store);
    const CPDFFinishedStream apart = Sunk(store, "apart");
    EXPECT_FALSE(apart.store);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(apart.held.GetData()), 5), "apart");
}

TEST(PDFStreamStore, AFolderWithoutRoomCostsNoStream)
{
    ZAVTest::TempDir base;
    {
        // No folder at all: every stream is held.
        auto store = boost::make_shared<CPDFStreamStore>(base.File("missing"));
        EXPECT_FALSE(store->TakesStreams());
        CPDFDocument document;
        const std::string bytes = Bytes(1500000, 7);
        EXPECT_EQ(DataOf(*ObjectWith(document, Sunk(store, bytes))), bytes);
    }
    ZAVTest::CFullDisk disk(base.File("disk"));
    auto store = boost::make_shared<CPDFStreamStore>(disk.Path());
    ASSERT_TRUE(store->TakesStreams());
    const std::string before = Bytes(2000, 8);
    CPDFFinishedStream first = Sunk(store, before);
    ASSERT_TRUE(first.store);
    disk.Fill();
    ZAVTest::CFullDiskWrites full(disk);
    // Refused half way: the part already in the file comes back with the rest.
    const std::string refused = Bytes(3000000, 9);
    CPDFDocument document;
    CPDFFinishedStream second = Sunk(store, refused);
    EXPECT_FALSE(second.store);
    EXPECT_FALSE(store->TakesStreams());
    EXPECT_EQ(DataOf(*ObjectWith(document, std::move(second))), refused);
    EXPECT_FALSE(Sunk(store, "later").store);
    EXPECT_EQ(DataOf(*ObjectWith(document, std::move(first))), before);
}

}  // namespace
