#pragma once

#include "engine/core/RefCountedObj.h"

namespace nf::graphics
{
class CRenderer;
}

namespace nf::gui
{

class CBaseWidget;

/// A visual effect attached to one widget, which drops it at the first update after it has finished.
class CWidgetEffect : public CRefCountedObj
{
public:
    bool IsFinished() const { return m_Finished; }

    virtual void Attach(CBaseWidget& widget) = 0;
    virtual void Update(CBaseWidget& widget) = 0;
    /// The two are called around the widget's `Render`, in the widget's own render state.
    virtual void BeforeRender(CBaseWidget& widget, graphics::CRenderer& renderer) = 0;
    virtual void AfterRender(CBaseWidget& widget, graphics::CRenderer& renderer) = 0;

protected:
    void Finish() { m_Finished = true; }

private:
    bool m_Finished = false;
};

using WidgetEffectPtr = boost::intrusive_ptr<CWidgetEffect>;

} // namespace nf::gui
