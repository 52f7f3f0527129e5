#pragma once

#include <memory>

namespace nf::gui
{

/// Lets `CWeakLink`s point at an object and notice when it is gone.
class CLinkTarget
{
public:
    CLinkTarget() = default;
    CLinkTarget(const CLinkTarget&) = delete;
    CLinkTarget& operator=(const CLinkTarget&) = delete;

protected:
    ~CLinkTarget() = default;

    /// Makes every link to this object read as null from now on.
    void BreakLinks() { m_Lifetime.reset(); }

private:
    template <typename T>
    friend class CWeakLink;

    std::shared_ptr<void> m_Lifetime = std::make_shared<char>();
};

/// A pointer to a widget that does not keep it alive and reads as null once it is destroyed.
template <typename T>
class CWeakLink
{
public:
    CWeakLink() = default;
    CWeakLink(T* target) : m_Target(target), m_Lifetime(target ? target->m_Lifetime : nullptr) {}

    T* Get() const { return m_Lifetime.expired() ? nullptr : m_Target; }

private:
    T* m_Target = nullptr;
    std::weak_ptr<void> m_Lifetime;
};

} // namespace nf::gui
