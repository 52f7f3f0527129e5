#include "engine/video/Flash.h"

#include <vector>

namespace nf::graphics
{

namespace
{

/// In creation order. Never destroyed, since a host may belong to a static object.
std::vector<CFlash*>& LivingHosts()
{
    static auto* const hosts = new std::vector<CFlash*>;
    return *hosts;
}

} // namespace

CFlash::CFlash(std::u16string_view moviePath, int32_t width, int32_t height, const Name& soundName)
{
    LivingHosts().push_back(this);
    Load(moviePath, width, height, soundName);
}

CFlash::~CFlash()
{
    std::erase(LivingHosts(), this);
}

void CFlash::PauseAll(bool pause)
{
    for (CFlash* host : LivingHosts())
    {
        if (pause)
            host->Pause();
        else
            host->Resume();
    }
}

void CFlash::Pause()
{
    ++m_PauseCount;
}

void CFlash::Resume()
{
    if (m_PauseCount > 0)
        --m_PauseCount;
}

} // namespace nf::graphics
