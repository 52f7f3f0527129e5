/*
 * Passes pointer input and updates to the listeners in turn, leaving out those that have finished.
 * Each pass walks a copy of the list, whose shared pointers keep a listener alive even if it is
 * removed meanwhile. A listener removed before its turn is still called in that pass, and one
 * added has to wait for the next.
 */
#include "engine/gui/InputListener.h"

#include "engine/core/ApplicationServices.h"

#include <algorithm>

namespace nf::gui
{

template <typename Call>
void InputListenerList::ForEachActive(Call call)
{
    for (const InputListenerPtr& listener : std::vector(m_Listeners))
    {
        // Tested at the listener's turn and not beforehand, since an earlier call may have changed
        // its state.
        if (IsActive(*listener))
            call(*listener);
    }
}

bool InputListenerList::IsActive(const InputListener& listener)
{
    const int32_t state = listener.GetState();
    // States 3, 4 and 5 are finished; 2 and 6 both count as active.
    return state < InputListener::kFirstFinishedState || state > InputListener::kLastFinishedState;
}

void InputListenerList::Add(const InputListenerPtr& listener)
{
    if (!listener || Contains(listener))
        return;
    m_Listeners.push_back(listener);
    // Without application services the listener is still added, and only the platform option is
    // left alone.
    if (core::CApplicationServices* application = core::CApplicationServices::Get())
        application->SetPlatformOption(listener->GetPlatformOption(), false);
}

void InputListenerList::Remove(const InputListenerPtr& listener)
{
    std::erase(m_Listeners, listener);
}

void InputListenerList::RemoveByName(std::string_view name)
{
    std::erase_if(m_Listeners, [name](const InputListenerPtr& listener) { return listener->GetName() == name; });
}

bool InputListenerList::Contains(const InputListenerPtr& listener) const
{
    return std::find(m_Listeners.begin(), m_Listeners.end(), listener) != m_Listeners.end();
}

void InputListenerList::OnMouseDown(InputListener::Points points, uint32_t time)
{
    for (const InputListenerPtr& listener : std::vector(m_Listeners))
    {
        if (!IsActive(*listener))
            listener->Reset();
        // Tested again because Reset is the listener's own code: one that stays finished does not
        // get the press.
        if (IsActive(*listener))
            listener->OnPress(points, time);
    }
}

void InputListenerList::OnMouseMove(InputListener::Points points, uint32_t time)
{
    ForEachActive([&](InputListener& listener) { listener.OnMove(points, time); });
}

void InputListenerList::OnMouseUp(InputListener::Points points, uint32_t time)
{
    ForEachActive([&](InputListener& listener) { listener.OnRelease(points, time); });
}

void InputListenerList::Update()
{
    ForEachActive([](InputListener& listener) { listener.Update(); });
}

} // namespace nf::gui
