#pragma once

#include "quest/QuestImage.h"

#include <string>
#include <vector>

namespace qe
{

class CLevel;
class CSavableState;
class CGameContext;

/// The quest image file, used as it is when it exists.
constexpr std::string_view kQuestBindumpPath = "properties/quest.bindump";
/// The quest description compiled when there is no image file.
constexpr std::string_view kQuestXmlPath = "properties/quest.xml";

/// Holds the quest image, from which the levels are made: either the prebuilt file, in place, or one compiled here.
///
/// Levels, scenes and objects keep pointers into the image, so it must outlive them.
class CQuestDescription
{
public:
    /// Empty. Creates the clock group "qe_actions", which nothing keeps.
    CQuestDescription();
    CQuestDescription(const CQuestDescription&) = delete;
    CQuestDescription& operator=(const CQuestDescription&) = delete;
    ~CQuestDescription();

    /// Takes "properties/quest.bindump" when it exists, else compiles "properties/quest.xml". A file of another
    /// version, or one whose records do not check out, shows the "Error" box and leaves the holder empty.
    void Load();
    /// Gives the image back. No level made from it may still exist.
    void Unload();

    /// A new level, owned by the caller, from the first level record of that exact name; null when there is none.
    CLevel* CreateLevel(const char* name, CGameContext* game, CSavableState* savableState) const;

    int GetLevelCount() const;
    /// Nothing for an index out of range.
    std::optional<QuestLevelView> GetLevelRecord(int index) const;

    /// Writes a compiled image to "properties/quest.bindump" in the working folder. False for an image read from a
    /// file, or when the file cannot be opened, written or closed.
    bool Save() const;

    /// Empty while none is held.
    nf::ByteSpan GetImage() const { return {m_Image, m_Size}; }
    bool IsBuilt() const { return m_Built; }
    /// Why the last `Load` found no quest, with the file's name; empty when it did.
    const std::string& GetLoadFailure() const { return m_LoadFailure; }

private:
    bool TakeImage(const uint8_t* image, uint32_t size, bool built);
    void ReportDamage(uint32_t version, const std::string& fault) const;

    const uint8_t* m_Image = nullptr;
    uint32_t m_Size = 0;
    bool m_Built = false;
    std::vector<uint8_t> m_BuiltImage;
    std::string m_LoadFailure;
};

} // namespace qe
