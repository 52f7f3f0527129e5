/*
 * Holds the quest image and makes levels from it. Loading empties the holder, then takes the
 * stored image in place or compiles the XML, and either way the bytes pass FindQuestImageFault
 * before TakeImage shows them to the lookups. The lookups walk the image afresh on each call and
 * find nothing while none is held. Whether the image was built here decides who owns the bytes, so
 * releasing and saving both depend on that flag.
 */
#include "quest/QuestDescription.h"

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/TimeManager.h"
#include "quest/Level.h"
#include "quest/QuestCompiler.h"
#include "quest/QuestScriptDescription.h"

#include <cstdio>

namespace qe
{

CQuestDescription::CQuestDescription()
{
    nf::core::CTimeManager::Instance().CreateGroup(nf::core::TimerGroupName("qe_actions"));
}

CQuestDescription::~CQuestDescription()
{
    Unload();
}

void CQuestDescription::Load()
{
    Unload();
    m_LoadFailure.clear();
    const nf::core::CFileSystem& files = nf::core::CFileSystem::Instance();
    uint32_t size = 0;
    const auto* file = static_cast<const uint8_t*>(files.ReadFile(kQuestBindumpPath, &size));
    if (file || files.FileExists(kQuestBindumpPath))
    {
        // An empty loose file reads as missing, but it is there, and damaged.
        const nf::ByteSpan bytes(file, file ? size : 0);
        const std::optional<std::string> fault = FindQuestImageFault(bytes);
        if (!fault)
        {
            TakeImage(file, size, false);
            return;
        }
        // Read while the file is still held, since `bytes` points into it. A file of three bytes
        // has no top byte, so its version is reported as 0.
        const uint32_t version = GetQuestImageMagic(bytes) >> 24;
        if (file)
            files.ReleaseFile(file);
        ReportDamage(version, *fault);
        m_LoadFailure = std::string(kQuestBindumpPath) + ": " + *fault;
        return;
    }

    std::string failure;
    m_BuiltImage = CompileQuestFile(kQuestXmlPath, &failure);
    // A failed compile still gives the four bytes of the magic, which pass the check below: the
    // holder then has an image without levels, and only this text tells why.
    if (!failure.empty())
        m_LoadFailure = std::string(kQuestXmlPath) + ": " + failure;
    const std::optional<std::string> fault = FindQuestImageFault(m_BuiltImage);
    if (fault)
    {
        // The compiler makes sound images only; this guards the levels against a fault of its own.
        nf::core::LogError("game", "quest.xml compiled to a damaged image: %s", fault->c_str());
        m_BuiltImage.clear();
        m_LoadFailure = std::string(kQuestXmlPath) + ": it compiled to a damaged image";
        return;
    }
    // From here on m_Image points into m_BuiltImage, so the vector must stay unchanged until
    // Unload.
    TakeImage(m_BuiltImage.data(), static_cast<uint32_t>(m_BuiltImage.size()), true);
}

void CQuestDescription::Unload()
{
    // Tested before the fields are reset: only bytes from ReadFile go back to the file system,
    // while a built image belongs to m_BuiltImage.
    if (m_Image && !m_Built)
        nf::core::CFileSystem::Instance().ReleaseFile(m_Image);
    m_Image = nullptr;
    m_Size = 0;
    m_Built = false;
    m_BuiltImage = {};
}

CLevel* CQuestDescription::CreateLevel(const char* name, CGameContext* game, CSavableState* savableState) const
{
    const std::optional<QuestLevelView> record = QuestLevels(GetImage()).Find(name ? name : "");
    if (!record)
        return nullptr;
    auto* level = new CLevel(savableState);
    level->Init(*record, game, savableState);
    // Made after Init because the scripts are looked up by the level's name. A level without a
    // script record gets a null pointer here.
    level->SetScripts(
        std::unique_ptr<CQuestScripts>(CQuestScriptDescription::Instance().CreateLevelScripts(*level, game)));
    return level;
}

int CQuestDescription::GetLevelCount() const
{
    return static_cast<int>(QuestLevels(GetImage()).GetCount());
}

std::optional<QuestLevelView> CQuestDescription::GetLevelRecord(int index) const
{
    if (index < 0)
        return std::nullopt;
    return QuestLevels(GetImage()).Get(static_cast<size_t>(index));
}

bool CQuestDescription::Save() const
{
    if (!m_Image || !m_Built)
        return false;
    std::FILE* file = std::fopen(std::string(kQuestBindumpPath).c_str(), "wb");
    if (!file)
    {
        nf::core::LogError("game", "cannot open %s to save the quest image", kQuestBindumpPath.data());
        return false;
    }
    const bool written = std::fwrite(m_Image, 1, m_Size, file) == m_Size;
    // fclose writes out what is still buffered, so a full disk may show only here; it runs after a
    // short write too.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        nf::core::LogError("game", "cannot write %s", kQuestBindumpPath.data());
    return written && closed;
}

bool CQuestDescription::TakeImage(const uint8_t* image, uint32_t size, bool built)
{
    m_Image = image;
    m_Size = size;
    m_Built = built;
    return true;
}

void CQuestDescription::ReportDamage(uint32_t version, const std::string& fault) const
{
    nf::core::LogError("game", "quest.bindump refused: %s", fault.c_str());
    nf::core::ShowMessageBoxFormat(
        "Error",
        "quest.bindump is corrupted or has incompatible version.Supported version %i, version in bindump %i.\n",
        static_cast<int>(kQuestVersion), static_cast<int>(version));
}

} // namespace qe
