#include "quest/FallbackObjects.h"

namespace qe
{

CFallbackObjects::CFallbackObjects(CScene* startScene)
{
    if (!startScene)
        return;
    m_Image = std::make_unique<CImageObject>(startScene);
    m_Area = std::make_unique<CAreaObject>(startScene);
    m_Group = std::make_unique<CGroupObject>(startScene);
    m_Clip = std::make_unique<CClipObject>(startScene);
    m_Video = std::make_unique<CVideoObject>(startScene);
}

} // namespace qe
