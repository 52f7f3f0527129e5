#pragma once

#include "quest/AreaObject.h"
#include "quest/ClipObject.h"
#include "quest/GroupObject.h"
#include "quest/ImageObject.h"
#include "quest/VideoObject.h"

namespace qe
{

/// One object of each kind, with no record, in a level's start scene: what a typed lookup gives for a name that it
/// cannot find, so that its callers never see null.
class CFallbackObjects
{
public:
    CFallbackObjects() = default;
    /// Builds them in the scene; none without one.
    explicit CFallbackObjects(CScene* startScene);

    CImageObject* GetImage() const { return m_Image.get(); }
    CAreaObject* GetArea() const { return m_Area.get(); }
    CGroupObject* GetGroup() const { return m_Group.get(); }
    CClipObject* GetClip() const { return m_Clip.get(); }
    CVideoObject* GetVideo() const { return m_Video.get(); }

private:
    std::unique_ptr<CImageObject> m_Image;
    std::unique_ptr<CAreaObject> m_Area;
    std::unique_ptr<CGroupObject> m_Group;
    std::unique_ptr<CClipObject> m_Clip;
    std::unique_ptr<CVideoObject> m_Video;
};

} // namespace qe
