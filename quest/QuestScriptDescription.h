#pragma once

#include "quest/ScriptImage.h"

#include <string>
#include <vector>

namespace nf::core
{
class CSettingsGroup;
}

namespace qe
{

class CLevel;
class CGameContext;
class CQuestScripts;

/// The script image file, used as it is when it exists.
constexpr std::string_view kQuestScriptBindumpPath = "properties/quest_script.bindump";

/// The quest engine's version banner.
void GetQuestEngineVersionString(std::u16string& banner);

/// The process-wide holder of the script image: either the prebuilt file, in place, or one compiled here from the
/// "scripts" of quest.xml. Blocks and commands keep pointers into it, so it must outlive every level's scripts.
class CQuestScriptDescription
{
public:
    /// Created empty on first use, never destroyed.
    static CQuestScriptDescription& Instance();

    CQuestScriptDescription() = default;
    CQuestScriptDescription(const CQuestScriptDescription&) = delete;
    CQuestScriptDescription& operator=(const CQuestScriptDescription&) = delete;
    ~CQuestScriptDescription();

    /// Takes "properties/quest_script.bindump" when it exists, else compiles the scripts of "properties/quest.xml". A
    /// file of another version, or one whose records do not check out, shows the "Error" box and leaves the holder
    /// empty; quest.xml is then not read.
    void Load();
    /// Gives the image back. No level's scripts may still exist.
    void Unload();
    /// Writes a compiled image to "properties/quest_script.bindump" in the working folder. False for an image read
    /// from a file, or when the file cannot be opened, written or closed.
    bool Save() const;

    /// The script runtime of the level, from the first record with the level's name, owned by the caller; null when
    /// no image is held or no record has that name.
    CQuestScripts* CreateLevelScripts(CLevel& level, CGameContext* context) const;
    /// The first level record of that name.
    std::optional<ScriptLevelView> FindLevelRecord(const nf::Name& levelName) const;

    /// Empty while none is held.
    nf::ByteSpan GetImage() const { return {m_Image, m_Size}; }
    bool IsBuilt() const { return m_Built; }

    /// The script image of a settings document (the root element is its first child). Empty when a record does not
    /// fit its fields; the log says which.
    static std::vector<uint8_t> Compile(const nf::core::CSettingsGroup& document);
    /// The same for a file read through the file system; a file that cannot be read whole gives the magic only.
    static std::vector<uint8_t> CompileFile(std::string_view path);

private:
    class CCompiler;

    const uint8_t* m_Image = nullptr;
    uint32_t m_Size = 0;
    bool m_Built = false;
    std::vector<uint8_t> m_BuiltImage;
};

/// The guids of the children of the block element's child `listName`, in document order, appended to `guids`;
/// returns their count (0 without such a child).
size_t ReadQuestInputs(std::string_view listName, const nf::core::CSettingsGroup& block, std::vector<uint64_t>& guids);

} // namespace qe
