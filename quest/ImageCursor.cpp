/*
 * Walks a stored binary image through cursors that share one check, which keeps the first fault
 * found. Bytes are handed out only after their size has been tested against the cursor's own
 * range. Once the check holds a fault, later takes from its cursors give empty ranges, so a walk
 * needs no test after every read.
 */
#include "quest/ImageCursor.h"

#include "engine/core/FixedString.h"

namespace qe
{

bool CImageCheck::Fail(const std::string& what, size_t offset, const std::string& problem)
{
    if (m_Fault.empty())
        m_Fault = what + " at " + std::to_string(offset) + ": " + problem;
    return false;
}

size_t CImageCursor::GetOffset() const
{
    // The range lies inside the image, so the pointer difference is its start: a range from byte
    // 100 with 8 bytes read gives 108.
    return static_cast<size_t>(m_Range.data() - m_Check->GetImage().data()) + m_Position;
}

nf::ByteSpan CImageCursor::Take(uint64_t size, const char* what)
{
    if (HasFailed())
        return {};
    // Compared with what is left, not added to the position, so a huge 64-bit size cannot wrap
    // round and pass.
    if (size > GetRemaining())
    {
        m_Check->Fail(what, GetOffset(), "runs past the end of its parent");
        return {};
    }
    const nf::ByteSpan bytes = m_Range.subspan(m_Position, size);
    m_Position += size;
    return bytes;
}

CImageCursor CImageCursor::TakeSized(size_t headerSize, size_t sizeOffset, const char* what)
{
    if (HasFailed())
        return {*m_Check, {}};
    // The size field is loaded directly, not through `Take`, so the header must be known to fit
    // first.
    if (headerSize > GetRemaining())
    {
        m_Check->Fail(what, GetOffset(), "header cut off");
        return {*m_Check, {}};
    }
    const auto size = nf::LoadLE<uint32_t>(m_Range.data() + m_Position + sizeOffset);
    // With a 12-byte header and 40 bytes left, sizes 12 to 40 pass, while 8 and 41 are faults.
    if (size < headerSize)
    {
        m_Check->Fail(what, GetOffset(), "byte size " + std::to_string(size) + " is smaller than its header");
        return {*m_Check, {}};
    }
    if (size > GetRemaining())
    {
        m_Check->Fail(what, GetOffset(), "byte size " + std::to_string(size) + " runs past the end of its parent");
        return {*m_Check, {}};
    }
    // The new range includes the header, so the child cursor starts at the record's first byte.
    return {*m_Check, Take(size, what)};
}

bool CImageCursor::ExpectEnd(const char* what)
{
    return Expect(IsAtEnd(), what, "its records do not fill it", GetStart());
}

bool CImageCursor::Expect(bool condition, const char* what, const char* problem, size_t offset)
{
    if (HasFailed())
        return false;
    return condition || m_Check->Fail(what, offset == kHere ? GetOffset() : offset, problem);
}

bool CImageCursor::ExpectName(nf::ByteSpan name, uint16_t capacity, const char* what)
{
    if (HasFailed())
        return false;
    const size_t offset = static_cast<size_t>(name.data() - m_Check->GetImage().data());
    if (name.size() != nf::kFixedStringHeaderSize + capacity)
        return m_Check->Fail(what, offset, "name cut off");
    // The capacity is the second 16-bit field of the name's header.
    if (nf::LoadLE<uint16_t>(name.data() + sizeof(uint16_t)) != capacity)
        return m_Check->Fail(what, offset, "name of another capacity");
    if (!nf::ViewStoredString(name))
        return m_Check->Fail(what, offset, "name without its NUL at its length");
    return true;
}

} // namespace qe
