#include "engine/core/Settings.h"
#include "fuzz/support/FuzzTarget.h"
#include "quest/CommandRegistry.h"
#include "quest/Level.h"
#include "quest/QuestImage.h"
#include "quest/QuestScriptDescription.h"
#include "tests/support/ManualClock.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/quest/ProbeCommands.h"
#include "tests/support/quest/ScriptVisit.h"
#include "tests/support/quest/TestScripts.h"

namespace nf::fuzz
{
namespace
{

using Object = test::QuestImage::Object;

Object MakeObject(uint16_t kind, const std::string& id, const std::string& image = {})
{
    Object object;
    object.Kind = kind;
    object.Id = id;
    object.Resource = image;
    object.Size = {8, 8};
    object.Points = {{0, 0}, {4, 0}, {0, 4}};
    return object;
}

/// Two scenes with the objects that the seeds' commands name, for the trees to act on.
class CScratchLevel
{
public:
    CScratchLevel()
    {
        test::DeclareAnimation("quest_lantern", 8, 8, {0xFFFFFFFF, 0, 0xFF808080}, 50);
        test::BuildTextures();
        // Sounds are left out: "play_sound" only writes the journal.
        test::RegisterProbeCommands();
        qe::CCommandRegistry::Instance().Register(
            "play_sound", [](const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context) {
                auto command = std::make_unique<qe::CCommandBase>(scene, context);
                command->SetFinished();
                static_cast<void>(node);
                return command;
            });

        Object group = MakeObject(test::QuestImage::Group, "buoys");
        group.Children = {MakeObject(test::QuestImage::Area, "red"),
                          MakeObject(test::QuestImage::Image, "blue", "quest_lantern")};
        Object hidden = MakeObject(test::QuestImage::Image, "bell", "quest_lantern");
        hidden.Flags = qe::ObjectHidden;
        test::QuestImage quest;
        quest.Levels = {{"scratch",
                         {{"pier",
                           11,
                           qe::SceneStart,
                           {1024, 768},
                           {0, 0, 1024, 768},
                           {MakeObject(test::QuestImage::Image, "lantern", "quest_lantern"), hidden, group,
                            MakeObject(test::QuestImage::Area, "door_area")}},
                          {"boathouse",
                           12,
                           0,
                           {1024, 768},
                           {0, 0, 1024, 768},
                           {MakeObject(test::QuestImage::Area, "door"), MakeObject(test::QuestImage::Image, "v")}}}}};
        m_Image = test::WriteQuestImage(quest).Bytes;
        m_Level.Init(*qe::QuestLevels(m_Image).Get(0), nullptr, nullptr);
    }

    /// A few frames of the tree, then it goes, finished or not.
    void Run(const qe::CommandNodeView& tree)
    {
        std::unique_ptr<qe::CCommandBase> command =
            qe::CCommandRegistry::Instance().Create(tree, m_Level.GetScene(0), nullptr);
        for (int frame = 0; frame < 4 && command && !command->IsFinished(); ++frame)
        {
            m_Clock.AdvanceFrame(frame * 150);
            if (frame == 2)
                test::CProbeJournal::Instance().Release("");
            command->Update();
        }
        test::CProbeJournal::Instance().Clear();
    }

private:
    test::CManualClock m_Clock;
    test::CRecordingRenderer m_Renderer;
    std::vector<uint8_t> m_Image;
    qe::CLevel m_Level;
};

/// "properties/quest_script.bindump": an image that passes the check must be read by the views without leaving its
/// records, and every tree of it must run.
class CQuestScriptTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        Seeds seeds = {{"small.bin", test::WriteScriptImage(test::MakeSmallScriptImage()).Bytes}};
        core::CSettings sample;
        if (sample.LoadXml(std::u16string(u"" NF_SAMPLE_QUEST)))
            seeds["sample.bin"] = qe::CQuestScriptDescription::Compile(sample);
        return seeds;
    }

    /// Every record is a multiple of 4 bytes.
    size_t GetRepairedSize(size_t size) const override { return size / 4 * 4; }

    void Repair(std::span<uint8_t> file) override
    {
        if (file.size() >= sizeof(qe::kScriptMagic))
            StoreLE(file.data(), qe::kScriptMagic);
    }

    void Run(ByteSpan file) override
    {
        const std::optional<std::string> fault = qe::FindScriptImageFault(file);
        NoteOutcome(fault ? "refused" : "taken");
        if (fault)
            return;
        int trees = 0;
        test::VisitScriptImage(file, [&](const qe::CommandNodeView& tree) {
            if (++trees <= kMaxTrees)
                m_Level.Run(tree);
        });
    }

private:
    static constexpr int kMaxTrees = 256;

    CScratchLevel m_Level;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CQuestScriptTarget>();
}

} // namespace nf::fuzz
