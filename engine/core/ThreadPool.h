#pragma once

#include "engine/core/Thread.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace nf::mt
{

constexpr int32_t kNoTask = -1;

enum class TaskStatus
{
    Finished = 0, ///< Also an id that was never handed out.
    Running = 1,
    Queued = 2,
};

/// What a worker shares with the pool and with the task it runs.
struct WorkerState
{
    std::atomic<bool> Stop = false;
    std::atomic<bool> Cancel = false;
    int32_t TaskId = kNoTask;
    int32_t Index = 0;
};

/// Runs queued tasks on one worker thread per processor. Any thread may queue, cancel and wait; only the owner starts,
/// stops and resizes the pool.
class CThreadPool
{
public:
    /// A piece of work. The pool never deletes it: its owner keeps it alive until its id is finished.
    class CTask
    {
    public:
        virtual ~CTask() = default;

        /// True asks to be queued again under the same id, which a cancelled task is refused.
        virtual bool Run(WorkerState* state) = 0;
    };

    /// `Enqueue` refuses a task while this many wait; running tasks do not count.
    static constexpr size_t kMaxQueuedTasks = 10;

    static void Create();
    static void Destroy();
    /// Null before `Create` and after `Destroy`.
    static CThreadPool* Instance();

    /// A new task for the pool's users to queue: null when there is no memory for it, or while tasks are refused.
    template <class Task, class... Args>
    static std::unique_ptr<Task> MakeTask(Args&&... args)
    {
        if (s_RefuseTasks)
            return nullptr;
        return std::unique_ptr<Task>(new (std::nothrow) Task(std::forward<Args>(args)...));
    }

    /// For tests: while set, `MakeTask` makes nothing, as when memory has run out.
    static void RefuseTasks(bool refuse) { s_RefuseTasks = refuse; }

    /// Whether the task should abandon its work; a long task polls it.
    static bool IsStopRequested(const WorkerState* state) { return state->Stop || state->Cancel; }

    explicit CThreadPool(int32_t workerCount = GetProcessorCount());
    ~CThreadPool();

    /// False when already started or when a thread is refused.
    bool Start();
    /// Waits for the running tasks and drops the queued ones. False when not started.
    bool Stop();
    bool IsStarted() const { return m_Started; }

    int32_t GetWorkerCount() const { return m_WorkerCount; }
    bool AddWorkers(int32_t count);
    /// At least one worker must stay. Does not wait for the tasks that the leaving workers still run.
    bool RemoveWorkers(int32_t count);

    /// The task's id, or `kNoTask` when it is null or the queue is full.
    int32_t Enqueue(CTask* task);
    int32_t EnqueueWithId(CTask* task, int32_t id);

    TaskStatus GetTaskStatus(int32_t id) const;

    /// Removes a queued task or asks a running one to stop. True whether or not the id is known.
    bool Cancel(int32_t id);

    /// Returns true once the task is finished, or false at once when it is queued in a pool that is not started.
    bool Wait(int32_t id);

private:
    struct QueuedTask
    {
        CTask* Task;
        int32_t Id;
    };

    struct Worker
    {
        WorkerState State;
        CThread Thread;
    };

    bool StartWorkers(int32_t firstIndex, int32_t count);
    void DismissWorkers(int32_t firstIndex);
    void WorkerProc(WorkerState& state);

    // The caller of these holds the lock.
    int32_t Push(CTask* task, int32_t id);
    TaskStatus FindStatus(int32_t id) const;
    WorkerState* FindWorkerRunning(int32_t id) const;

    /// Guards the queue, the worker list and the workers' task ids together, so that a task is never between states.
    mutable std::mutex m_Lock;
    std::condition_variable m_WorkAvailable;
    std::condition_variable m_TaskFinished;
    std::deque<QueuedTask> m_Queue;
    std::vector<std::unique_ptr<Worker>> m_Workers; ///< Removed workers stay listed until `Stop` joins them.
    int32_t m_LastId = kNoTask;
    int32_t m_WorkerCount;
    std::atomic<bool> m_Started = false;

    static inline std::atomic<bool> s_RefuseTasks = false;
};

} // namespace nf::mt
