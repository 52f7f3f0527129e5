#pragma once

#include "engine/core/ThreadPool.h"
#include "engine/video/Video.h"
#include "engine/video/WebMStream.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace nf::graphics
{

/// For tests: runs on the worker at the start of every decode task, for instance to make it slow. Set it only while
/// no task runs; null for none.
void SetDecodeTaskHook(std::function<void()> hook);

/// Decodes an opaque player's next frame ahead on a worker and converts it into the player's frame buffer. The player
/// owns the stream and the buffer; from Enqueue until the pool's Wait for the task returns, only the task touches
/// them. Its result is read the same way: only after that Wait, which orders the worker's write before the read.
class CDecodeTask : public mt::CThreadPool::CTask
{
public:
    CDecodeTask(CWebMStream& stream, std::vector<uint32_t>& frame) : m_Stream(stream), m_Frame(frame) {}
    bool Run(mt::WorkerState* state) override;

    /// Before every Enqueue: a task cancelled before it runs leaves the count as it was.
    void Prepare() { m_Count = 0; }
    /// Blocks decoded by the last run, which the stream's cursor must skip; the count is 0 afterwards.
    int32_t TakeCount() { return std::exchange(m_Count, 0); }

private:
    CWebMStream& m_Stream;
    std::vector<uint32_t>& m_Frame;
    int32_t m_Count = 0;
};

/// The same for the two streams of a translucent player.
class CDecodeTaskTranslucent : public mt::CThreadPool::CTask
{
public:
    /// Which streams a run decodes ahead.
    enum class Advance
    {
        Both,
        Colour,
        Alpha,
    };
    struct Counts
    {
        int32_t Colour = 0;
        int32_t Alpha = 0;
    };

    CDecodeTaskTranslucent(CWebMStream& colour, CWebMStream& alpha, std::vector<uint32_t>& frame)
        : m_Colour(colour), m_Alpha(alpha), m_Frame(frame)
    {
    }
    bool Run(mt::WorkerState* state) override;

    /// Before every Enqueue.
    void Prepare(Advance advance)
    {
        m_Counts = {};
        m_Advance = advance;
    }
    /// Blocks of each stream decoded by the last run; both 0 afterwards.
    Counts TakeCounts() { return std::exchange(m_Counts, {}); }

private:
    CWebMStream& m_Colour;
    CWebMStream& m_Alpha;
    std::vector<uint32_t>& m_Frame;
    Counts m_Counts;
    Advance m_Advance = Advance::Both;
};

/// Plays a WebM file by playback time: the frame on screen stays until the time leaves it. With the thread pool
/// running, the next frame is decoded ahead on a worker while the current one is shown.
class CWebMOpaqueVideo : public CVideo
{
public:
    CWebMOpaqueVideo();
    ~CWebMOpaqueVideo() override;

    bool Open(const char* file);

    void Close() override;
    void Pause() override { ++m_PauseCount; }
    void Resume() override { --m_PauseCount; }
    void Seek(uint32_t timeMs) override;
    void Render(CRenderer& renderer, float x, float y, float width, float height, const Color& color) override;
    void Update() override;
    uint32_t GetTime() const override { return m_Time; }
    uint32_t GetDuration() const override;
    /// 0 without a texture.
    int GetWidth() const override;
    int GetHeight() const override;
    void SetLoop(bool loop) override { m_Loop = loop; }

    bool IsOpen() const { return m_Open; }
    bool HasEnded() const { return m_Ended; }
    bool UsesTasks() const { return m_UseTasks; }
    /// Where the frame on screen starts, in ms; -1 from opening to the first update.
    int64_t GetFrameTime() const { return m_CurrentTime; }
    /// Waits for a task in flight first and moves the stream's cursor past what it decoded ahead.
    const CWebMStream& GetStream();
    std::span<const uint32_t> GetFrameBuffer();
    int32_t GetTaskId() const { return m_TaskId; }

private:
    void FrameStep();
    /// Cancels a queued task, waits for it and moves the cursor past what it decoded.
    void CancelTask();
    void WaitForTask();
    /// After the task's Wait: the cursor goes past the blocks the task decoded ahead.
    void TakeDecodedAhead();

    bool m_Loop = false;
    bool m_Ended = false;
    int32_t m_PauseCount = 0;
    uint32_t m_Time = 0;
    std::vector<uint32_t> m_FrameBuffer;
    int64_t m_NextTime = -1;
    int64_t m_NextDuration = 0;
    int64_t m_CurrentTime = -1;
    int64_t m_CurrentDuration = 0;
    CWebMStream m_Stream;
    bool m_Open = false;
    bool m_UseTasks = false;
    int32_t m_TaskId = mt::kNoTask;
    std::unique_ptr<CDecodeTask> m_Task;
};

/// Plays a colour file and an alpha file of the same size side by side.
class CWebMTranslucentVideo : public CVideo
{
public:
    CWebMTranslucentVideo();
    ~CWebMTranslucentVideo() override;

    bool Open(const char* colourFile, const char* alphaFile);

    void Close() override;
    void Pause() override { ++m_PauseCount; }
    void Resume() override { --m_PauseCount; }
    void Seek(uint32_t timeMs) override;
    void Render(CRenderer& renderer, float x, float y, float width, float height, const Color& color) override;
    void Update() override;
    uint32_t GetTime() const override { return m_Time; }
    uint32_t GetDuration() const override;
    int GetWidth() const override;
    int GetHeight() const override;
    void SetLoop(bool loop) override { m_Loop = loop; }

    bool IsOpen() const { return m_Open; }
    bool HasEnded() const { return m_Ended; }
    bool UsesTasks() const { return m_UseTasks; }
    std::span<const uint32_t> GetFrameBuffer();

private:
    struct Times
    {
        int64_t NextTime = -1;
        int64_t NextDuration = 0;
        int64_t CurrentTime = -1;
        int64_t CurrentDuration = 0;
    };

    void FrameStep();
    void CancelTask();
    void WaitForTask();
    void TakeDecodedAhead();
    void TakeTimes();
    void ResetTimes();

    bool m_Loop = false;
    bool m_Ended = false;
    int32_t m_PauseCount = 0;
    uint32_t m_Time = 0;
    std::vector<uint32_t> m_FrameBuffer;
    Times m_ColourTimes;
    Times m_AlphaTimes;
    CWebMStream m_Colour;
    CWebMStream m_Alpha;
    bool m_Open = false;
    bool m_UseTasks = false;
    int32_t m_TaskId = mt::kNoTask;
    std::unique_ptr<CDecodeTaskTranslucent> m_Task;
};

} // namespace nf::graphics
