#pragma once

#include "engine/core/Geometry.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nf::gui
{

/// Watches the raw pointer input before the windows get it, as a gesture recogniser would.
///
/// Points are in window pixels, times in milliseconds.
class InputListener
{
public:
    using Points = std::span<const Point>;

    /// A listener in one of these states has finished; it is reset by the next press.
    static constexpr int32_t kFirstFinishedState = 3;
    static constexpr int32_t kLastFinishedState = 5;

    InputListener(std::string name, int32_t platformOption) : m_Name(std::move(name)), m_PlatformOption(platformOption)
    {
    }
    virtual ~InputListener() = default;

    int32_t GetState() const { return m_State; }
    const std::string& GetName() const { return m_Name; }
    /// The platform's own handling of the same input, which is switched off when the listener is added.
    int32_t GetPlatformOption() const { return m_PlatformOption; }

    virtual void OnPress(Points points, uint32_t time) = 0;
    virtual void OnMove(Points points, uint32_t time) = 0;
    virtual void OnRelease(Points points, uint32_t time) = 0;
    virtual void Update() = 0;
    virtual void Reset() = 0;

protected:
    void SetState(int32_t state) { m_State = state; }

private:
    int32_t m_State = 0;
    std::string m_Name;
    int32_t m_PlatformOption;
};

using InputListenerPtr = std::shared_ptr<InputListener>;

/// The input listeners in the order they were added. A listener may add and remove listeners while it is called.
class InputListenerList
{
public:
    static bool IsActive(const InputListener& listener);

    /// Nothing happens for a listener that is in the list already.
    void Add(const InputListenerPtr& listener);
    void Remove(const InputListenerPtr& listener);
    void RemoveByName(std::string_view name);
    bool Contains(const InputListenerPtr& listener) const;

    void OnMouseDown(InputListener::Points points, uint32_t time);
    void OnMouseMove(InputListener::Points points, uint32_t time);
    void OnMouseUp(InputListener::Points points, uint32_t time);
    void Update();

private:
    template <typename Call>
    void ForEachActive(Call call);

    std::vector<InputListenerPtr> m_Listeners;
};

} // namespace nf::gui
