/*
 * Tests threads, the lock and the event that other threading code builds on. Failures are reported
 * through return values, such as a second start, a join without a start or the use of a closed
 * object, and the tests check those along with the normal path.
 */
#include "engine/core/Thread.h"

#include "engine/core/CriticalSection.h"
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <memory>

namespace nf::mt
{
namespace
{

TEST(Thread, StartsOnceAndSharesCountersSafely)
{
    constexpr int kRounds = 20'000;
    CCriticalSection section;
    int32_t locked = 0;
    int32_t atomic = 0;
    // Runs on the new thread and on the test's own at once. The lock guards only locked; atomic
    // relies on the atomic increment alone.
    const auto count = [&] {
        for (int i = 0; i < kRounds; ++i)
        {
            AtomicIncrement(&atomic);
            const CScopedLock lock(section);
            ++locked;
        }
    };
    CThread thread;
    EXPECT_FALSE(thread.Join());
    ASSERT_TRUE(thread.Start(count));
    EXPECT_FALSE(thread.Start(count));
    count();
    EXPECT_TRUE(thread.Join());
    EXPECT_EQ(locked, 2 * kRounds);
    // The increment returns the new value, so 40,000 earlier ones give 40,001.
    EXPECT_EQ(AtomicIncrement(&atomic), 2 * kRounds + 1);
}

TEST(Thread, ADetachedThreadOutlivesItsStart)
{
    // Both sides share ownership of the events, because the detached thread may still be inside
    // Set when the test returns.
    const auto go = std::make_shared<CEvent>();
    const auto done = std::make_shared<CEvent>();
    ASSERT_TRUE(CThread::StartDetached([go, done] {
        go->Wait();
        done->Set();
    }));
    go->Set();
    EXPECT_TRUE(done->Wait());
}

TEST(CriticalSection, LetsOnlyItsHolderInAgain)
{
    CCriticalSection section;
    ASSERT_TRUE(section.Enter());
    // The holder may enter again and has to leave as often as it entered. After one Leave the
    // section is still held once, so the other thread is kept out.
    ASSERT_TRUE(section.TryEnter());
    EXPECT_TRUE(section.Leave());
    CThread other;
    other.Start([&] { EXPECT_FALSE(section.TryEnter()); });
    other.Join();
    EXPECT_TRUE(section.Leave());

    section.Delete();
    EXPECT_FALSE(section.Enter());
}

TEST(Event, LetsOneWaiterThroughAndFailsOnceClosed)
{
    CEvent event;
    EXPECT_EQ(event.Wait(1), WaitResult::TimedOut);
    event.Set();
    // Setting an event that is already set adds nothing: one wait succeeds and the next times out.
    event.Set();
    EXPECT_EQ(event.Wait(0), WaitResult::Signalled);
    EXPECT_EQ(event.Wait(0), WaitResult::TimedOut);

    CThread waiter;
    // The waiter may reach Wait before or after Close; in both cases the wait must end and report
    // failure.
    waiter.Start([&] { EXPECT_FALSE(event.Wait()); });
    event.Close();
    waiter.Join();
    EXPECT_FALSE(event.Set());
    EXPECT_EQ(event.Wait(0), WaitResult::Failed);
}

} // namespace
} // namespace nf::mt
