/*
 * Tests game time, which runs through a tree of timer groups down to single timers. A manual clock
 * supplies the elapsed milliseconds; Update turns them into a frame delta, and each group passes
 * it on after applying its own speed and pause. The fixture spends the special first frame in its
 * constructor, so the tests start at time 0. Groups and timers are created by the manager or a
 * group, while TimerPtr handles own a timer and become empty when its group is destroyed.
 */
#include "engine/core/TimeManager.h"

#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

namespace nf::core
{
namespace
{

/// A time system of its own, brought to time 0.
class TimeSystem : public testing::Test
{
protected:
    // The first frame counts 20 ms less than has passed, so exactly 20 leaves the time at 0.
    TimeSystem() { Frame(20); }

    void Frame(int milliseconds)
    {
        m_Clock.Advance(milliseconds);
        m_Time.Update();
    }

    // Declared before the manager, which is constructed with it.
    test::CManualClock m_Clock;
    CTimeManager m_Time{m_Clock};
};

TEST_F(TimeSystem, FirstFrameAdvancesByTheElapsedTimeLess20)
{
    CTimeManager fresh(m_Clock);
    m_Clock.Advance(100);
    fresh.Update();
    EXPECT_EQ(fresh.GetFrameDelta(), 80);

    m_Clock.Advance(16);
    fresh.Update();
    EXPECT_EQ(fresh.GetFrameDelta(), 16);
    EXPECT_EQ(fresh.GetTime(), 96);
    EXPECT_EQ(fresh.GetRootTime(), 96);
    EXPECT_EQ(g_FrameStamp, 96);
    // The source time is not reduced by the 20 ms: 100 + 16 = 116.
    EXPECT_EQ(fresh.GetSourceTime(), 116.0f);
}

// Pauses nest, so the second 5000 ms also fall into the pause, as one resume is still missing.
// What counts is 100 before it and 6 + 10 after it: 116.
TEST_F(TimeSystem, TimeSpentPausedIsSkipped)
{
    const CTimer* timer = m_Time.CreateTimer();
    Frame(100);
    m_Time.Pause(true);
    m_Time.Pause(true);
    m_Clock.Advance(5000);
    m_Time.Pause(false);
    m_Clock.Advance(5000);
    m_Time.Pause(false);

    m_Clock.Advance(6);
    m_Time.Pause(false); // Unbalanced: it must not skip anything.
    Frame(10);
    EXPECT_EQ(m_Time.GetTime(), 116);
    EXPECT_EQ(timer->GetTime(), 116);

    m_Time.Pause(true);
    Frame(50);
    EXPECT_EQ(m_Time.GetFrameDelta(), 0);
    EXPECT_EQ(timer->GetLastIncrement(), 0);
}

TEST_F(TimeSystem, AFixedStepIgnoresTheClockAndTheNextFrameCountsFromIt)
{
    const CTimer* timer = m_Time.CreateTimer();
    m_Clock.Advance(500);
    m_Time.UpdateBy(16);
    EXPECT_EQ(m_Time.GetFrameDelta(), 16);
    EXPECT_EQ(m_Time.GetTime(), 16);
    EXPECT_EQ(g_FrameStamp, 16);
    // A pause and its resume within the frame take nothing from it.
    m_Time.Pause(true);
    m_Time.Pause(false);
    m_Time.UpdateBy(16);
    EXPECT_EQ(timer->GetTime(), 32);

    // The 500 ms from before the fixed steps must not come back, so the delta is 10 and the time
    // 32 + 10 = 42.
    Frame(10);
    EXPECT_EQ(m_Time.GetFrameDelta(), 10);
    EXPECT_EQ(m_Time.GetTime(), 42);
    m_Time.Pause(true);
    m_Time.UpdateBy(16);
    EXPECT_EQ(timer->GetLastIncrement(), 0);
    EXPECT_EQ(timer->GetTime(), 42);
}

TEST_F(TimeSystem, AGameLeftRunningFor25DaysKeepsItsClocksRunning)
{
    const CTimer* timer = m_Time.CreateTimer();
    // 2,160,000,000 ms is more than 2^31, so the product needs 64 bits and is passed on in two
    // halves that each fit an int.
    constexpr int64_t kDays25 = int64_t{25} * 24 * 3600 * 1000;
    Frame(static_cast<int>(kDays25 / 2));
    Frame(static_cast<int>(kDays25 / 2));
    EXPECT_GE(m_Time.GetTime(), 0) << "past 2^31 ms it starts again from 0";
    const int32_t before = m_Time.GetTime();
    const int32_t timerBefore = timer->GetTime();
    // The source's single-precision time has steps of 256 ms by now: a second passes in about four of them.
    int32_t stepped = 0;
    for (int frame = 0; frame < 60; ++frame)
    {
        Frame(16);
        stepped += m_Time.GetFrameDelta();
    }
    // 60 frames of 16 ms are 960 ms, or 3.75 steps of 256. The limits are three whole steps, 768,
    // and one step more than the time that passed, 960 + 256 = 1216.
    EXPECT_GE(stepped, 768);
    EXPECT_LE(stepped, 1216);
    EXPECT_EQ(m_Time.GetTime() - before, stepped);
    EXPECT_EQ(timer->GetTime() - timerBefore, stepped);
}

TEST_F(TimeSystem, SpeedsMultiplyAndPausesAddUpDownTheTree)
{
    CTimerGroup* outer = m_Time.CreateGroup("outer");
    CTimerGroup* inner = outer->CreateGroup("inner");
    CTimer* timer = inner->CreateTimer();
    const CTimer* outside = m_Time.CreateTimer();
    outer->SetSpeed(3);
    inner->SetSpeed(2.9f);
    Frame(10);
    // The fraction of a speed is dropped, so 2.9 acts as 2: 10 * 3 * 2 = 60.
    EXPECT_EQ(timer->GetTime(), 60);

    outer->Pause(true);
    Frame(10);
    EXPECT_EQ(inner->GetTime(), 60);
    EXPECT_EQ(timer->GetTime(), 60);
    EXPECT_EQ(outside->GetTime(), 20);

    inner->Pause(true);
    m_Time.Pause(true);
    // The depth adds a group's own pause to those of its ancestors: inner, outer and the root make
    // 3.
    EXPECT_EQ(inner->GetPauseDepth(), 3);
    EXPECT_EQ(outer->GetPauseDepth(), 2);
}

TEST_F(TimeSystem, PauseCountAndSpeedStayInTheirRanges)
{
    CTimer* timer = m_Time.CreateTimer();
    timer->Pause(false);
    EXPECT_FALSE(timer->IsPaused());
    // One pause more than the count can hold; it stays at 255 and does not wrap to 0.
    for (int i = 0; i < 256; ++i)
        timer->Pause(true);
    EXPECT_EQ(timer->GetPauseCount(), 255);

    timer->SetSpeed(1e20f);
    EXPECT_EQ(timer->GetSpeed(), 127.0f);
}

TEST_F(TimeSystem, ANameFindsItsNewestGroupUntilThatOneIsDestroyed)
{
    CTimerGroup* first = m_Time.CreateGroup("qe_actions");
    CTimerGroup* second = m_Time.CreateGroup("qe_actions");
    EXPECT_EQ(m_Time.FindGroup("qe_actions"), second);
    // Destroying the older group must leave the name's entry alone, since it now refers to the
    // newer one.
    first->Destroy();
    EXPECT_EQ(m_Time.FindGroup("qe_actions"), second) << "the name is the newer group's";
    second->Destroy();
    EXPECT_EQ(m_Time.FindGroup("qe_actions"), nullptr);
}

TEST_F(TimeSystem, DestroyingAGroupTakesItsSubtreeAndEmptiesItsHandles)
{
    CTimerGroup* group = m_Time.CreateGroup("scene");
    CTimer* timer = group->CreateGroup("clip")->CreateTimer();
    TimerPtr handle(timer);
    const TimerPtr moved(group->CreateTimer());
    // A null group means the root, so this timer leaves the subtree before it is destroyed.
    moved->SetGroup(nullptr);

    m_Time.DestroyGroup(group);
    // Repeated destruction is ignored, as are a timer that went with its group and the attempt to
    // destroy the root.
    m_Time.DestroyGroup(group);
    m_Time.DestroyTimer(timer);
    m_Time.DestroyGroup(m_Time.GetRootGroup());
    Frame(10);

    EXPECT_FALSE(handle);
    EXPECT_EQ(moved.GetTime(), 10);
    EXPECT_EQ(m_Time.GetGroupCount(), 1u);
    EXPECT_EQ(m_Time.GetTimerCount(), 1u);
    EXPECT_EQ(m_Time.FindGroup("clip"), nullptr);
}

TEST_F(TimeSystem, AGroupCanBeClonedBelowItselfButNotMovedThere)
{
    CTimerGroup* group = m_Time.CreateGroup("scene");
    CTimerGroup* child = group->CreateGroup("clip");
    child->CreateTimer();
    group->SetSpeed(2);
    Frame(10);

    // The copy is placed inside the very subtree being copied and must not copy itself in turn.
    // That gives the root, scene, clip and their two copies: five groups and two timers.
    const CTimerGroup* clone = group->Clone(child);
    EXPECT_TRUE(clone->GetName().IsEmpty());
    EXPECT_EQ(m_Time.GetGroupCount(), 5u);
    EXPECT_EQ(m_Time.GetTimerCount(), 2u);

    // Would make the group its own ancestor, so the call leaves the tree as it is.
    group->SetParent(child);
    Frame(10);
    // The copy starts with the 20 ms of its original and also has its speed of 2, on top of the 2
    // it inherits from scene: 20 + 40 = 60.
    EXPECT_EQ(clone->GetTime(), 20 + 2 * 2 * 10);

    // Moves the child below the root, away from the doubled speed, so 10 ms count as 10.
    child->SetParent(nullptr);
    Frame(10);
    EXPECT_EQ(child->GetLastIncrement(), 10);
}

TEST_F(TimeSystem, ACopiedHandleOwnsAnIndependentTimer)
{
    CTimerGroup* group = m_Time.CreateGroup("");
    TimerPtr handle(group->CreateTimer());
    handle.SetSpeed(2);
    Frame(10);

    // Copying a handle creates a second timer in the same group with the same time and speed. It
    // starts at 20 and gains 20, while the paused original stands still.
    TimerPtr copy = handle;
    handle.SetPaused(true);
    Frame(10);
    EXPECT_EQ(handle.GetTime(), 20);
    EXPECT_EQ(copy.GetTime(), 40);
    EXPECT_EQ(copy->GetGroup(), group);

    // Assigning a handle to itself, or resetting it to the timer it already owns, must not destroy
    // that timer.
    copy.Assign(copy);
    copy.Reset(copy.Get());
    // The move destroys the timer handle had before and takes over the other, so one is left.
    handle = std::move(copy);
    EXPECT_EQ(handle.GetTime(), 40);
    EXPECT_EQ(m_Time.GetTimerCount(), 1u);

    // An empty handle still accepts calls: SetTime has no effect and the speed reads as 1.
    handle.Assign(TimerPtr());
    handle.SetTime(5);
    EXPECT_EQ(handle.GetSpeed(), 1.0f);
    EXPECT_EQ(m_Time.GetTimerCount(), 0u);
}

} // namespace
} // namespace nf::core
