/*
 * Shows one or two VP8 streams by playback time. Each update advances the clock; when the time
 * leaves the frame on screen, the due frame is decoded, sought or taken from a worker, converted
 * to BGRA and uploaded. The streams' times are then cached and, with a task object, the following
 * frame is queued for decoding ahead. The worker uses the same streams and frame buffer as the
 * player, so the player waits for the task before it moves a cursor, decodes or uploads. Blocks
 * decoded ahead are counted by the task, and the cursors skip them after that wait.
 */
#include "engine/video/WebMVideo.h"

#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "engine/video/YuvConversion.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace nf::graphics
{

namespace
{

bool IsPoolRunning()
{
    const mt::CThreadPool* pool = mt::CThreadPool::Instance();
    return pool && pool->IsStarted();
}

// The planes are borrowed from the decoder, not copied, so the result has to be used before the
// stream decodes again. Strides are passed separately because a row in memory may be longer than
// the visible width.
YuvFrame ToFrame(const vpx_image_t& image)
{
    return {int(image.d_w),  int(image.d_h),  image.planes[0], image.planes[1],
            image.planes[2], image.stride[0], image.stride[1], image.stride[2]};
}

// The end is exclusive: a frame at 40 lasting 40 holds 40 to 79, and 80 belongs to the next one. A
// duration of 0 holds no time at all, which is why default FrameTimes never match.
bool Contains(int64_t time, int64_t duration, int64_t t)
{
    return time <= t && t < time + duration;
}

uint32_t GetFrameStep()
{
    // A negative delta counts as 0. Cast to unsigned, -5 at time 0 would put the playback time at
    // 4294967291.
    return static_cast<uint32_t>(std::max(core::CTimeManager::Instance().GetFrameDelta(), 0));
}

/// Room for the frames of a stream; false, with the message the players print, when there is none.
bool AllocateFrameBuffer(std::vector<uint32_t>& buffer, const CWebMStream& stream, uint32_t fill)
{
    try
    {
        // One 32-bit pixel per entry. The fill stays visible wherever no image gets converted over
        // it.
        buffer.assign(size_t(stream.GetWidth()) * size_t(stream.GetHeight()), fill);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        std::printf("can't allocate buffer\n");
        return false;
    }
}

void Wait(int32_t& id)
{
    if (id == mt::kNoTask)
        return;
    if (mt::CThreadPool* pool = mt::CThreadPool::Instance())
        pool->Wait(id);
    id = mt::kNoTask;
}

// Cancelling alone is not enough: a run that has already started goes on until it checks for the
// stop request, and it uses the stream and the buffer until then.
void CancelAndWait(int32_t& id)
{
    if (id == mt::kNoTask)
        return;
    if (mt::CThreadPool* pool = mt::CThreadPool::Instance())
    {
        pool->Cancel(id);
        pool->Wait(id);
    }
    id = mt::kNoTask;
}

int32_t Enqueue(mt::CThreadPool::CTask* task)
{
    mt::CThreadPool* pool = mt::CThreadPool::Instance();
    return pool && task ? pool->Enqueue(task) : mt::kNoTask;
}

// Without a decoded image the buffer keeps what it held, be it the fill or the previous frame.
void ConvertImage(const CWebMStream& stream, std::vector<uint32_t>& frame)
{
    if (const vpx_image_t* image = stream.GetImage())
        ConvertYuvToBgra(reinterpret_cast<uint8_t*>(frame.data()), ToFrame(*image));
}

void ConvertImages(const CWebMStream& colour, const CWebMStream& alpha, std::vector<uint32_t>& frame)
{
    const vpx_image_t* colourImage = colour.GetImage();
    const vpx_image_t* alphaImage = alpha.GetImage();
    if (colourImage && alphaImage)
        ConvertYuvAlphaToBgra(reinterpret_cast<uint8_t*>(frame.data()), ToFrame(*colourImage), ToFrame(*alphaImage));
}

} // namespace

// Tasks

namespace
{

std::function<void()>& DecodeTaskHook()
{
    // Never freed, so a worker still running during static destruction finds a valid object.
    static auto* hook = new std::function<void()>;
    return *hook;
}

void RunDecodeTaskHook()
{
    if (const std::function<void()>& hook = DecodeTaskHook())
        hook();
}

} // namespace

void SetDecodeTaskHook(std::function<void()> hook)
{
    DecodeTaskHook() = std::move(hook);
}

bool CDecodeTask::Run(mt::WorkerState* state)
{
    RunDecodeTaskHook();
    m_Count = m_Stream.DecodeAhead();
    // A stop request saves only the conversion. The count stays set, because the decoder has
    // already consumed those blocks and the cursor must still pass them.
    if (!mt::CThreadPool::IsStopRequested(state))
        ConvertImage(m_Stream, m_Frame);
    return false;
}

// Only the streams named by the advance are decoded; the other one contributes its last image to
// the conversion. Each count is stored before the stop check that follows it, so a run stopped
// halfway still reports the colour blocks it decoded.
bool CDecodeTaskTranslucent::Run(mt::WorkerState* state)
{
    RunDecodeTaskHook();
    m_Counts = {};
    if (m_Advance != Advance::Alpha)
        m_Counts.Colour = m_Colour.DecodeAhead();
    if (mt::CThreadPool::IsStopRequested(state))
        return false;
    if (m_Advance != Advance::Colour)
        m_Counts.Alpha = m_Alpha.DecodeAhead();
    if (mt::CThreadPool::IsStopRequested(state))
        return false;
    ConvertImages(m_Colour, m_Alpha, m_Frame);
    return false;
}

// Shared

CWebMVideoBase::CWebMVideoBase(size_t trackCount)
    : m_Tracks(std::make_unique<Track[]>(trackCount)), m_TrackCount(trackCount), m_UseTasks(IsPoolRunning())
{
}

// The list needs at least one file per track, as the two are walked in step.
bool CWebMVideoBase::OpenFiles(std::initializer_list<const char*> files, uint32_t fill)
{
    Close();
    const std::span<Track> tracks(m_Tracks.get(), m_TrackCount);
    auto opens = [&] {
        const char* const* file = files.begin();
        for (Track& track : tracks)
        {
            if (!track.Stream.Open(*file++))
                return false;
        }
        for (size_t i = 1; i < tracks.size(); ++i)
        {
            if (tracks[i].Stream.GetWidth() != tracks[0].Stream.GetWidth() ||
                tracks[i].Stream.GetHeight() != tracks[0].Stream.GetHeight())
            {
                std::printf("Video \"%s\" and alpha video \"%s\" has diffrent width or height\n", files.begin()[0],
                            files.begin()[i]);
                return false;
            }
        }
        return AllocateFrameBuffer(m_FrameBuffer, tracks[0].Stream, fill);
    };
    if (!opens())
    {
        // The player is not marked open yet, so Close would pass over the streams; those opened
        // before the failure are closed here.
        for (Track& track : tracks)
            track.Stream.Close();
        return false;
    }
    m_Open = true;
    m_Time = 0;
    m_Ended = false;
    for (Track& track : tracks)
        track.Times = {};
    MakeFrameTexture(int(tracks[0].Stream.GetWidth()), int(tracks[0].Stream.GetHeight()));
    for (Track& track : tracks)
        track.Stream.DecodeNext();
    ConvertFrame();
    UploadFrame(m_FrameBuffer);
    return true;
}

void CWebMVideoBase::Close()
{
    if (m_Open)
    {
        // The task must be over before the streams and the buffer go. Its counts are not applied,
        // since the cursors go too, and Prepare clears them before the next run.
        CancelAndWait(m_TaskId);
        for (size_t i = 0; i < m_TrackCount; ++i)
            m_Tracks[i].Stream.Close();
        m_FrameBuffer = {};
        m_Open = false;
    }
    ReleaseFrameTexture();
}

void CWebMVideoBase::WaitForTask()
{
    Wait(m_TaskId);
}

void CWebMVideoBase::CancelTask()
{
    if (m_TaskId == mt::kNoTask)
        return;
    CancelAndWait(m_TaskId);
    // A cancelled task still finished the blocks it counted.
    TakeDecodedAhead();
}

void CWebMVideoBase::QueueTask(mt::CThreadPool::CTask& task)
{
    m_TaskId = Enqueue(&task);
}

std::span<const uint32_t> CWebMVideoBase::GetFrameBuffer()
{
    // The worker converts into this same buffer, so after the wait it may already hold the next
    // frame while the texture still shows the current one.
    WaitForTask();
    return m_FrameBuffer;
}

void CWebMVideoBase::TakeTimes()
{
    const std::span<Track> tracks(m_Tracks.get(), m_TrackCount);
    for (Track& track : tracks)
        track.Stream.GetCurrentTimes(track.Times.CurrentTime, track.Times.CurrentDuration);
    if (!HasTask())
    {
        for (Track& track : tracks)
            track.Stream.PeekNext(track.Times.NextTime, track.Times.NextDuration);
        return;
    }
    // DecodeAhead runs on to a block with a duration, so the cached next times have to skip blocks
    // of no duration as well to describe the frame the worker will deliver.
    for (Track& track : tracks)
        track.Stream.PeekNextNonZero(track.Times.NextTime, track.Times.NextDuration);
    CancelTask();
    QueueNextFrame();
}

void CWebMVideoBase::Update()
{
    // Pauses nest: after two calls of Pause, two of Resume are needed to bring the count back to
    // 0.
    if (m_PauseCount != 0 || !m_Open)
        return;
    m_Time += GetFrameStep();
    FrameStep();
}

void CWebMVideoBase::Seek(uint32_t timeMs)
{
    if (!m_Open || int64_t{timeMs} >= m_Tracks[0].Stream.GetDuration())
        return;
    m_Time = timeMs;
    // With the cached times cleared, no frame contains the new time, so the step below seeks in
    // every track instead of keeping or advancing a frame. It also runs while paused.
    for (size_t i = 0; i < m_TrackCount; ++i)
        m_Tracks[i].Times = {};
    m_Ended = false;
    FrameStep();
}

void CWebMVideoBase::FrameStep()
{
    if (!m_Open || m_Ended)
        return;
    int64_t t = m_Time;
    const std::span<Track> tracks(m_Tracks.get(), m_TrackCount);
    // Nothing to do while every track's frame still covers the time; one track leaving its frame
    // is enough to go on.
    if (std::all_of(tracks.begin(), tracks.end(), [t](const Track& track) {
            return Contains(track.Times.CurrentTime, track.Times.CurrentDuration, t);
        }))
        return;
    const int64_t duration = tracks[0].Stream.GetDuration();
    bool usedTask = false;
    if (t >= duration)
    {
        // A video without a duration cannot loop.
        if (!m_Loop || duration <= 0)
        {
            m_Ended = true;
            return;
        }
        // The overshoot is kept: with a duration of 5000, time 5020 becomes 20.
        t %= duration;
        m_Time = static_cast<uint32_t>(t);
        CancelTask();
        for (Track& track : tracks)
            track.Stream.SeekTo(m_Time);
    }
    else
        usedTask = StepTracks(t);
    if (!usedTask)
        ConvertFrame();
    // The upload comes before TakeTimes, which may queue a task that writes into this buffer.
    UploadFrame(m_FrameBuffer);
    TakeTimes();
}

void CWebMVideoBase::Render(CRenderer& renderer, float x, float y, float width, float height, const Color& color)
{
    if (m_Open)
        DrawFrameTexture(renderer, x, y, width, height, color);
}

uint32_t CWebMVideoBase::GetDuration() const
{
    // A negative duration becomes 0 and one beyond 32 bits becomes the maximum instead of wrapping
    // round.
    return static_cast<uint32_t>(std::clamp<int64_t>(m_Tracks[0].Stream.GetDuration(), 0, UINT32_MAX));
}

int CWebMVideoBase::GetWidth() const
{
    return GetFrameTexture() ? GetFrameTexture()->GetWidth() : 0;
}

int CWebMVideoBase::GetHeight() const
{
    return GetFrameTexture() ? GetFrameTexture()->GetHeight() : 0;
}

// Opaque

CWebMOpaqueVideo::CWebMOpaqueVideo() : CWebMVideoBase(1)
{
    if (UsesTasks())
        m_Task = mt::CThreadPool::MakeTask<CDecodeTask>(GetTrack(0).Stream, GetWritableFrameBuffer());
}

CWebMOpaqueVideo::~CWebMOpaqueVideo()
{
    Close();
}

void CWebMOpaqueVideo::ConvertFrame()
{
    ConvertImage(GetTrack(0).Stream, GetWritableFrameBuffer());
}

void CWebMOpaqueVideo::TakeDecodedAhead()
{
    if (m_Task)
        GetTrack(0).Stream.Skip(m_Task->TakeCount());
}

const CWebMStream& CWebMOpaqueVideo::SyncStream()
{
    // TakeCount hands the count out once, so a frame step after this skips 0 further blocks and
    // still uses the frame the worker converted.
    WaitForTask();
    TakeDecodedAhead();
    return GetTrack(0).Stream;
}

bool CWebMOpaqueVideo::StepTracks(int64_t t)
{
    Track& track = GetTrack(0);
    // With the next frame at 40 lasting 40, time 45 takes that frame, while 95 lies beyond it and
    // seeks.
    if (Contains(track.Times.NextTime, track.Times.NextDuration, t))
    {
        if (HasTask())
        {
            // The wait comes first because the worker writes the count. The frame is already
            // converted then, and true keeps FrameStep from converting again.
            WaitForTask();
            TakeDecodedAhead();
            return true;
        }
        track.Stream.DecodeNext();
        return false;
    }
    // The seek uses the stream on this thread, so the task must be finished and the cursor moved
    // past its blocks first.
    CancelTask();
    track.Stream.SeekTo(static_cast<uint32_t>(t));
    return false;
}

void CWebMOpaqueVideo::QueueNextFrame()
{
    m_Task->Prepare();
    QueueTask(*m_Task);
}

// Translucent

CWebMTranslucentVideo::CWebMTranslucentVideo() : CWebMVideoBase(2)
{
    if (UsesTasks())
    {
        m_Task = mt::CThreadPool::MakeTask<CDecodeTaskTranslucent>(GetColour(), GetAlpha(), GetWritableFrameBuffer());
        if (!m_Task)
            std::printf("Can't create decode task\n");
    }
}

CWebMTranslucentVideo::~CWebMTranslucentVideo()
{
    Close();
}

bool CWebMTranslucentVideo::Open(const char* colourFile, const char* alphaFile)
{
    if (!OpenFiles({colourFile, alphaFile}, 0))
        return false;
    // Caches the first frame's times at once and, with a task object, starts decoding the second
    // frame before the first update.
    TakeTimes();
    return true;
}

void CWebMTranslucentVideo::ConvertFrame()
{
    ConvertImages(GetColour(), GetAlpha(), GetWritableFrameBuffer());
}

void CWebMTranslucentVideo::TakeDecodedAhead()
{
    if (!m_Task)
        return;
    const CDecodeTaskTranslucent::Counts counts = m_Task->TakeCounts();
    GetColour().Skip(counts.Colour);
    GetAlpha().Skip(counts.Alpha);
}

void CWebMTranslucentVideo::QueueNextFrame()
{
    using Advance = CDecodeTaskTranslucent::Advance;
    const int64_t colour = GetTrack(0).Times.NextTime;
    const int64_t alpha = GetTrack(1).Times.NextTime;
    // The stream whose next frame starts earlier advances alone: colour at 40 and alpha at 80
    // decode only colour, and equal times decode both.
    m_Task->Prepare(colour == alpha ? Advance::Both : colour < alpha ? Advance::Colour : Advance::Alpha);
    QueueTask(*m_Task);
}

// Each track takes its next frame, seeks, or stays as it is when its current frame still covers
// the time. One task serves both tracks, so its result is collected once, by whichever track needs
// it first.
bool CWebMTranslucentVideo::StepTracks(int64_t t)
{
    const FrameTimes& colour = GetTrack(0).Times;
    const FrameTimes& alpha = GetTrack(1).Times;
    bool usedTask = false;
    // With the task flag but no task object, frames are decoded here.
    const bool tasks = HasTask();
    if (Contains(colour.NextTime, colour.NextDuration, t))
    {
        if (tasks)
        {
            WaitForTask();
            TakeDecodedAhead();
            usedTask = true;
        }
        else
        {
            if (UsesTasks())
                std::printf("error tp_task = 0\n");
            GetColour().DecodeNext();
        }
    }
    else if (!Contains(colour.CurrentTime, colour.CurrentDuration, t))
    {
        // This also moves the alpha cursor past what the task decoded, as one run may have
        // advanced both streams.
        CancelTask();
        GetColour().SeekTo(static_cast<uint32_t>(t));
    }

    if (Contains(alpha.NextTime, alpha.NextDuration, t))
    {
        if (!tasks)
            GetAlpha().DecodeNext();
        else if (!usedTask && IsTaskQueued())
        {
            // Reached when colour keeps its frame and only alpha moves on, so the task has not
            // been collected yet.
            WaitForTask();
            TakeDecodedAhead();
            usedTask = true;
        }
    }
    else if (!Contains(alpha.CurrentTime, alpha.CurrentDuration, t))
    {
        CancelTask();
        GetAlpha().SeekTo(static_cast<uint32_t>(t));
    }
    return usedTask;
}

} // namespace nf::graphics
