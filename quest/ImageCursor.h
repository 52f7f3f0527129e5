#pragma once

#include "engine/core/Bytes.h"

#include <cstdint>
#include <string>

namespace qe
{

/// Keeps the first fault that the cursors of one check of a stored image find.
class CImageCheck
{
public:
    explicit CImageCheck(nf::ByteSpan image) : m_Image(image) {}

    nf::ByteSpan GetImage() const { return m_Image; }
    bool HasFailed() const { return !m_Fault.empty(); }
    /// What was wrong, and where: "scene at 108: ...". Empty while nothing is.
    const std::string& GetFault() const { return m_Fault; }

    /// Keeps the first fault only. Returns false.
    bool Fail(const std::string& what, size_t offset, const std::string& problem);

private:
    nf::ByteSpan m_Image;
    std::string m_Fault;
};

/// A bounds-checked cursor over one record's range of a stored image, for a single walk that checks every record.
///
/// It never leaves its range: a read that would, or any read after a fault of the check, gives zeros and empty ranges
/// and records the fault, so that a walk can stop at its leisure and ask the check once. Records that carry their own
/// byte size are entered with `TakeSized`, which gives a cursor over just that record; `ExpectEnd` then tells whether
/// the records that it counts fill it exactly.
class CImageCursor
{
public:
    static constexpr size_t kHere = SIZE_MAX;

    /// The whole image.
    explicit CImageCursor(CImageCheck& check) : m_Check(&check), m_Range(check.GetImage()) {}

    bool HasFailed() const { return m_Check->HasFailed(); }
    bool IsAtEnd() const { return m_Position == m_Range.size(); }
    size_t GetRemaining() const { return m_Range.size() - m_Position; }
    /// Of the cursor's position, from the image's first byte.
    size_t GetOffset() const;
    /// Of the range's first byte.
    size_t GetStart() const { return GetOffset() - m_Position; }

    /// The next bytes, in place; empty when they do not lie inside the range.
    nf::ByteSpan Take(uint64_t size, const char* what);

    template <typename T>
    T Read(const char* what)
    {
        const nf::ByteSpan bytes = Take(sizeof(T), what);
        return bytes.empty() ? T{} : nf::LoadLE<T>(bytes.data());
    }

    /// A cursor over the next record, whose u32 byte size stands at `sizeOffset` of its header of `headerSize` bytes;
    /// this cursor moves past it. A size below the header or beyond this range is a fault.
    CImageCursor TakeSized(size_t headerSize, size_t sizeOffset, const char* what);

    /// A fault, at the range's start, unless the range has been read to its end.
    bool ExpectEnd(const char* what);
    /// A fault when the condition does not hold, at the cursor's position or the offset given.
    bool Expect(bool condition, const char* what, const char* problem, size_t offset = kHere);
    /// A stored fixed string of `capacity` characters: capacity field, length below it and the NUL at the length.
    bool ExpectName(nf::ByteSpan name, uint16_t capacity, const char* what);

private:
    CImageCursor(CImageCheck& check, nf::ByteSpan range) : m_Check(&check), m_Range(range) {}

    CImageCheck* m_Check;
    nf::ByteSpan m_Range;
    size_t m_Position = 0;
};

} // namespace qe
