/*
 * Tests the worker pool through three kinds of task: one that counts its runs, one that stops at a
 * gate and one that runs until it is told to stop. The gates replace sleeps: a test waits for
 * Started, inspects the pool while the worker is held, then sets Release. Tasks belong to the test
 * and the pool holds plain pointers, so they are declared before a local pool and outlive it. A
 * task that returns true asks to be run again.
 */
#include "engine/core/ThreadPool.h"

#include "engine/core/Event.h"

#include <gtest/gtest.h>

namespace nf::mt
{
namespace
{

/// Counts its runs in a plain integer, so that a wait that returns early is a data race.
struct CountingTask : CThreadPool::CTask
{
    // With WantedRuns at 3, the first two runs return true and the third returns false, which
    // finishes the task.
    bool Run(WorkerState*) override { return ++Runs < WantedRuns; }

    int Runs = 0;
    int WantedRuns = 1;
};

/// Holds its worker until the test releases it.
struct GatedTask : CThreadPool::CTask
{
    bool Run(WorkerState* state) override
    {
        Started.Set();
        Release.Wait();
        // Read after the gate opens, so a stop requested while the task was held is seen.
        SawStopRequest = CThreadPool::IsStopRequested(state);
        return RunAgain;
    }

    CEvent Started;
    CEvent Release;
    bool RunAgain = false;
    bool SawStopRequest = false;
};

/// Runs until it is asked to stop.
struct EndlessTask : CThreadPool::CTask
{
    bool Run(WorkerState* state) override
    {
        Started.Set();
        while (!CThreadPool::IsStopRequested(state))
            YieldThread();
        // Asks to run again although it was stopped, so the pool itself has to refuse to queue it.
        return true;
    }

    CEvent Started;
};

TEST(ThreadPool, TheSharedPoolLivesFromCreateToDestroy)
{
    CThreadPool::Create();
    CThreadPool* pool = CThreadPool::Instance();
    // A second Create keeps the existing pool.
    CThreadPool::Create();
    ASSERT_EQ(CThreadPool::Instance(), pool);
    EXPECT_EQ(pool->GetWorkerCount(), GetProcessorCount());
    EXPECT_FALSE(pool->Stop());
    EXPECT_TRUE(pool->Start());
    EXPECT_FALSE(pool->Start());

    EndlessTask task;
    pool->Enqueue(&task);
    task.Started.Wait();
    // The endless task is still running, so Destroy has to request its stop and wait for it to
    // end; the task goes out of scope soon after.
    CThreadPool::Destroy();
    EXPECT_EQ(CThreadPool::Instance(), nullptr);
}

// The queue holds ten waiting tasks. An eleventh is refused.
TEST(ThreadPool, TenTasksWaitAndIdsAreNeverReused)
{
    GatedTask blocker;
    CountingTask task;
    CThreadPool pool(1);
    ASSERT_TRUE(pool.Start());
    EXPECT_EQ(pool.Enqueue(nullptr), kNoTask);
    EXPECT_EQ(pool.Enqueue(&blocker), 0);
    // The blocker must have left the queue first, or it would take up one of the ten places.
    blocker.Started.Wait();
    for (int id = 1; id <= 10; ++id)
        EXPECT_EQ(pool.Enqueue(&task), id);
    EXPECT_EQ(pool.Enqueue(&task), kNoTask);

    EXPECT_TRUE(pool.Cancel(4));
    EXPECT_EQ(pool.GetTaskStatus(4), TaskStatus::Finished);
    EXPECT_EQ(pool.GetTaskStatus(5), TaskStatus::Queued);
    blocker.Release.Set();
    // One worker takes the tasks in order, so when 10 is done the others are too. Nine of the ten
    // ran, as 4 was cancelled.
    EXPECT_TRUE(pool.Wait(10));
    EXPECT_EQ(task.Runs, 9);

    ASSERT_TRUE(pool.Stop());
    ASSERT_TRUE(pool.Start());
    // Ids go on after a restart. The refused task used up 11, so the next is 12, whereas the null
    // task took no id.
    EXPECT_EQ(pool.Enqueue(&task), 12);
}

// Cancel does not interrupt a running task; it raises the stop request and keeps the task from
// being queued again. A second run would block at the gate and Wait would not return.
TEST(ThreadPool, ACancelledTaskRunsToItsEndAndIsNotQueuedAgain)
{
    GatedTask task;
    CThreadPool pool(1);
    ASSERT_TRUE(pool.Start());
    task.RunAgain = true;
    const int32_t id = pool.Enqueue(&task);
    task.Started.Wait();
    EXPECT_TRUE(pool.Cancel(id));
    EXPECT_EQ(pool.GetTaskStatus(id), TaskStatus::Running);
    task.Release.Set();
    EXPECT_TRUE(pool.Wait(id));
    EXPECT_TRUE(task.SawStopRequest);

    // The worker's next task starts without the cancel.
    task.RunAgain = false;
    // Opens the gate in advance, as the test next blocks in Wait and could not do it then.
    task.Release.Set();
    EXPECT_TRUE(pool.Wait(pool.Enqueue(&task)));
    EXPECT_FALSE(task.SawStopRequest);
}

TEST(ThreadPool, ATaskThatAsksAgainGoesToTheBackUnderItsId)
{
    CountingTask repeating;
    GatedTask blocker;
    CThreadPool pool(1);
    repeating.WantedRuns = 3;
    // Both are queued before the pool starts, which fixes their order: the first run of repeating,
    // then the blocker, then the other two runs.
    const int32_t id = pool.Enqueue(&repeating);
    pool.Enqueue(&blocker);
    ASSERT_TRUE(pool.Start());

    blocker.Started.Wait();
    EXPECT_EQ(repeating.Runs, 1);
    EXPECT_EQ(pool.GetTaskStatus(id), TaskStatus::Queued);
    blocker.Release.Set();
    EXPECT_TRUE(pool.Wait(id));
    EXPECT_EQ(repeating.Runs, 3);
}

TEST(ThreadPool, WaitNeverHangsOnWhatCannotFinish)
{
    CountingTask task;
    CThreadPool pool(2);
    // The pool has no running workers yet, so Wait returns false at once. Ids that name no pending
    // task count as finished and give true.
    EXPECT_FALSE(pool.Wait(pool.Enqueue(&task)));
    ASSERT_TRUE(pool.Start());
    EXPECT_TRUE(pool.Wait(kNoTask));
    EXPECT_TRUE(pool.Wait(12345));
}

// Cancel can meet the endless task in the queue, on its way to a worker or already running, and
// the rounds vary that timing. If the cancel were lost, the wait for that task would never end.
// The tasks live for one round only, so both must be finished before the round closes.
TEST(ThreadPool, NeitherWaitNorCancelMissesATaskBetweenQueueAndWorker)
{
    CThreadPool pool(4);
    ASSERT_TRUE(pool.Start());
    for (int round = 0; round < 500; ++round)
    {
        CountingTask counting;
        EndlessTask endless;
        counting.WantedRuns = 3;
        const int32_t endlessId = pool.Enqueue(&endless);
        const int32_t countingId = pool.Enqueue(&counting);
        pool.Cancel(endlessId);
        pool.Wait(countingId);
        pool.Wait(endlessId);
        ASSERT_EQ(counting.Runs, 3);
    }
}

TEST(ThreadPool, ARemovedWorkersTaskCountsAsRunningUntilItEnds)
{
    GatedTask first;
    GatedTask second;
    CThreadPool pool(1);
    ASSERT_TRUE(pool.Start());
    pool.Enqueue(&first);
    first.Started.Wait();
    EXPECT_FALSE(pool.AddWorkers(0));
    ASSERT_TRUE(pool.AddWorkers(1));
    const int32_t id = pool.Enqueue(&second);
    // The first worker is held by first, so second can start only on the worker just added.
    second.Started.Wait();

    // Removing both workers is refused. Removing one returns without waiting for its task, which
    // is told to stop.
    EXPECT_FALSE(pool.RemoveWorkers(2));
    EXPECT_TRUE(pool.RemoveWorkers(1));
    EXPECT_EQ(pool.GetWorkerCount(), 1);
    EXPECT_EQ(pool.GetTaskStatus(id), TaskStatus::Running);
    second.Release.Set();
    EXPECT_TRUE(pool.Wait(id));
    EXPECT_TRUE(second.SawStopRequest);
    // Frees the remaining worker, so that the pool can shut down.
    first.Release.Set();
}

} // namespace
} // namespace nf::mt
