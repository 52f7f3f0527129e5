#pragma once

#include "engine/core/ResourceManager.h"
#include "engine/graphics/Font.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace nf::core
{

/// Builds the declared fonts and finds them by name. Main thread only.
///
/// Call `LoadGroup` with the root of the declarations once the texture manager knows the fonts' images.
class CFontManager final : public CResourceManager<graphics::CFont, FontDeclaration>
{
public:
    static CFontManager& Instance();

    /// Null for a font that was not declared or failed to load; the pointer is good for as long as the manager lives.
    graphics::CFont* FindFont(std::string_view name);

    /// Logs the reason and leaves the font alone when it fails.
    bool LoadResource(const FontDeclaration* declaration, graphics::CFont* font) override;
    bool ReloadResource(const FontDeclaration* declaration, graphics::CFont* font) override;

    /// Writes the ".bindump" twin of every properties file that was read as XML; false when one could not be written.
    bool WriteBindumps() const;

private:
    struct CachedData
    {
        bool IsFromXml = false;
        graphics::FontData Data;
    };

    const graphics::FontData* LoadData(const FontDeclaration& declaration, const graphics::CTextureHandle& texture);

    std::map<std::string, CachedData> m_Cache; ///< By the path of the properties file.
};

} // namespace nf::core
