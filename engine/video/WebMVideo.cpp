#include "engine/video/WebMVideo.h"

#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "engine/video/YuvConversion.h"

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

YuvFrame ToFrame(const vpx_image_t& image)
{
    return {int(image.d_w),  int(image.d_h),  image.planes[0], image.planes[1],
            image.planes[2], image.stride[0], image.stride[1], image.stride[2]};
}

bool Contains(int64_t time, int64_t duration, int64_t t)
{
    return time <= t && t < time + duration;
}

uint32_t GetFrameStep()
{
    return static_cast<uint32_t>(std::max(core::CTimeManager::Instance().GetFrameDelta(), 0));
}

/// Room for the frames of a stream; false, with the message the players print, when there is none.
bool AllocateFrameBuffer(std::vector<uint32_t>& buffer, const CWebMStream& stream, uint32_t fill)
{
    try
    {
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
    if (!mt::CThreadPool::IsStopRequested(state))
        ConvertImage(m_Stream, m_Frame);
    return false;
}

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

// Opaque

CWebMOpaqueVideo::CWebMOpaqueVideo()
{
    if (IsPoolRunning())
    {
        m_UseTasks = true;
        m_Task = mt::CThreadPool::MakeTask<CDecodeTask>(m_Stream, m_FrameBuffer);
    }
}

CWebMOpaqueVideo::~CWebMOpaqueVideo()
{
    Close();
}

bool CWebMOpaqueVideo::Open(const char* file)
{
    Close();
    if (!m_Stream.Open(file))
        return false;
    if (!AllocateFrameBuffer(m_FrameBuffer, m_Stream, 0xFFFFFFFF))
    {
        m_Stream.Close();
        return false;
    }
    m_Open = m_Stream.IsOpen();
    m_Time = 0;
    m_Ended = false;
    m_NextTime = -1;
    m_NextDuration = 0;
    m_CurrentTime = -1;
    m_CurrentDuration = 0;
    MakeFrameTexture(int(m_Stream.GetWidth()), int(m_Stream.GetHeight()));
    m_Stream.DecodeNext();
    ConvertImage(m_Stream, m_FrameBuffer);
    UploadFrame(m_FrameBuffer);
    return true;
}

void CWebMOpaqueVideo::Close()
{
    if (m_Open)
    {
        CancelAndWait(m_TaskId);
        m_Stream.Close();
        m_FrameBuffer = {};
        m_Open = false;
    }
    ReleaseFrameTexture();
}

void CWebMOpaqueVideo::WaitForTask()
{
    Wait(m_TaskId);
}

void CWebMOpaqueVideo::CancelTask()
{
    if (m_TaskId == mt::kNoTask)
        return;
    CancelAndWait(m_TaskId);
    // A cancelled task still finished the blocks it counted.
    TakeDecodedAhead();
}

void CWebMOpaqueVideo::TakeDecodedAhead()
{
    if (m_Task)
        m_Stream.Skip(m_Task->TakeCount());
}

const CWebMStream& CWebMOpaqueVideo::GetStream()
{
    WaitForTask();
    TakeDecodedAhead();
    return m_Stream;
}

std::span<const uint32_t> CWebMOpaqueVideo::GetFrameBuffer()
{
    WaitForTask();
    return m_FrameBuffer;
}

void CWebMOpaqueVideo::Update()
{
    if (m_PauseCount != 0 || !m_Open)
        return;
    m_Time += GetFrameStep();
    FrameStep();
}

void CWebMOpaqueVideo::Seek(uint32_t timeMs)
{
    if (!m_Open || int64_t{timeMs} >= m_Stream.GetDuration())
        return;
    m_Time = timeMs;
    m_NextTime = -1;
    m_CurrentTime = -1;
    m_NextDuration = 0;
    m_CurrentDuration = 0;
    m_Ended = false;
    FrameStep();
}

void CWebMOpaqueVideo::FrameStep()
{
    if (!m_Open || m_Ended)
        return;
    int64_t t = m_Time;
    if (Contains(m_CurrentTime, m_CurrentDuration, t))
        return;
    const int64_t duration = m_Stream.GetDuration();
    bool usedTask = false;
    if (t >= duration)
    {
        // A video without a duration cannot loop.
        if (!m_Loop || duration <= 0)
        {
            m_Ended = true;
            return;
        }
        t %= duration;
        m_Time = static_cast<uint32_t>(t);
        CancelTask();
        m_Stream.SeekTo(m_Time);
    }
    else if (Contains(m_NextTime, m_NextDuration, t))
    {
        if (m_UseTasks && m_Task)
        {
            WaitForTask();
            TakeDecodedAhead();
            usedTask = true;
        }
        else
            m_Stream.DecodeNext();
    }
    else
    {
        CancelTask();
        m_Stream.SeekTo(static_cast<uint32_t>(t));
    }
    if (!usedTask)
        ConvertImage(m_Stream, m_FrameBuffer);
    UploadFrame(m_FrameBuffer);
    m_Stream.GetCurrentTimes(m_CurrentTime, m_CurrentDuration);
    if (!m_UseTasks || !m_Task)
    {
        m_Stream.PeekNext(m_NextTime, m_NextDuration);
        return;
    }
    m_Stream.PeekNextNonZero(m_NextTime, m_NextDuration);
    CancelTask();
    m_Task->Prepare();
    m_TaskId = Enqueue(m_Task.get());
}

void CWebMOpaqueVideo::Render(CRenderer& renderer, float x, float y, float width, float height, const Color& color)
{
    if (m_Open)
        DrawFrameTexture(renderer, x, y, width, height, color);
}

uint32_t CWebMOpaqueVideo::GetDuration() const
{
    return static_cast<uint32_t>(std::clamp<int64_t>(m_Stream.GetDuration(), 0, UINT32_MAX));
}

int CWebMOpaqueVideo::GetWidth() const
{
    return GetFrameTexture() ? GetFrameTexture()->GetWidth() : 0;
}

int CWebMOpaqueVideo::GetHeight() const
{
    return GetFrameTexture() ? GetFrameTexture()->GetHeight() : 0;
}

// Translucent

CWebMTranslucentVideo::CWebMTranslucentVideo()
{
    if (IsPoolRunning())
    {
        m_UseTasks = true;
        m_Task = mt::CThreadPool::MakeTask<CDecodeTaskTranslucent>(m_Colour, m_Alpha, m_FrameBuffer);
        if (!m_Task)
            std::printf("Can't create decode task\n");
    }
}

CWebMTranslucentVideo::~CWebMTranslucentVideo()
{
    Close();
}

void CWebMTranslucentVideo::ResetTimes()
{
    m_ColourTimes = {};
    m_AlphaTimes = {};
}

bool CWebMTranslucentVideo::Open(const char* colourFile, const char* alphaFile)
{
    Close();
    if (!m_Colour.Open(colourFile) || !m_Alpha.Open(alphaFile))
    {
        m_Colour.Close();
        m_Alpha.Close();
        return false;
    }
    if (m_Colour.GetWidth() != m_Alpha.GetWidth() || m_Colour.GetHeight() != m_Alpha.GetHeight())
    {
        std::printf("Video \"%s\" and alpha video \"%s\" has diffrent width or height\n", colourFile, alphaFile);
        m_Colour.Close();
        m_Alpha.Close();
        return false;
    }
    if (!AllocateFrameBuffer(m_FrameBuffer, m_Colour, 0))
    {
        m_Colour.Close();
        m_Alpha.Close();
        return false;
    }
    m_Open = true;
    m_Time = 0;
    m_Ended = false;
    ResetTimes();
    MakeFrameTexture(int(m_Colour.GetWidth()), int(m_Colour.GetHeight()));
    m_Colour.DecodeNext();
    m_Alpha.DecodeNext();
    ConvertImages(m_Colour, m_Alpha, m_FrameBuffer);
    UploadFrame(m_FrameBuffer);
    TakeTimes();
    return true;
}

void CWebMTranslucentVideo::Close()
{
    if (m_Open)
    {
        CancelAndWait(m_TaskId);
        m_Colour.Close();
        m_Alpha.Close();
        m_FrameBuffer = {};
        m_Open = false;
    }
    ReleaseFrameTexture();
}

void CWebMTranslucentVideo::WaitForTask()
{
    Wait(m_TaskId);
}

void CWebMTranslucentVideo::CancelTask()
{
    if (m_TaskId == mt::kNoTask)
        return;
    CancelAndWait(m_TaskId);
    TakeDecodedAhead();
}

void CWebMTranslucentVideo::TakeDecodedAhead()
{
    if (!m_Task)
        return;
    const CDecodeTaskTranslucent::Counts counts = m_Task->TakeCounts();
    m_Colour.Skip(counts.Colour);
    m_Alpha.Skip(counts.Alpha);
}

std::span<const uint32_t> CWebMTranslucentVideo::GetFrameBuffer()
{
    WaitForTask();
    return m_FrameBuffer;
}

/// The current times of both streams, then the next ones, queuing the task ahead when there is one.
void CWebMTranslucentVideo::TakeTimes()
{
    m_Colour.GetCurrentTimes(m_ColourTimes.CurrentTime, m_ColourTimes.CurrentDuration);
    m_Alpha.GetCurrentTimes(m_AlphaTimes.CurrentTime, m_AlphaTimes.CurrentDuration);
    if (!m_UseTasks || !m_Task)
    {
        m_Colour.PeekNext(m_ColourTimes.NextTime, m_ColourTimes.NextDuration);
        m_Alpha.PeekNext(m_AlphaTimes.NextTime, m_AlphaTimes.NextDuration);
        return;
    }
    m_Colour.PeekNextNonZero(m_ColourTimes.NextTime, m_ColourTimes.NextDuration);
    m_Alpha.PeekNextNonZero(m_AlphaTimes.NextTime, m_AlphaTimes.NextDuration);
    CancelTask();
    using Advance = CDecodeTaskTranslucent::Advance;
    m_Task->Prepare(m_ColourTimes.NextTime == m_AlphaTimes.NextTime  ? Advance::Both
                    : m_ColourTimes.NextTime < m_AlphaTimes.NextTime ? Advance::Colour
                                                                     : Advance::Alpha);
    m_TaskId = Enqueue(m_Task.get());
}

void CWebMTranslucentVideo::Update()
{
    if (m_PauseCount != 0 || !m_Open)
        return;
    m_Time += GetFrameStep();
    FrameStep();
}

void CWebMTranslucentVideo::Seek(uint32_t timeMs)
{
    if (!m_Open || int64_t{timeMs} >= m_Colour.GetDuration())
        return;
    m_Time = timeMs;
    ResetTimes();
    m_Ended = false;
    FrameStep();
}

void CWebMTranslucentVideo::FrameStep()
{
    if (!m_Open || m_Ended)
        return;
    int64_t t = m_Time;
    const bool colourNeeded = !Contains(m_ColourTimes.CurrentTime, m_ColourTimes.CurrentDuration, t);
    const bool alphaNeeded = !Contains(m_AlphaTimes.CurrentTime, m_AlphaTimes.CurrentDuration, t);
    if (!colourNeeded && !alphaNeeded)
        return;
    const int64_t duration = m_Colour.GetDuration();
    bool usedTask = false;
    // With the task flag but no task object, frames are decoded here.
    const bool tasks = m_UseTasks && m_Task;
    if (t >= duration)
    {
        if (!m_Loop || duration <= 0)
        {
            m_Ended = true;
            return;
        }
        t %= duration;
        m_Time = static_cast<uint32_t>(t);
        CancelTask();
        m_Colour.SeekTo(m_Time);
        m_Alpha.SeekTo(m_Time);
    }
    else
    {
        if (Contains(m_ColourTimes.NextTime, m_ColourTimes.NextDuration, t))
        {
            if (tasks)
            {
                WaitForTask();
                TakeDecodedAhead();
                usedTask = true;
            }
            else
            {
                if (m_UseTasks)
                    std::printf("error tp_task = 0\n");
                m_Colour.DecodeNext();
            }
        }
        else if (colourNeeded)
        {
            CancelTask();
            m_Colour.SeekTo(static_cast<uint32_t>(t));
        }

        if (Contains(m_AlphaTimes.NextTime, m_AlphaTimes.NextDuration, t))
        {
            if (!tasks)
                m_Alpha.DecodeNext();
            else if (!usedTask && m_TaskId != mt::kNoTask)
            {
                WaitForTask();
                TakeDecodedAhead();
                usedTask = true;
            }
        }
        else if (alphaNeeded)
        {
            CancelTask();
            m_Alpha.SeekTo(static_cast<uint32_t>(t));
        }
    }
    if (!usedTask)
        ConvertImages(m_Colour, m_Alpha, m_FrameBuffer);
    UploadFrame(m_FrameBuffer);
    TakeTimes();
}

void CWebMTranslucentVideo::Render(CRenderer& renderer, float x, float y, float width, float height, const Color& color)
{
    if (m_Open)
        DrawFrameTexture(renderer, x, y, width, height, color);
}

uint32_t CWebMTranslucentVideo::GetDuration() const
{
    return static_cast<uint32_t>(std::clamp<int64_t>(m_Colour.GetDuration(), 0, UINT32_MAX));
}

int CWebMTranslucentVideo::GetWidth() const
{
    return GetFrameTexture() ? GetFrameTexture()->GetWidth() : 0;
}

int CWebMTranslucentVideo::GetHeight() const
{
    return GetFrameTexture() ? GetFrameTexture()->GetHeight() : 0;
}

} // namespace nf::graphics
