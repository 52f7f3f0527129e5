/*
 * Runs queued tasks on worker threads. Enqueue pushes a task under m_Lock and wakes a worker;
 * WorkerProc takes it, runs it with the lock released, then queues it again or marks itself idle
 * and wakes the waiters. A task's status is not stored but found by searching the queue and the
 * workers, so both must change under the lock.
 */
#include "engine/core/ThreadPool.h"

#include <algorithm>
#include <cstdio>

namespace nf::mt
{
namespace
{

/// A plain pointer, so that a process that exits without `Destroy` does not wait for the running tasks.
CThreadPool* g_Pool = nullptr;

} // namespace

void CThreadPool::Create()
{
    if (!g_Pool)
        g_Pool = new CThreadPool;
}

void CThreadPool::Destroy()
{
    delete g_Pool;
    g_Pool = nullptr;
}

CThreadPool* CThreadPool::Instance()
{
    return g_Pool;
}

CThreadPool::CThreadPool(int32_t workerCount) : m_WorkerCount(workerCount) {}

CThreadPool::~CThreadPool()
{
    Stop();
}

bool CThreadPool::Start()
{
    // The exchange lets just one caller go on to create workers.
    if (m_Started.exchange(true))
        return false;
    if (StartWorkers(0, m_WorkerCount))
        return true;
    // Some workers may be running already, so they are dismissed and joined.
    Stop();
    return false;
}

bool CThreadPool::Stop()
{
    if (!m_Started)
        return false;
    DismissWorkers(0);
    // Joined without holding m_Lock, because a worker needs it to see its stop flag and leave.
    for (const auto& worker : m_Workers)
        worker->Thread.Join();

    const std::lock_guard lock(m_Lock);
    m_Workers.clear();
    m_Queue.clear();
    m_Started = false;
    // Waiters must check again, since their tasks may have been dropped from the queue.
    m_TaskFinished.notify_all();
    return true;
}

bool CThreadPool::AddWorkers(int32_t count)
{
    if (count <= 0)
        return false;
    // Before the start only the count changes, and Start creates the threads later.
    if (m_Started && !StartWorkers(m_WorkerCount, count))
    {
        DismissWorkers(m_WorkerCount);
        return false;
    }
    m_WorkerCount += count;
    return true;
}

bool CThreadPool::RemoveWorkers(int32_t count)
{
    if (count <= 0 || count >= m_WorkerCount)
        return false;
    m_WorkerCount -= count;
    // Uses the reduced count: removing 1 of 4 workers stops the one with index 3.
    DismissWorkers(m_WorkerCount);
    return true;
}

int32_t CThreadPool::Enqueue(CTask* task)
{
    const std::lock_guard lock(m_Lock);
    // Ids count up from 0. A task refused by a full queue still uses one up.
    return Push(task, task ? ++m_LastId : kNoTask);
}

int32_t CThreadPool::EnqueueWithId(CTask* task, int32_t id)
{
    const std::lock_guard lock(m_Lock);
    return Push(task, id);
}

TaskStatus CThreadPool::GetTaskStatus(int32_t id) const
{
    const std::lock_guard lock(m_Lock);
    return FindStatus(id);
}

bool CThreadPool::Cancel(int32_t id)
{
    const std::lock_guard lock(m_Lock);
    // Leaving the queue makes the id count as finished, so its waiters must wake.
    if (std::erase_if(m_Queue, [id](const QueuedTask& queued) { return queued.Id == id; }) > 0)
        m_TaskFinished.notify_all();
    if (WorkerState* state = FindWorkerRunning(id))
        state->Cancel = true;
    return true;
}

bool CThreadPool::Wait(int32_t id)
{
    std::unique_lock lock(m_Lock);
    // An id that is neither queued nor running ends the wait at once.
    m_TaskFinished.wait(lock, [&] { return !m_Started || FindStatus(id) == TaskStatus::Finished; });
    return FindStatus(id) == TaskStatus::Finished;
}

bool CThreadPool::StartWorkers(int32_t firstIndex, int32_t count)
{
    const std::lock_guard lock(m_Lock);
    for (int32_t index = firstIndex; index < firstIndex + count; ++index)
    {
        // Each worker has its own allocation, so the reference its thread keeps stays valid when
        // the vector grows.
        Worker& worker = *m_Workers.emplace_back(std::make_unique<Worker>());
        worker.State.Index = index;
        if (!worker.Thread.Start([this, &worker] { WorkerProc(worker.State); }))
            return false;
    }
    return true;
}

void CThreadPool::DismissWorkers(int32_t firstIndex)
{
    const std::lock_guard lock(m_Lock);
    for (const auto& worker : m_Workers)
    {
        if (worker->State.Index >= firstIndex)
            worker->State.Stop = true;
    }
    // Wakes all of them, since waking one might reach a worker that is not dismissed. The flags
    // are set under the lock, so a worker about to sleep cannot miss this.
    m_WorkAvailable.notify_all();
}

void CThreadPool::WorkerProc(WorkerState& state)
{
    std::unique_lock lock(m_Lock);
    while (true)
    {
        m_WorkAvailable.wait(lock, [&] { return state.Stop || !m_Queue.empty(); });
        // Checked before the queue, so a dismissed worker leaves waiting tasks to others.
        if (state.Stop)
            return;
        const QueuedTask next = m_Queue.front();
        m_Queue.pop_front();
        state.TaskId = next.Id;
        // Clears a request meant for the previous task.
        state.Cancel = false;

        lock.unlock();
        // The lock is released so that other threads can queue and cancel, and the task itself can
        // call the pool.
        const bool runAgain = next.Task->Run(&state);
        lock.lock();

        // Queued again before TaskId is cleared, so a waiter does not see the id as finished in
        // between.
        if (runAgain && !state.Cancel)
            Push(next.Task, next.Id);
        state.TaskId = kNoTask;
        // Waiters for different ids share this condition, so each must check its own.
        m_TaskFinished.notify_all();
    }
}

int32_t CThreadPool::Push(CTask* task, int32_t id)
{
    if (!task)
    {
        std::fputs("error can't enqueue empty task\n", stdout);
        return kNoTask;
    }
    if (m_Queue.size() >= kMaxQueuedTasks)
        return kNoTask;
    m_Queue.push_back({task, id});
    m_WorkAvailable.notify_one();
    return id;
}

TaskStatus CThreadPool::FindStatus(int32_t id) const
{
    if (std::any_of(m_Queue.begin(), m_Queue.end(), [id](const QueuedTask& queued) { return queued.Id == id; }))
        return TaskStatus::Queued;
    return FindWorkerRunning(id) ? TaskStatus::Running : TaskStatus::Finished;
}

WorkerState* CThreadPool::FindWorkerRunning(int32_t id) const
{
    if (id == kNoTask) // That is the mark of an idle worker.
        return nullptr;
    const auto found = std::find_if(m_Workers.begin(), m_Workers.end(),
                                    [id](const auto& worker) { return worker->State.TaskId == id; });
    return found != m_Workers.end() ? &(*found)->State : nullptr;
}

} // namespace nf::mt
