// The saved states of one owner: which state a restore level names, the
// depth ceiling, and the owner's own step (writing its record) that a save
// or restore counts only with.
#include "platform/PlatformLimits.h"
#include "platform/gdi/SavedStateStack.h"

#include <gtest/gtest.h>

namespace {

using Stack = ZAV::Gdi::SavedStateStack<int, ZAV::Gdi::NoSavedPath>;

// Saves 10, 20 ... up to count states.
Stack Saved(int count)
{
    Stack stack;
    for (int i = 1; i <= count; ++i)
        EXPECT_EQ(i, stack.Save(10 * i));
    return stack;
}

TEST(SavedStateStack, RestoreLevelsGoBackRelativelyOrToAnAbsoluteLevel)
{
    const struct {
        int level;
        int restored;  // 0: no such saved state
        int depthAfter;
    } cases[] = {
        {-1, 30, 2}, {-3, 10, 0}, {1, 10, 0}, {3, 30, 2}, {2, 20, 1}, {-4, 0, 3}, {4, 0, 3}, {0, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Stack stack = Saved(3);
        int state = 99;
        EXPECT_EQ(c.restored != 0, stack.Restore(c.level, state));
        EXPECT_EQ(c.restored != 0 ? c.restored : 99, state);
        EXPECT_EQ(c.depthAfter, stack.Depth());
    }
}

// A save past the ceiling keeps nothing and never reaches the owner's step;
// the restores after it count the saves kept.
TEST(SavedStateStack, SavesPastTheDepthCeilingAreRefused)
{
    Stack stack = Saved(ZAV::kMaxSaveDepth);
    EXPECT_TRUE(stack.Full());
    bool stepped = false;
    EXPECT_EQ(0, stack.Save(1, [&] { return stepped = true; }));
    EXPECT_FALSE(stepped);
    int state = 0;
    ASSERT_TRUE(stack.Restore(-1, state));
    EXPECT_EQ(10 * ZAV::kMaxSaveDepth, state);
    EXPECT_FALSE(stack.Restore(ZAV::kMaxSaveDepth, state));
    EXPECT_EQ(ZAV::kMaxSaveDepth, stack.Save(7));
}

// When the owner's step fails the stack is as it was; a restore's step is
// told the level as the number of saves it goes back.
TEST(SavedStateStack, TheOwnersFailedStepLeavesTheStackAsItWas)
{
    Stack stack = Saved(2);
    EXPECT_EQ(0, stack.Save(30, [] { return false; }));
    EXPECT_EQ(2, stack.Depth());
    int state = 5;
    int told = 0;
    EXPECT_FALSE(stack.Restore(1, state, [&](int back) {
        told = back;
        return false;
    }));
    EXPECT_EQ(-2, told);
    EXPECT_EQ(5, state);
    EXPECT_EQ(2, stack.Depth());
    bool stepped = false;
    EXPECT_FALSE(stack.Restore(3, state, [&](int) { return stepped = true; }));
    EXPECT_FALSE(stepped);  // no step for a level that names nothing
    EXPECT_TRUE(stack.Restore(2, state, [](int back) { return back == -1; }));
    EXPECT_EQ(20, state);
}

}  // namespace
