/*
 * Keeps one owner per file: a move empties its source, so ReleaseFile runs once for each block
 * read.
 */
#include "engine/core/FileBlock.h"

#include "engine/core/FileSystem.h"

#include <utility>

namespace nf::core
{

CFileBlock::CFileBlock(CFileBlock&& other) noexcept
    : m_Owner(std::exchange(other.m_Owner, nullptr)), m_Bytes(std::exchange(other.m_Bytes, {}))
{
}

CFileBlock& CFileBlock::operator=(CFileBlock&& other) noexcept
{
    // Without this check, moving a block onto itself would release its file in Reset.
    if (this != &other)
    {
        Reset();
        m_Owner = std::exchange(other.m_Owner, nullptr);
        m_Bytes = std::exchange(other.m_Bytes, {});
    }
    return *this;
}

CFileBlock::~CFileBlock()
{
    Reset();
}

void CFileBlock::Reset()
{
    if (m_Owner)
        m_Owner->ReleaseFile(m_Bytes.data());
    m_Owner = nullptr;
    m_Bytes = {};
}

} // namespace nf::core
