#pragma once

#include <boost/intrusive_ptr.hpp>

#include <cassert>
#include <cstdint>
#include <utility>

namespace nf
{

/// The base of engine objects that are held by `boost::intrusive_ptr`; the last release deletes the object.
/// Main thread only.
class CRefCountedObj
{
public:
    CRefCountedObj() = default;
    CRefCountedObj(const CRefCountedObj&) = delete;
    CRefCountedObj& operator=(const CRefCountedObj&) = delete;
    virtual ~CRefCountedObj() = default;

    void AddRef() const { ++m_RefCount; }

    void Release() const
    {
        assert(m_RefCount > 0);
        if (--m_RefCount == 0)
            Destroy();
    }

    uint32_t GetRefCount() const { return m_RefCount; }

private:
    /// The rare path stays out of line; inlined, it also draws false use-after-free warnings from GCC.
    [[gnu::noinline]] void Destroy() const { delete this; }

    mutable uint32_t m_RefCount = 0;
};

inline void intrusive_ptr_add_ref(const CRefCountedObj* object)
{
    object->AddRef();
}

inline void intrusive_ptr_release(const CRefCountedObj* object)
{
    object->Release();
}

template <typename T, typename... Args>
boost::intrusive_ptr<T> MakeRef(Args&&... args)
{
    return new T(std::forward<Args>(args)...);
}

} // namespace nf
