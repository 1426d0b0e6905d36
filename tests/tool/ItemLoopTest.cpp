// The one decision of every command that works through many items: a fault
// of the item is logged and skipped, a failure of the system (a write or a
// read it could not do) ends the job of the kind it was given where it
// struck, told by the item's line or by its own text as the loop asks.
#include "tool/ItemLoop.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

using namespace ZAV;

namespace {

// Builds the line the loop reports for an item: the failure's text after "Can't process item 2! ",
// so a failure "Damaged!" becomes "Can't process item 2! Damaged!". Every expected text in the
// tests below is formed with this prefix.
String Describe(const char* failure)
{
    String line;
    line.Format("Can't process item 2! %s", failure);
    return line;
}

// Records what one call of the loop came to: ran holds Run's return value, and when a
// CTextException escapes, thrown is set and text and kind hold its text and failure kind. When
// nothing is thrown, kind stays Input.
struct Outcome {
    bool ran = false;
    bool thrown = false;
    std::string text;
    TextFailureKind kind = TextFailureKind::Input;
};

// Only CTextException is caught here, so any other exception still reaches the test.
Outcome RunItem(CItemLoop& loop, void (*fail)())
{
    Outcome outcome;
    try {
        outcome.ran = loop.Run(fail, Describe);
    } catch (const CTextException& e) {
        outcome.thrown = true;
        outcome.text = e.GetText();
        outcome.kind = e.GetKind();
    }
    return outcome;
}

}  // namespace

// Each case runs against both ending texts. A fresh log and loop first take an item that succeeds,
// so the failing item follows a good one.
TEST(ItemLoop, SkipsAFaultOfTheItemAndEndsTheJobOnAFailureOfTheSystem)
{
    const struct {
        const char* name;
        void (*fail)();
        TextFailureKind kind;
        const char* text;
    } cases[] = {
        {"damaged item", [] { ThrowTextException("Damaged!"); }, TextFailureKind::Input, "Damaged!"},
        {"folder not writable", [] { ThrowErrno("Error writing file 'a'!", EACCES); }, TextFailureKind::Input,
         "Error writing file 'a'! Access is denied."},
        {"full disk", [] { ThrowErrno("Error writing file 'a'!", ENOSPC); }, TextFailureKind::SystemWrite,
         "Error writing file 'a'! There is not enough space on the disk."},
        {"file-size limit", [] { ThrowErrno("Error writing file 'a'!", EFBIG); }, TextFailureKind::SystemWrite,
         "Error writing file 'a'! The file would exceed the file size limit."},
        {"own store unreadable", [] { ThrowSystemReadFailure("Can't read temporary stream file!", EIO); },
         TextFailureKind::SystemRead, "Can't read temporary stream file! The device could not read or write the data."},
    };
    for (const auto& c : cases) {
        for (CItemLoop::EndingText ending : {CItemLoop::EndingText::ItemLine, CItemLoop::EndingText::OwnText}) {
            SCOPED_TRACE(std::string(c.name) + (ending == CItemLoop::EndingText::ItemLine ? ", item line" : ", own"));
            // A fresh folder for each pass, so the check that the log file is absent sees only
            // this pass.
            ZAVTest::TempDir dir;
            CLogFile log(dir.File("log.txt").c_str());
            CItemLoop loop(log, ending);
            EXPECT_TRUE(loop.Run([] {}, Describe));
            const Outcome outcome = RunItem(loop, c.fail);
            const std::string line = std::string("Can't process item 2! ") + c.text;
            EXPECT_FALSE(outcome.ran);
            // Input faults, EACCES among them, are logged as the item's line, kept as the first
            // failure, and swallowed. ENOSPC, EFBIG and EIO instead throw with their own kind.
            if (c.kind == TextFailureKind::Input) {
                EXPECT_FALSE(outcome.thrown);
                EXPECT_EQ(ZAVTest::ReadText(dir.File("log.txt")), line + "\n");
                EXPECT_EQ(std::string(loop.FirstFailure().GetText()), line);
            } else {
                EXPECT_TRUE(outcome.thrown);
                EXPECT_EQ(outcome.kind, c.kind);
                // With ItemLine the thrown text is the line Describe built. With OwnText it is the
                // failure's own text, without the item prefix.
                EXPECT_EQ(outcome.text, ending == CItemLoop::EndingText::ItemLine ? line : std::string(c.text));
                // A failure that ends the job writes no log line, so the log file is never
                // created, and no first failure is kept.
                EXPECT_FALSE(ZAVTest::FileExists(dir.File("log.txt")));
                EXPECT_EQ(loop.FirstFailure().GetLength(), 0);
            }
        }
    }
}

// Two faulty items in a row: FirstFailure holds the first one's line, while RethrowLastFault
// throws the second exception unchanged, with code 7 and the bare text "second".
TEST(ItemLoop, KeepsTheFirstFaultAndGivesBackTheLast)
{
    ZAVTest::TempDir dir;
    CLogFile log(dir.File("log.txt").c_str());
    CItemLoop loop(log, CItemLoop::EndingText::OwnText);
    EXPECT_FALSE(loop.Run([] { ThrowTextException("first"); }, Describe));
    EXPECT_FALSE(loop.Run([] { throw CTextException(7, "second"); }, Describe));
    EXPECT_STREQ(loop.FirstFailure().GetText(), "Can't process item 2! first");
    try {
        loop.RethrowLastFault();
        FAIL() << "nothing thrown";
    } catch (const CTextException& e) {
        EXPECT_STREQ(e.GetText(), "second");
        EXPECT_EQ(e.GetCode(), 7);
    }
    // Anything but the library's failure is no item's fault: it passes.
    EXPECT_THROW(loop.Run([] { throw 5; }, Describe), int);
}

TEST(ItemLoop, TheOnlyItemOfAJobEndsItWithItsLineOfEveryKind)
{
    const struct {
        void (*fail)();
        TextFailureKind kind;
    } cases[] = {
        {[] { ThrowTextException("Damaged!"); }, TextFailureKind::Input},
        {[] { ThrowTextException("Damaged!", TextFailureKind::SystemWrite); }, TextFailureKind::SystemWrite},
        {[] { ThrowTextException("Damaged!", TextFailureKind::SystemRead); }, TextFailureKind::SystemRead},
    };
    for (const auto& c : cases) {
        try {
            // Unlike Run, RunSole throws the item's line for every kind, Input included, and keeps
            // each kind. A successful item throws nothing.
            CItemLoop::RunSole(c.fail, Describe);
            ADD_FAILURE() << "nothing thrown";
        } catch (const CTextException& e) {
            EXPECT_STREQ(e.GetText(), "Can't process item 2! Damaged!");
            EXPECT_EQ(e.GetKind(), c.kind);
        }
    }
    EXPECT_NO_THROW(CItemLoop::RunSole([] {}, Describe));
}
