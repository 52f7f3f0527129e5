/*
 * Checks the stack of screen states: it starts with Scene at the base, ignores a push of the state
 * already on top, holds at most five entries and never gives up its last one. A refused push or
 * pop leaves the entries as they were and writes a log line.
 */
#include "game/play/ScreenState.h"

#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

// Lists the entries from the base upwards.
std::vector<int32_t> Entries(const CScreenStateStack& stack)
{
    std::vector<int32_t> entries;
    for (int32_t index = 0; index < stack.GetDepth(); ++index)
        entries.push_back(stack.GetEntry(index));
    return entries;
}

TEST(ScreenStates, StartOnTheSceneAndPushOnlyAChange)
{
    CScreenStateStack stack;
    EXPECT_EQ(stack.Get(), Scene);
    EXPECT_EQ(stack.Push(Scene), Scene);
    EXPECT_THAT(Entries(stack), testing::ElementsAre(Scene)) << "an equal state is not pushed";
    EXPECT_EQ(stack.Push(Notepad), Notepad);
    EXPECT_EQ(stack.Push(Map), Map);
    EXPECT_EQ(stack.Push(Map), Map);
    EXPECT_THAT(Entries(stack), testing::ElementsAre(Scene, Notepad, Map));
    stack.Pop();
    EXPECT_EQ(stack.Get(), Notepad);
    stack.Pop();
    EXPECT_EQ(stack.Get(), Scene);
}

TEST(ScreenStates, RefuseAPushOnAFullStackAndAPopOfTheBase)
{
    nf::test::CLogCapture log;
    CScreenStateStack stack;
    stack.Pop();
    EXPECT_TRUE(log.Contains("Screen state 1 is not popped: it is the last one."));
    EXPECT_THAT(Entries(stack), testing::ElementsAre(Scene));

    for (const int32_t state : {Hog, Notepad, Map, Credits})
        stack.Push(state);
    EXPECT_EQ(stack.GetDepth(), 5);
    // The return value is the state asked for even when the push is refused, so Get() is the way
    // to learn what is on top.
    EXPECT_EQ(stack.Push(Notepad), Notepad);
    EXPECT_TRUE(log.Contains("Screen state 4 is not pushed: the stack of 5 states is full."));
    EXPECT_THAT(Entries(stack), testing::ElementsAre(Scene, Hog, Notepad, Map, Credits));
    EXPECT_EQ(stack.Get(), Credits);
    // Of six pops on five entries, four succeed and two are refused. With the refusal at the start
    // of the test, that makes the three log lines counted below.
    for (int pops = 0; pops < 6; ++pops)
        stack.Pop();
    EXPECT_THAT(Entries(stack), testing::ElementsAre(Scene));
    EXPECT_EQ(log.Count("Screen state 1 is not popped: it is the last one."), 3);
}

} // namespace
} // namespace game
