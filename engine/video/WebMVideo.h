#pragma once

#include "engine/core/ThreadPool.h"
#include "engine/video/Video.h"
#include "engine/video/WebMStream.h"

#include <functional>
#include <initializer_list>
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

/// What the WebM players share: one or two streams shown by playback time, the frame on screen staying until the time
/// leaves it. With the thread pool running, the next frame is decoded ahead on a worker while the current one is
/// shown. The first stream sets the size and the duration.
class CWebMVideoBase : public CVideo
{
public:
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
    /// Waits for a task in flight first.
    std::span<const uint32_t> GetFrameBuffer();
    int32_t GetTaskId() const { return m_TaskId; }

protected:
    /// Where a stream's frame on screen and its next one start and how long they last, in ms; -1 for none.
    struct FrameTimes
    {
        int64_t NextTime = -1;
        int64_t NextDuration = 0;
        int64_t CurrentTime = -1;
        int64_t CurrentDuration = 0;
    };
    struct Track
    {
        CWebMStream Stream;
        FrameTimes Times;
    };

    /// Sets the task flag when the thread pool runs; the player then makes its task.
    explicit CWebMVideoBase(size_t trackCount);

    /// Opens one file a track, all or none, fills the frame buffer with fill, then decodes, converts and uploads the
    /// first frame.
    bool OpenFiles(std::initializer_list<const char*> files, uint32_t fill);
    Track& GetTrack(size_t index) { return m_Tracks[index]; }
    const Track& GetTrack(size_t index) const { return m_Tracks[index]; }
    std::vector<uint32_t>& GetWritableFrameBuffer() { return m_FrameBuffer; }
    /// Takes every track's current times, then the next ones, queuing the task ahead when there is one.
    void TakeTimes();
    void WaitForTask();
    /// Cancels a queued task, waits for it and moves the cursors past what it decoded.
    void CancelTask();
    bool IsTaskQueued() const { return m_TaskId != mt::kNoTask; }
    void QueueTask(mt::CThreadPool::CTask& task);

private:
    /// The frame step: decodes, converts and uploads the frame due at the playback time.
    void FrameStep();
    /// The frame step's part where the time is before the end: each track shows its next frame or seeks. Whether the
    /// task's conversion is used.
    virtual bool StepTracks(int64_t t) = 0;
    /// Whether the player has a task object.
    virtual bool HasTask() const = 0;
    /// After the task's Wait: the cursors go past the blocks the task decoded ahead.
    virtual void TakeDecodedAhead() = 0;
    /// Prepares the task and queues it.
    virtual void QueueNextFrame() = 0;
    /// Converts the tracks' current images into the frame buffer on this thread.
    virtual void ConvertFrame() = 0;

    std::unique_ptr<Track[]> m_Tracks;
    size_t m_TrackCount = 0;
    bool m_Loop = false;
    bool m_Ended = false;
    int32_t m_PauseCount = 0;
    uint32_t m_Time = 0;
    std::vector<uint32_t> m_FrameBuffer;
    bool m_Open = false;
    bool m_UseTasks = false;
    int32_t m_TaskId = mt::kNoTask;
};

/// Plays a WebM file.
class CWebMOpaqueVideo final : public CWebMVideoBase
{
public:
    CWebMOpaqueVideo();
    /// Closes first: the task goes before the stream it works on.
    ~CWebMOpaqueVideo() override;

    bool Open(const char* file) { return OpenFiles({file}, 0xFFFFFFFF); }

    /// Where the frame on screen starts, in ms; -1 from opening to the first update.
    int64_t GetFrameTime() const { return GetTrack(0).Times.CurrentTime; }
    /// The stream brought up to date with the decode task: waits for a task in flight first and moves the stream's
    /// cursor past what it decoded ahead.
    const CWebMStream& SyncStream();

private:
    bool StepTracks(int64_t t) override;
    bool HasTask() const override { return UsesTasks() && m_Task; }
    void TakeDecodedAhead() override;
    void QueueNextFrame() override;
    void ConvertFrame() override;

    std::unique_ptr<CDecodeTask> m_Task;
};

/// Plays a colour file and an alpha file of the same size side by side.
class CWebMTranslucentVideo final : public CWebMVideoBase
{
public:
    CWebMTranslucentVideo();
    ~CWebMTranslucentVideo() override;

    bool Open(const char* colourFile, const char* alphaFile);

private:
    CWebMStream& GetColour() { return GetTrack(0).Stream; }
    CWebMStream& GetAlpha() { return GetTrack(1).Stream; }

    bool StepTracks(int64_t t) override;
    bool HasTask() const override { return UsesTasks() && m_Task; }
    void TakeDecodedAhead() override;
    void QueueNextFrame() override;
    void ConvertFrame() override;

    std::unique_ptr<CDecodeTaskTranslucent> m_Task;
};

} // namespace nf::graphics
