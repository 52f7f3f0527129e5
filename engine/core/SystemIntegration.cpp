/*
 * Passes reports from the platform layer to the application object, which is looked up on each
 * call because it may not exist yet or any more.
 */
#include "engine/core/SystemIntegration.h"

#include "engine/core/ApplicationServices.h"

namespace nf::core
{

void CSystemIntegration::OnIdle()
{
    if (CApplicationServices* application = CApplicationServices::Get())
        application->UpdateFrame();
}

// Also reached directly from WM_PAINT, so a frame can be rendered without an update before it.
void CSystemIntegration::OnPaint()
{
    if (CApplicationServices* application = CApplicationServices::Get())
        application->RenderFrame();
}

void CSystemIntegration::SetApplicationActive(bool active)
{
    if (CApplicationServices* application = CApplicationServices::Get())
        application->SetApplicationActive(active);
}

void CSystemIntegration::SetMinimized(bool minimized)
{
    if (CApplicationServices* application = CApplicationServices::Get())
        application->SetMinimized(minimized);
}

} // namespace nf::core
