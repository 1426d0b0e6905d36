/*
 * Checks that CTextException and its throw helpers carry a code, an owned copy of the text and a
 * failure kind, and that system reasons are appended to a caller's text. Caught runs a thrower and
 * returns a copy of what it threw, so each test can inspect the result after the throw site is
 * gone. The system-message tests set the platform last error before a helper runs and reset it
 * afterwards. Further cases trace how an errno value becomes a system write, system read or input
 * failure, and check that ThrowTextExceptionLike keeps the kind while it replaces the text.
 */
#include "foundation/text/TextException.h"
#include "platform/LastError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Returns a copy of the thrown exception. If the thrower returns normally, it records a test
// failure and returns an empty exception, so the caller's checks still run instead of the test
// aborting.
CTextException Caught(void (*thrower)())
{
    try {
        thrower();
    } catch (const CTextException& e) {
        return e;
    }
    ADD_FAILURE() << "nothing was thrown";
    return CTextException("");
}

}  // namespace

TEST(TextException, ThrowTextExceptionCarriesCodeZeroAndTheText)
{
    // ThrowTextException with no code gives code 0. A coded constructor keeps its number, and a
    // null text reads back as an empty string.
    const CTextException e = Caught([] { ThrowTextException("Cannot open 'a.pdf'!"); });
    EXPECT_EQ(e.GetCode(), 0);
    EXPECT_STREQ(e.GetText(), "Cannot open 'a.pdf'!");

    const CTextException coded(11, "End of file reached while decoding.\n");
    EXPECT_EQ(coded.GetCode(), 11);
    EXPECT_STREQ(CTextException(nullptr).GetText(), "");
}

TEST(TextException, CopiesOutliveTheirSource)
{
    std::string text = "Error writing to file!";
    auto original = std::make_unique<CTextException>(30, text.c_str());
    // Overwrites the source characters in place, so the checks below pass only if the constructor
    // copied the text.
    text.assign(text.size(), '#');  // the exception keeps its own copy
    CTextException copy(*original);
    CTextException assigned("other");
    assigned = *original;
    // Destroys the source before any check, so the copy and the assigned object cannot be reading
    // its storage.
    original.reset();
    EXPECT_EQ(copy.GetCode(), 30);
    EXPECT_STREQ(copy.GetText(), "Error writing to file!");
    EXPECT_EQ(assigned.GetCode(), 30);
    EXPECT_STREQ(assigned.GetText(), "Error writing to file!");
}

TEST(TextException, ThrowLastErrorAppendsTheSystemText)
{
    // With no pending error, ThrowLastError throws the text alone, with no separator.
    SetLastError(ERROR_SUCCESS);
    EXPECT_STREQ(Caught([] { ThrowLastError("Cannot read!"); }).GetText(), "Cannot read!");

    SetLastError(ERROR_FILE_NOT_FOUND);
    const CTextException e = Caught([] { ThrowLastError("Cannot read!"); });
    // Only the text carries the system error; the code stays 0. Exactly one blank separates the
    // caller's text from the system text.
    EXPECT_EQ(e.GetCode(), 0);
    EXPECT_EQ(std::string(e.GetText()), std::string("Cannot read! ") + GetSystemErrorText(ERROR_FILE_NOT_FOUND));
    // Clears the last error so later tests do not inherit it.
    SetLastError(ERROR_SUCCESS);
}

TEST(TextException, SystemMessageNeverOverflowsItsBuffer)
{
    const std::string system = GetSystemErrorText(ERROR_ACCESS_DENIED);
    char out[kSystemMessageBufferSize];
    EXPECT_EQ(std::string(FormatSystemMessage(ERROR_ACCESS_DENIED, "Open:", out)), "Open: " + system);
    EXPECT_EQ(std::string(FormatSystemMessage(ERROR_ACCESS_DENIED, nullptr, out)), system);

    // Prefix lengths around and past the buffer size. Each result must equal the first
    // kSystemMessageBufferSize - 1 characters of prefix + " " + system text. For 5000, that is all
    // 'p' characters.
    for (size_t prefixLength : {1018u, 1023u, 1024u, 1025u, 5000u}) {
        // A heap buffer of exactly the documented size lets ASan see any overrun.
        auto exact = std::make_unique<char[]>(kSystemMessageBufferSize);
        const std::string prefix(prefixLength, 'p');
        const char* result = FormatSystemMessage(ERROR_ACCESS_DENIED, prefix.c_str(), exact.get());
        const std::string whole = prefix + " " + system;
        EXPECT_EQ(std::string(result), whole.substr(0, kSystemMessageBufferSize - 1)) << prefixLength;
    }

    const std::string longPrefix(3000, 'q');
    SetLastError(ERROR_ACCESS_DENIED);
    try {
        ThrowLastError(longPrefix.c_str());
        FAIL();
    } catch (const CTextException& e) {
        // ThrowLastError cuts a 3000-character prefix to the same length FormatSystemMessage
        // allows, so the thrown text is one below the buffer size.
        EXPECT_EQ(std::strlen(e.GetText()), kSystemMessageBufferSize - 1);
    }
    SetLastError(ERROR_SUCCESS);
}

// A write the system could not do (whatever was written) is told apart from
// a fault of the input, and keeps that kind through copies and new texts.
TEST(TextException, FailedWritesOfTheSystemAreAKindOfTheirOwn)
{
    // The first five errno values must be classed as system write failures; the rest, including 0,
    // as input failures.
    const struct {
        int err;
        bool system;
    } cases[] = {
        {ENOSPC, true},  {EDQUOT, true},  {EFBIG, true},   {EIO, true}, {EROFS, true},
        {EACCES, false}, {ENOENT, false}, {EINVAL, false}, {0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        CTextException thrown("");
        try {
            ThrowErrno("Can't write file 'a.png'!", c.err);
        } catch (const CTextException& e) {
            thrown = e;
        }
        EXPECT_EQ(thrown.IsSystemWriteFailure(), c.system);
        EXPECT_EQ(IsSystemWriteErrno(c.err), c.system);
        // The code a failed call of the platform layer leaves is classed alike.
        EXPECT_EQ(IsSystemWriteCode(ErrnoToLastError(c.err)), c.system);
        // No line break inside the text of any failure.
        EXPECT_EQ(std::string(thrown.GetText()).find_first_of("\r\n"), std::string::npos) << thrown.GetText();

        const CTextException copy(thrown);
        EXPECT_EQ(copy.IsSystemWriteFailure(), c.system);
        try {
            // Replaces the text with a page-level message but keeps the kind of the caught
            // failure.
            ThrowTextExceptionLike(thrown, "Can't extract pictures of page 3!");
        } catch (const CTextException& e) {
            EXPECT_EQ(e.IsSystemWriteFailure(), c.system);
            EXPECT_STREQ(e.GetText(), "Can't extract pictures of page 3!");
        }
    }
    // ENOSPC appends its reason after a single blank.
    EXPECT_STREQ(Caught([] { ThrowErrno("Can't write!", ENOSPC); }).GetText(),
                 "Can't write! There is not enough space on the disk.");
    EXPECT_FALSE(Caught([] { ThrowTextException("Damaged page!"); }).IsSystemWriteFailure());
    // A nonzero code alone does not make a failure a system one.
    EXPECT_EQ(CTextException(22, "coded").GetKind(), TextFailureKind::Input);
}

// The reason of a system failure is its own: a file-size limit is not a full
// disk, and a text that ends in its own separator gets one blank, not two.
TEST(TextException, SystemReasonsAreTheirOwnBehindOneSeparator)
{
    // The first two texts already end in "; ", so the reason follows with no extra blank. The
    // others get one blank after '!'.
    const struct {
        void (*thrower)();
        const char* text;
    } cases[] = {
        {[] { ThrowErrno("Decoder error: Write error; ", ENOSPC); },
         "Decoder error: Write error; There is not enough space on the disk."},
        {[] { ThrowErrno("Decoder error: Write error; ", EFBIG); },
         "Decoder error: Write error; The file would exceed the file size limit."},
        {[] { ThrowErrno("Error writing file 'a.jpg'!", EFBIG); },
         "Error writing file 'a.jpg'! The file would exceed the file size limit."},
        {[] { ThrowErrno("Error writing file 'a.jpg'!", EIO); },
         "Error writing file 'a.jpg'! The device could not read or write the data."},
    };
    for (const auto& c : cases) {
        const CTextException e = Caught(c.thrower);
        EXPECT_STREQ(e.GetText(), c.text);
        EXPECT_EQ(e.GetKind(), TextFailureKind::SystemWrite);
    }
}

// A read of what the program stored for itself that fails is the system's
// failure, and a read: it ends a job as a full disk does, but is no write.
TEST(TextException, FailedReadsOfTheSystemAreAKindOfTheirOwn)
{
    // For every errno here, even 0 and ENOENT, ThrowSystemReadFailure gives the SystemRead kind.
    // For 0 the reason shown is that of EIO, as the line computing the reason expects.
    for (int err : {EIO, 0, ENOENT}) {
        SCOPED_TRACE(err);
        CTextException thrown("");
        try {
            ThrowSystemReadFailure("Can't read temporary stream file!", err);
        } catch (const CTextException& e) {
            thrown = e;
        }
        EXPECT_EQ(thrown.GetKind(), TextFailureKind::SystemRead);
        EXPECT_TRUE(thrown.IsSystemFailure());
        EXPECT_FALSE(thrown.IsSystemWriteFailure());
        const std::string reason = GetSystemErrorText(ErrnoToLastError(err != 0 ? err : EIO));
        EXPECT_EQ(std::string(thrown.GetText()), "Can't read temporary stream file! " + reason);
        try {
            ThrowTextExceptionLike(thrown, "Can't extract pictures of page 1!");
        } catch (const CTextException& e) {
            EXPECT_EQ(e.GetKind(), TextFailureKind::SystemRead);
        }
    }
    // IsSystemFailure covers both system kinds: a full disk counts, a refused permission does not.
    EXPECT_TRUE(Caught([] { ThrowErrno("w", ENOSPC); }).IsSystemFailure());
    EXPECT_FALSE(Caught([] { ThrowErrno("w", EACCES); }).IsSystemFailure());
    EXPECT_FALSE(Caught([] { ThrowTextException("Damaged page!"); }).IsSystemFailure());
    // The kind can also be passed to ThrowTextException directly.
    EXPECT_EQ(Caught([] { ThrowTextException("t", TextFailureKind::SystemRead); }).GetKind(),
              TextFailureKind::SystemRead);
}
