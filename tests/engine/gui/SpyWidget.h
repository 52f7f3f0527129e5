#pragma once

#include "engine/gui/BaseWindow.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace nf::test
{

/// What spies have been asked to do, in order.
class CJournal
{
public:
    using Lines = std::vector<std::string>;

    void Add(std::string line) { m_Lines.push_back(std::move(line)); }
    /// The lines since the last call.
    Lines Take() { return std::exchange(m_Lines, {}); }

private:
    Lines m_Lines;
};

/// A widget or window that notes its calls as "<id> <call>"; a broadcast is marked with "*".
template <typename Base>
class CSpy : public Base
{
public:
    /// What the input handlers answer, unless the base has handled the event.
    bool Handles = false;
    /// Runs in the middle of each noted call.
    std::function<void()> Action;

    template <typename... Args>
    CSpy(CJournal& journal, const Name& id, Args... args) : Base(id, args...), m_Journal(journal)
    {
    }

    bool OnMouseDown(const Point& point, gui::MouseButton button, gui::KeyModifiers modifiers, bool broadcast) override
    {
        Note("down " + std::to_string(point.X) + "," + std::to_string(point.Y) + (broadcast ? "*" : ""));
        return Base::OnMouseDown(point, button, modifiers, broadcast) || Handles;
    }

    bool OnKeyDown(gui::KeyCode key, gui::KeyModifiers modifiers, int32_t extra, bool broadcast) override
    {
        Note(broadcast ? "key*" : "key");
        return Base::OnKeyDown(key, modifiers, extra, broadcast) || Handles;
    }

    void Update() override
    {
        Note("update");
        Base::Update();
    }

    void OnCaptureLost() override
    {
        Note("capture lost");
        Base::OnCaptureLost();
    }

protected:
    void Note(const std::string& call)
    {
        m_Journal.Add(Base::GetName().GetText() + (" " + call));
        if (const auto action = std::exchange(Action, nullptr))
            action();
    }

private:
    CJournal& m_Journal;
};

class CSpyWidget : public CSpy<gui::CWidget>
{
public:
    using CSpy::CSpy;

    void OnFocus(bool focused) override
    {
        CWidget::OnFocus(focused);
        Note(focused ? "focused" : "unfocused");
    }

    void OnParentResized(float oldWidth, float oldHeight) override
    {
        Note("parent resized");
        CWidget::OnParentResized(oldWidth, oldHeight);
    }

protected:
    void OnHiddenChanged(bool hidden) override { NoteFlag(hidden ? "hidden" : "shown"); }
    void OnDisabledChanged(bool disabled) override { NoteFlag(disabled ? "disabled" : "enabled"); }

private:
    void NoteFlag(const std::string& change) { Note(change + " from " + std::to_string(GetFlags())); }
};

class CSpyWindow : public CSpy<gui::CBaseWindow>
{
public:
    using CSpy::CSpy;

    bool AllowsClosing = true;

    void OnShow() override { Note("show"); }

    bool OnClose() override
    {
        Note("close");
        return AllowsClosing;
    }
};

/// Adds a spy that covers a rectangle of its parent, which keeps it alive.
inline CSpyWidget& AddSpy(CJournal& journal, gui::CBaseWidget& parent, const Name& id, const RectF& rect = {},
                          gui::InputEventMask mask = 0)
{
    const auto spy = MakeRef<CSpyWidget>(journal, id, gui::kAutomaticLayer, mask);
    spy->SetPosition(rect.X, rect.Y);
    spy->SetSize(rect.Width, rect.Height);
    parent.AddChild(spy);
    return *spy;
}

} // namespace nf::test
