#pragma once

#include "platform/render/GraphicsDriver.h"
#include "platform/render/recording/RenderRecording.h"

namespace nf::platform
{

/// A backend that rasterises nothing: it writes every call into a recording and fails where that says so.
class CRecordingDriver final : public CGraphicsDriver
{
public:
    explicit CRecordingDriver(std::shared_ptr<RenderRecording> recording);

    std::vector<ScreenResolution> GetDisplayModes() override;
    RenderResult CreateDevice(const PresentParameters& parameters, std::unique_ptr<CGraphicsDevice>& device) override;
    /// The "code" is the source text itself.
    RenderResult CompileShader(std::string_view source, std::string_view entryPoint, std::string_view profile,
                               CompiledShader& shader, std::string& errors) override;

private:
    std::shared_ptr<RenderRecording> m_Recording;
};

} // namespace nf::platform
