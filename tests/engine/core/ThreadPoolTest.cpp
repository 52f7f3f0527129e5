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
    bool Run(WorkerState*) override { return ++runs < wantedRuns; }

    int runs = 0;
    int wantedRuns = 1;
};

/// Holds its worker until the test releases it.
struct GatedTask : CThreadPool::CTask
{
    bool Run(WorkerState* state) override
    {
        started.Set();
        release.Wait();
        sawStopRequest = CThreadPool::IsStopRequested(state);
        return runAgain;
    }

    CEvent started;
    CEvent release;
    bool runAgain = false;
    bool sawStopRequest = false;
};

/// Runs until it is asked to stop.
struct EndlessTask : CThreadPool::CTask
{
    bool Run(WorkerState* state) override
    {
        started.Set();
        while (!CThreadPool::IsStopRequested(state))
            YieldThread();
        return true;
    }

    CEvent started;
};

TEST(ThreadPool, TheSharedPoolLivesFromCreateToDestroy)
{
    CThreadPool::Create();
    CThreadPool* pool = CThreadPool::Instance();
    CThreadPool::Create();
    ASSERT_EQ(CThreadPool::Instance(), pool);
    EXPECT_EQ(pool->GetWorkerCount(), GetProcessorCount());
    EXPECT_FALSE(pool->Stop());
    EXPECT_TRUE(pool->Start());
    EXPECT_FALSE(pool->Start());

    EndlessTask task;
    pool->Enqueue(&task);
    task.started.Wait();
    CThreadPool::Destroy();
    EXPECT_EQ(CThreadPool::Instance(), nullptr);
}

TEST(ThreadPool, TenTasksWaitAndIdsAreNeverReused)
{
    GatedTask blocker;
    CountingTask task;
    CThreadPool pool(1);
    ASSERT_TRUE(pool.Start());
    EXPECT_EQ(pool.Enqueue(nullptr), kNoTask);
    EXPECT_EQ(pool.Enqueue(&blocker), 0);
    blocker.started.Wait();
    for (int id = 1; id <= 10; ++id)
        EXPECT_EQ(pool.Enqueue(&task), id);
    EXPECT_EQ(pool.Enqueue(&task), kNoTask);

    EXPECT_TRUE(pool.Cancel(4));
    EXPECT_EQ(pool.GetTaskStatus(4), TaskStatus::Finished);
    EXPECT_EQ(pool.GetTaskStatus(5), TaskStatus::Queued);
    blocker.release.Set();
    EXPECT_TRUE(pool.Wait(10));
    EXPECT_EQ(task.runs, 9);

    ASSERT_TRUE(pool.Stop());
    ASSERT_TRUE(pool.Start());
    EXPECT_EQ(pool.Enqueue(&task), 12);
}

TEST(ThreadPool, ACancelledTaskRunsToItsEndAndIsNotQueuedAgain)
{
    GatedTask task;
    CThreadPool pool(1);
    ASSERT_TRUE(pool.Start());
    task.runAgain = true;
    const int32_t id = pool.Enqueue(&task);
    task.started.Wait();
    EXPECT_TRUE(pool.Cancel(id));
    EXPECT_EQ(pool.GetTaskStatus(id), TaskStatus::Running);
    task.release.Set();
    EXPECT_TRUE(pool.Wait(id));
    EXPECT_TRUE(task.sawStopRequest);

    // The worker's next task starts without the cancel.
    task.runAgain = false;
    task.release.Set();
    EXPECT_TRUE(pool.Wait(pool.Enqueue(&task)));
    EXPECT_FALSE(task.sawStopRequest);
}

TEST(ThreadPool, ATaskThatAsksAgainGoesToTheBackUnderItsId)
{
    CountingTask repeating;
    GatedTask blocker;
    CThreadPool pool(1);
    repeating.wantedRuns = 3;
    const int32_t id = pool.Enqueue(&repeating);
    pool.Enqueue(&blocker);
    ASSERT_TRUE(pool.Start());

    blocker.started.Wait();
    EXPECT_EQ(repeating.runs, 1);
    EXPECT_EQ(pool.GetTaskStatus(id), TaskStatus::Queued);
    blocker.release.Set();
    EXPECT_TRUE(pool.Wait(id));
    EXPECT_EQ(repeating.runs, 3);
}

TEST(ThreadPool, WaitNeverHangsOnWhatCannotFinish)
{
    CountingTask task;
    CThreadPool pool(2);
    EXPECT_FALSE(pool.Wait(pool.Enqueue(&task)));
    ASSERT_TRUE(pool.Start());
    EXPECT_TRUE(pool.Wait(kNoTask));
    EXPECT_TRUE(pool.Wait(12345));
}

TEST(ThreadPool, NeitherWaitNorCancelMissesATaskBetweenQueueAndWorker)
{
    CThreadPool pool(4);
    ASSERT_TRUE(pool.Start());
    for (int round = 0; round < 500; ++round)
    {
        CountingTask counting;
        EndlessTask endless;
        counting.wantedRuns = 3;
        const int32_t endlessId = pool.Enqueue(&endless);
        const int32_t countingId = pool.Enqueue(&counting);
        pool.Cancel(endlessId);
        pool.Wait(countingId);
        pool.Wait(endlessId);
        ASSERT_EQ(counting.runs, 3);
    }
}

TEST(ThreadPool, ARemovedWorkersTaskCountsAsRunningUntilItEnds)
{
    GatedTask first;
    GatedTask second;
    CThreadPool pool(1);
    ASSERT_TRUE(pool.Start());
    pool.Enqueue(&first);
    first.started.Wait();
    EXPECT_FALSE(pool.AddWorkers(0));
    ASSERT_TRUE(pool.AddWorkers(1));
    const int32_t id = pool.Enqueue(&second);
    second.started.Wait();

    EXPECT_FALSE(pool.RemoveWorkers(2));
    EXPECT_TRUE(pool.RemoveWorkers(1));
    EXPECT_EQ(pool.GetWorkerCount(), 1);
    EXPECT_EQ(pool.GetTaskStatus(id), TaskStatus::Running);
    second.release.Set();
    EXPECT_TRUE(pool.Wait(id));
    EXPECT_TRUE(second.sawStopRequest);
    first.release.Set();
}

} // namespace
} // namespace nf::mt
