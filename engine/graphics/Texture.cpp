/*
 * Manages the life of one surface's device texture: loading on demand, video memory accounting,
 * its place in the pool's usage order and the transfer of texels. Operations that need the device
 * texture go through `GetDeviceTexture`, which may load it and marks it as used. Giving it up
 * undoes all of that together, pixel copy included.
 */
#include "engine/graphics/Texture.h"

#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "engine/graphics/Direct3D.h"
#include "engine/graphics/TextureManager.h"
#include "platform/render/DeviceTexture.h"

namespace nf::graphics
{
namespace
{

void CopyRows(ByteSpan source, size_t rowBytes, size_t rowCount, const platform::LockedRect& target)
{
    // Without padding one copy does. With 200 row bytes and a pitch of 256, rows start at 0, 256,
    // 512 and the 56 bytes after each stay untouched.
    if (target.Pitch == rowBytes)
    {
        std::memcpy(target.Bits.data(), source.data(), rowBytes * rowCount);
        return;
    }
    for (size_t row = 0; row < rowCount; ++row)
        std::memcpy(&target.Bits[row * target.Pitch], &source[row * rowBytes], rowBytes);
}

} // namespace

CTexture::CTexture(CTextureManager& manager, uint16_t width, uint16_t height, uint8_t flags)
    : m_Manager(manager), m_Width(width), m_Height(height), m_Flags(flags)
{
}

CTexture::~CTexture()
{
    // The usage list holds a plain pointer to this texture, which has to be gone before the object
    // is.
    ReleaseDeviceTexture();
}

CDeviceTexture* CTexture::GetDeviceTexture()
{
    if (!m_DeviceTexture)
        Load();
    // A texture that was evicted and loaded again within one frame has a current stamp but no place in the list.
    if (m_DeviceTexture && (m_LastUsedStamp != core::g_FrameStamp || !m_UsagePosition))
        Touch();
    return m_DeviceTexture.get();
}

void CTexture::Load()
{
    // Drawn many times a frame, a texture that cannot be made would otherwise be tried and logged each time.
    if (m_FailedCreationStamp == core::g_FrameStamp)
        return;
    // Success is judged by whether a device texture is there afterwards. The second argument is
    // true only while no failure is on record.
    m_Manager.LoadSurfaceData(this, !m_FailedCreationStamp);
    if (!m_DeviceTexture)
    {
        m_FailedCreationStamp = core::g_FrameStamp;
        return;
    }
    // Forgetting the failure makes a later one count as the first again.
    m_FailedCreationStamp.reset();
    m_Flags &= ~TextureNotResident;
}

void CTexture::Unload()
{
    ReleaseDeviceTexture();
    m_Flags |= TextureNotResident;
}

void CTexture::ReleaseDeviceTexture()
{
    if (!m_DeviceTexture)
        return;
    m_DeviceTexture.reset();
    // Exactly the recorded amount is taken back and then zeroed, so the manager's total does not
    // lose it twice.
    m_Manager.SubtractVideoMemory(m_VideoMemoryBytes);
    m_VideoMemoryBytes = 0;
    Unlink();
    FreePixelBuffer();
}

bool CTexture::Fill(ByteSpan texels, uint32_t width, uint32_t height, PixelFormat format)
{
    CDeviceTexture* device = GetDeviceTexture();
    if (!device || width != m_Width || height != m_Height || format != m_Format)
        return false;

    // The row layout comes from the device texture. The size check precedes the lock, so a short
    // buffer leaves the texels alone.
    const platform::TextureFormat layout = device->GetDescription().Format;
    const size_t rowBytes = platform::GetRowBytes(layout, width);
    const size_t rowCount = platform::GetRowCount(layout, height);
    if (texels.size() < rowBytes * rowCount)
        return false;

    platform::LockedRect locked;
    if (CheckD3DResult(device->Lock(locked), "LockRect", core::LogLevel::Error))
        return false;
    CopyRows(texels, rowBytes, rowCount, locked);
    return !CheckD3DResult(device->Unlock(), "UnlockRect", core::LogLevel::Error);
}

bool CTexture::Upload(std::span<const uint32_t> pixels)
{
    const ByteSpan bytes(reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size_bytes());
    // The format is fixed, so `Fill` refuses this for a texture in any other one.
    return Fill(bytes, m_Width, m_Height, PixelFormat::Argb8888);
}

void CTexture::CreatePixelBuffer()
{
    // Freed first because `resize` zeroes only the elements it adds; old pixels would survive. The
    // cast below keeps the product out of `int`, which 65535 x 65535 would overflow.
    FreePixelBuffer();
    // A blank copy beside no device texture would later be loaded in place of the surface's file.
    if (GetDeviceTexture())
        m_Pixels.resize(size_t{m_Width} * m_Height);
}

void CTexture::FreePixelBuffer()
{
    // Assigning a new vector gives the memory back, where `clear` would keep the capacity.
    m_Pixels = std::vector<uint32_t>();
}

void CTexture::ReadPixels()
{
    CDeviceTexture* device = GetDeviceTexture();
    if (device && !m_Pixels.empty())
        CheckD3DResult(device->ReadPixels(m_Pixels), "LockRect", core::LogLevel::Error);
}

bool CTexture::UploadPixelBuffer()
{
    return GetDeviceTexture() && !m_Pixels.empty() && Upload(m_Pixels);
}

void CTexture::Touch()
{
    m_LastUsedStamp = core::g_FrameStamp;
    std::list<CTexture*>& order = m_Manager.GetPool().m_UsageOrder;
    // `splice` moves the node without invalidating its iterator, so the stored position stays
    // valid.
    if (m_UsagePosition)
        order.splice(order.end(), order, *m_UsagePosition);
    else
        m_UsagePosition = order.insert(order.end(), this);
}

void CTexture::Unlink()
{
    if (m_UsagePosition)
        m_Manager.GetPool().m_UsageOrder.erase(*m_UsagePosition);
    // The erased iterator must not be used again; an empty position makes the next `Touch` insert
    // a new node.
    m_UsagePosition.reset();
}

} // namespace nf::graphics
