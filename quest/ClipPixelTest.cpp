#include "quest/ClipObject.h"

namespace qe
{

// No layer kind of the clips is tested by its pixels yet: image and clip-view layers come with their own classes.
bool IsClipPixelHit(const nf::misc::CClip& /*clip*/, const nf::Vector2& /*point*/)
{
    return false;
}

} // namespace qe
