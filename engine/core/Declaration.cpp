/*
 * Fills a font declaration one attribute at a time; unknown names are ignored, and an absent
 * attribute leaves its field at the default.
 */
#include "engine/core/Declaration.h"

#include "engine/core/AsciiText.h"
#include "engine/core/NumberText.h"
#include "engine/core/Path.h"

namespace nf::core
{

void FontDeclaration::ParseAttribute(std::string_view name, std::string_view value)
{
    if (MatchesKeyword(name, "id"))
    {
        Id = PooledName(value);
    }
    else if (MatchesKeyword(name, "image"))
    {
        Image = PooledName(value);
    }
    else if (MatchesKeyword(name, "file"))
    {
        File = WithForwardSlashes(value);
    }
    else if (MatchesKeyword(name, "color"))
    {
        // The cast keeps the bits, so -1 gives 0xFFFFFFFF, opaque white. The top byte is alpha.
        Color = nf::Color(static_cast<uint32_t>(TextToInt(value)));
    }
}

bool FontDeclaration::operator==(const FontDeclaration& other) const
{
    return Id == other.Id && Image == other.Image && File == other.File && Color.ToArgb() == other.Color.ToArgb();
}

} // namespace nf::core
