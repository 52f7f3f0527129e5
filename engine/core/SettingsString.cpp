#include "engine/core/SettingsString.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace nf::core
{
namespace
{

constexpr size_t kMaxBytesWithoutCollection = 4096;
constexpr size_t kMaxUnreferencedPercent = 10;

size_t CountBytes(std::string_view text)
{
    return text.size() + 1;
}

} // namespace

CSettingsStringPool& CSettingsStringPool::Instance()
{
    static CSettingsStringPool* const pool = new CSettingsStringPool;
    return *pool;
}

CSettingsStringPool::Entry& CSettingsStringPool::InternSettingsString(std::string_view text)
{
    Texts& pool = GetSettingsStringPool(text);
    const auto position = pool.lower_bound(text);
    if (position != pool.end() && position->first == text)
        return *position;
    m_TotalBytes += CountBytes(text);
    return *pool.emplace_hint(position, text, 0);
}

void CSettingsStringPool::AddRef(Entry& entry)
{
    auto& [text, references] = entry;
    if (references++ == 0)
        m_ReferencedBytes += CountBytes(text);
}

void CSettingsStringPool::Release(Entry& entry)
{
    auto& [text, references] = entry;
    assert(references > 0);
    if (--references == 0)
        m_ReferencedBytes -= CountBytes(text);
    if (NeedsCollection())
        Collect();
}

CSettingsStringPool::Texts& CSettingsStringPool::GetSettingsStringPool(std::string_view text)
{
    return m_Pools[std::min(text.size(), kPoolCount - 1)];
}

bool CSettingsStringPool::NeedsCollection() const
{
    return m_TotalBytes > kMaxBytesWithoutCollection &&
           (m_TotalBytes - m_ReferencedBytes) * 100 / m_TotalBytes > kMaxUnreferencedPercent;
}

void CSettingsStringPool::Collect()
{
    LogDetail("core", "CSettingsRefCountedConstString strings gc start. bytes: %zu", m_TotalBytes);
    for (Texts& pool : m_Pools)
        std::erase_if(pool, [](const Entry& entry) { return entry.second == 0; });
    m_TotalBytes = m_ReferencedBytes;
    LogDetail("core", "CSettingsRefCountedConstString strings gc end. bytes: %zu", m_TotalBytes);
}

CSettingsRefCountedConstString::CSettingsRefCountedConstString(std::string_view text)
    : m_Entry(&CSettingsStringPool::Instance().InternSettingsString(text))
{
    CSettingsStringPool::Instance().AddRef(*m_Entry);
}

CSettingsRefCountedConstString::CSettingsRefCountedConstString(const CSettingsRefCountedConstString& other)
    : m_Entry(other.m_Entry)
{
    CSettingsStringPool::Instance().AddRef(*m_Entry);
}

CSettingsRefCountedConstString& CSettingsRefCountedConstString::operator=(const CSettingsRefCountedConstString& other)
{
    Reset(*other.m_Entry);
    return *this;
}

CSettingsRefCountedConstString& CSettingsRefCountedConstString::operator=(std::string_view text)
{
    Reset(CSettingsStringPool::Instance().InternSettingsString(text));
    return *this;
}

CSettingsRefCountedConstString::~CSettingsRefCountedConstString()
{
    CSettingsStringPool::Instance().Release(*m_Entry);
}

void CSettingsRefCountedConstString::Reset(CSettingsStringPool::Entry& entry)
{
    // The new entry first: releasing may collect, and it could be the same one.
    CSettingsStringPool::Instance().AddRef(entry);
    CSettingsStringPool::Instance().Release(*std::exchange(m_Entry, &entry));
}

} // namespace nf::core
