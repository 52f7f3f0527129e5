/*
 * Plays Ogg Theora files by keeping one or two streams level with a single playback time. Update
 * moves only that time; Render decodes whatever has become due, so the work falls on drawing.
 * Decoded pictures go through the subclass's ConvertFrame into one shared pixel buffer and from
 * there to the frame texture. Opening has to come first, as it reads the headers, starts the
 * decoders, measures the duration and puts up a first picture.
 */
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
    // A negative delta counts as 0: cast to unsigned, -1 would become 4294967295 and throw the
    // playback time far ahead.
    return static_cast<uint32_t>(std::max(core::CTimeManager::Instance().GetFrameDelta(), 0));
}

void DecodeLeadFrames(CTheoraStream& stream)
{
    for (int i = 0; i < kLeadFrames; ++i)
        stream.DecodeFrame();
}

} // namespace

// Shared

CTheoraVideoBase::CTheoraVideoBase(size_t streamCount, SeekRules rules) : m_SeekRules(rules)
{
    for (size_t i = 0; i < streamCount; ++i)
        m_Streams.push_back(std::make_unique<CTheoraStream>());
}

CTheoraVideoBase::~CTheoraVideoBase()
{
    Close();
}

bool CTheoraVideoBase::OpenFiles(std::initializer_list<const char*> files)
{
    Close();
    // Reads the headers of all files before starting any decoder and stops at the first failure.
    // The list must hold a name for each stream, as the iterator is not checked against its end.
    auto opens = [&] {
        auto file = files.begin();
        for (const auto& stream : m_Streams)
        {
            if (!stream->Open(*file++))
                return false;
        }
        for (const auto& stream : m_Streams)
        {
            if (!stream->StartDecoder())
                return false;
        }
        return true;
    };
    if (!opens())
    {
        // m_Open is still false here, so the player's own Close would pass over the streams; those
        // that did open are closed directly.
        for (const auto& stream : m_Streams)
            stream->Close();
        return false;
    }
    m_Open = true;
    m_Duration = m_Streams[0]->MeasureDuration();
    m_Time = 0;
    for (const auto& stream : m_Streams)
        DecodeLeadFrames(*stream);
    ConvertFrame();
    // The result can be ignored: UploadFrame does nothing without a fitting texture, and Render
    // tries again to make one.
    MakeFrameTexture(static_cast<int>(m_Streams[0]->GetPictureWidth()),
                     static_cast<int>(m_Streams[0]->GetPictureHeight()));
    UploadFrame(m_FrameBuffer);
    return true;
}

void CTheoraVideoBase::Close()
{
    // OpenFiles begins with Close, so a loop setting or pause count from an open video is lost on
    // reopening, while one set on a closed player stays.
    if (m_Open)
    {
        for (const auto& stream : m_Streams)
            stream->Close();
        m_FrameBuffer = {};
        m_Time = 0;
        m_Duration = 0;
        m_PauseCount = 0;
        m_Open = false;
        m_Loop = false;
    }
    ReleaseFrameTexture();
}

void CTheoraVideoBase::SizeFrameBuffer(size_t pixels, uint32_t fill)
{
    if (m_FrameBuffer.size() != pixels)
        m_FrameBuffer.assign(pixels, fill);
}

void CTheoraVideoBase::ShowFrame()
{
    if (MakeFrameTexture(static_cast<int>(m_Streams[0]->GetPictureWidth()),
                         static_cast<int>(m_Streams[0]->GetPictureHeight())))
        UploadFrame(m_FrameBuffer);
}

bool CTheoraVideoBase::DecodeUpTo(CTheoraStream& stream)
{
    bool decoded = false;
    // A refused packet does not set the end flag, so the loop goes on to the packet after it. Once
    // the flag is set, nothing is decoded until it is cleared.
    while (stream.IsNextFrameDue(m_Time) && !stream.IsAtEnd())
        decoded |= stream.DecodeFrame();
    return decoded;
}

void CTheoraVideoBase::ClearEnds()
{
    for (const auto& stream : m_Streams)
        stream->ClearEnd();
}

void CTheoraVideoBase::Seek(uint32_t timeMs)
{
    // A video of unknown length has nowhere to seek to.
    if (!m_Open || m_Duration == 0 || timeMs > m_Duration || timeMs == m_Time ||
        (m_SeekRules.RefusesDuration && timeMs == m_Duration))
        return;
    // Streams decode forward only. Going from 5000 back to 2000 starts the files again and decodes
    // up to 2000; going from 2000 to 5000 decodes just the frames between.
    if (timeMs < m_Time)
    {
        for (const auto& stream : m_Streams)
        {
            stream->Rewind();
            DecodeLeadFrames(*stream);
        }
    }
    m_Time = timeMs;
    // The order matters because DecodeUpTo stops at a set end flag: cleared first, a stream that
    // had ended is tried again within this seek.
    if (m_SeekRules.ClearsEndFirst)
        ClearEnds();
    for (const auto& stream : m_Streams)
        DecodeUpTo(*stream);
    if (!m_SeekRules.ClearsEndFirst)
        ClearEnds();
    ConvertFrame();
    ShowFrame();
}

void CTheoraVideoBase::Render(CRenderer& renderer, float x, float y, float width, float height, const Color& color)
{
    // While closed the picture size is 0 and the texture is gone, so this also ends the call for a
    // closed video.
    if (!MakeFrameTexture(static_cast<int>(m_Streams[0]->GetPictureWidth()),
                          static_cast<int>(m_Streams[0]->GetPictureHeight())))
        return;
    if (m_Open)
    {
        // With a duration of 5000 and a time of 5016 this seeks to 16, which lies before the
        // current time and so rewinds the streams.
        if (m_Loop && m_Duration > 0 && m_Duration < m_Time)
            Seek(m_Time % m_Duration);
        bool decoding = false;
        for (const auto& stream : m_Streams)
            decoding |= !stream->IsAtEnd();
        if (decoding)
        {
            bool decoded = false;
            for (const auto& stream : m_Streams)
                decoded |= DecodeUpTo(*stream);
            if (decoded)
            {
                ConvertFrame();
                UploadFrame(m_FrameBuffer);
            }
        }
    }
    DrawFrameTexture(renderer, x, y, width, height, color);
}

void CTheoraVideoBase::Update()
{
    if (m_Open && m_PauseCount == 0)
        m_Time += GetFrameStep();
}

int CTheoraVideoBase::GetWidth() const
{
    return GetFrameTexture() ? GetFrameTexture()->GetWidth() : static_cast<int>(m_Streams[0]->GetPictureWidth());
}

int CTheoraVideoBase::GetHeight() const
{
    return GetFrameTexture() ? GetFrameTexture()->GetHeight() : static_cast<int>(m_Streams[0]->GetPictureHeight());
}

// Opaque

CTheoraOpaqueVideo::CTheoraOpaqueVideo() : CTheoraVideoBase(1, {}) {}

void CTheoraOpaqueVideo::ConvertFrame()
{
    YuvFrame frame;
    if (!GetStreamAt(0).GetFrame(frame) || frame.Width <= 0 || frame.Height <= 0)
        return;
    SizeFrameBuffer(size_t(frame.Width) * size_t(frame.Height), 0xFFFFFFFF);
    ConvertYuvToBgra(GetFramePixels(), frame);
}

// Translucent

CTheoraTranslucentVideo::CTheoraTranslucentVideo()
    : CTheoraVideoBase(2, {.RefusesDuration = true, .ClearsEndFirst = true})
{
}

void CTheoraTranslucentVideo::ConvertFrame()
{
    YuvFrame colour;
    YuvFrame alpha;
    // The converter walks both pictures together, so they must agree in size. Otherwise the buffer
    // keeps the last picture that could be converted.
    if (!GetStreamAt(0).GetFrame(colour) || !GetStreamAt(1).GetFrame(alpha) || colour.Width != alpha.Width ||
        colour.Height != alpha.Height || colour.Width <= 0 || colour.Height <= 0)
        return;
    SizeFrameBuffer(size_t(colour.Width) * size_t(colour.Height), 0);
    ConvertYuvAlphaToBgra(GetFramePixels(), colour, alpha);
}

} // namespace nf::graphics
