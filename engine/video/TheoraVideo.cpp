#include "engine/video/TheoraVideo.h"

#include "engine/core/TimeManager.h"

namespace nf::graphics
{

namespace
{

/// Frames decoded when a file is opened or rewound; the fourth is the first shown.
constexpr int kLeadFrames = 4;

uint32_t GetFrameStep()
{
    return static_cast<uint32_t>(std::max(core::CTimeManager::Instance().GetFrameDelta(), 0));
}

} // namespace

// Opaque

CTheoraOpaqueVideo::CTheoraOpaqueVideo() = default;

CTheoraOpaqueVideo::~CTheoraOpaqueVideo()
{
    Close();
}

bool CTheoraOpaqueVideo::Open(const char* file)
{
    Close();
    if (!m_Stream->Open(file))
        return false;
    if (!m_Stream->StartDecoder())
    {
        m_Stream->Close();
        return false;
    }
    m_Open = true;
    m_Duration = m_Stream->MeasureDuration();
    m_Time = 0;
    for (int i = 0; i < kLeadFrames; ++i)
        m_Stream->DecodeFrame();
    ConvertFrame();
    MakeFrameTexture(static_cast<int>(m_Stream->GetPictureWidth()), static_cast<int>(m_Stream->GetPictureHeight()));
    UploadFrame(m_FrameBuffer);
    return true;
}

void CTheoraOpaqueVideo::Close()
{
    if (m_Open)
    {
        m_Stream->Close();
        m_FrameBuffer = {};
        m_Time = 0;
        m_Duration = 0;
        m_PauseCount = 0;
        m_Open = false;
        m_Loop = false;
    }
    ReleaseFrameTexture();
}

void CTheoraOpaqueVideo::ConvertFrame()
{
    YuvFrame frame;
    if (!m_Stream->GetFrame(frame) || frame.Width <= 0 || frame.Height <= 0)
        return;
    const size_t pixels = size_t(frame.Width) * size_t(frame.Height);
    if (m_FrameBuffer.size() != pixels)
        m_FrameBuffer.assign(pixels, 0xFFFFFFFF);
    ConvertYuvToBgra(reinterpret_cast<uint8_t*>(m_FrameBuffer.data()), frame);
}

void CTheoraOpaqueVideo::ShowFrame()
{
    if (MakeFrameTexture(static_cast<int>(m_Stream->GetPictureWidth()), static_cast<int>(m_Stream->GetPictureHeight())))
        UploadFrame(m_FrameBuffer);
}

void CTheoraOpaqueVideo::Seek(uint32_t timeMs)
{
    // A video of unknown length has nowhere to seek to.
    if (!m_Open || m_Duration == 0 || timeMs > m_Duration || timeMs == m_Time)
        return;
    if (timeMs < m_Time)
    {
        m_Stream->Rewind();
        for (int i = 0; i < kLeadFrames; ++i)
            m_Stream->DecodeFrame();
    }
    m_Time = timeMs;
    while (m_Stream->IsNextFrameDue(m_Time) && !m_Stream->IsAtEnd())
        m_Stream->DecodeFrame();
    ConvertFrame();
    m_Stream->ClearEnd();
    ShowFrame();
}

void CTheoraOpaqueVideo::Render(CRenderer& renderer, float x, float y, float width, float height, const Color& color)
{
    if (!MakeFrameTexture(static_cast<int>(m_Stream->GetPictureWidth()),
                          static_cast<int>(m_Stream->GetPictureHeight())))
        return;
    if (m_Open)
    {
        if (m_Loop && m_Duration > 0 && m_Duration < m_Time)
            Seek(m_Time % m_Duration);
        if (!m_Stream->IsAtEnd())
        {
            bool decoded = false;
            while (m_Stream->IsNextFrameDue(m_Time) && !m_Stream->IsAtEnd())
                decoded |= m_Stream->DecodeFrame();
            if (decoded)
            {
                ConvertFrame();
                UploadFrame(m_FrameBuffer);
            }
        }
    }
    DrawFrameTexture(renderer, x, y, width, height, color);
}

void CTheoraOpaqueVideo::Update()
{
    if (m_Open && m_PauseCount == 0)
        m_Time += GetFrameStep();
}

int CTheoraOpaqueVideo::GetWidth() const
{
    return GetFrameTexture() ? GetFrameTexture()->GetWidth() : static_cast<int>(m_Stream->GetPictureWidth());
}

int CTheoraOpaqueVideo::GetHeight() const
{
    return GetFrameTexture() ? GetFrameTexture()->GetHeight() : static_cast<int>(m_Stream->GetPictureHeight());
}

// Translucent

CTheoraTranslucentVideo::CTheoraTranslucentVideo() = default;

CTheoraTranslucentVideo::~CTheoraTranslucentVideo()
{
    Close();
}

bool CTheoraTranslucentVideo::Open(const char* colourFile, const char* alphaFile)
{
    Close();
    if (!m_Colour->Open(colourFile) || !m_Alpha->Open(alphaFile) || !m_Colour->StartDecoder() ||
        !m_Alpha->StartDecoder())
    {
        m_Colour->Close();
        m_Alpha->Close();
        return false;
    }
    m_Open = true;
    m_Duration = m_Colour->MeasureDuration();
    m_Time = 0;
    for (int i = 0; i < kLeadFrames; ++i)
        m_Colour->DecodeFrame();
    for (int i = 0; i < kLeadFrames; ++i)
        m_Alpha->DecodeFrame();
    ConvertFrame();
    MakeFrameTexture(static_cast<int>(m_Colour->GetPictureWidth()), static_cast<int>(m_Colour->GetPictureHeight()));
    UploadFrame(m_FrameBuffer);
    return true;
}

void CTheoraTranslucentVideo::Close()
{
    if (m_Open)
    {
        m_Colour->Close();
        m_Alpha->Close();
        m_FrameBuffer = {};
        m_Time = 0;
        m_Duration = 0;
        m_PauseCount = 0;
        m_Open = false;
        m_Loop = false;
    }
    ReleaseFrameTexture();
}

void CTheoraTranslucentVideo::ConvertFrame()
{
    YuvFrame colour;
    YuvFrame alpha;
    if (!m_Colour->GetFrame(colour) || !m_Alpha->GetFrame(alpha) || colour.Width != alpha.Width ||
        colour.Height != alpha.Height || colour.Width <= 0 || colour.Height <= 0)
        return;
    const size_t pixels = size_t(colour.Width) * size_t(colour.Height);
    if (m_FrameBuffer.size() != pixels)
        m_FrameBuffer.assign(pixels, 0);
    ConvertYuvAlphaToBgra(reinterpret_cast<uint8_t*>(m_FrameBuffer.data()), colour, alpha);
}

void CTheoraTranslucentVideo::ShowFrame()
{
    if (MakeFrameTexture(static_cast<int>(m_Colour->GetPictureWidth()), static_cast<int>(m_Colour->GetPictureHeight())))
        UploadFrame(m_FrameBuffer);
}

bool CTheoraTranslucentVideo::DecodeUpTo(CTheoraStream& stream)
{
    bool decoded = false;
    while (stream.IsNextFrameDue(m_Time) && !stream.IsAtEnd())
        decoded |= stream.DecodeFrame();
    return decoded;
}

void CTheoraTranslucentVideo::Seek(uint32_t timeMs)
{
    if (!m_Open || m_Duration == 0 || timeMs > m_Duration || timeMs == m_Time || timeMs == m_Duration)
        return;
    if (timeMs < m_Time)
    {
        for (CTheoraStream* stream : {m_Colour.get(), m_Alpha.get()})
        {
            stream->Rewind();
            for (int i = 0; i < kLeadFrames; ++i)
                stream->DecodeFrame();
        }
    }
    m_Time = timeMs;
    m_Colour->ClearEnd();
    m_Alpha->ClearEnd();
    DecodeUpTo(*m_Colour);
    DecodeUpTo(*m_Alpha);
    ConvertFrame();
    ShowFrame();
}

void CTheoraTranslucentVideo::Render(CRenderer& renderer, float x, float y, float width, float height,
                                     const Color& color)
{
    if (!MakeFrameTexture(static_cast<int>(m_Colour->GetPictureWidth()),
                          static_cast<int>(m_Colour->GetPictureHeight())))
        return;
    if (m_Open)
    {
        if (m_Loop && m_Duration > 0 && m_Duration < m_Time)
            Seek(m_Time % m_Duration);
        if (!m_Colour->IsAtEnd() || !m_Alpha->IsAtEnd())
        {
            const bool colour = DecodeUpTo(*m_Colour);
            const bool alpha = DecodeUpTo(*m_Alpha);
            if (colour || alpha)
            {
                ConvertFrame();
                UploadFrame(m_FrameBuffer);
            }
        }
    }
    DrawFrameTexture(renderer, x, y, width, height, color);
}

void CTheoraTranslucentVideo::Update()
{
    if (m_Open && m_PauseCount == 0)
        m_Time += GetFrameStep();
}

int CTheoraTranslucentVideo::GetWidth() const
{
    return GetFrameTexture() ? GetFrameTexture()->GetWidth() : static_cast<int>(m_Colour->GetPictureWidth());
}

int CTheoraTranslucentVideo::GetHeight() const
{
    return GetFrameTexture() ? GetFrameTexture()->GetHeight() : static_cast<int>(m_Colour->GetPictureHeight());
}

} // namespace nf::graphics
