/*
 * Feeds quest images to the quest loader and plays the levels of those it accepts. The repair
 * class can first rewrite an image in place, descending from levels to scenes to objects; a step
 * gets a start position and returns the end, or nothing if the record does not fit, and its caller
 * lowers the count to match. The target then writes the bytes to disk, loads them, compares the
 * loader's verdict with that of the check, reads the records and hands the quest to the player.
 * The player and the quest object live as long as the target, so they serve one input after
 * another.
 */
#include "engine/core/FixedString.h"
#include "fuzz/support/FuzzTarget.h"
#include "quest/Level.h"
#include "quest/QuestCompiler.h"
#include "quest/QuestDescription.h"
#include "quest/SceneView.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/quest/QuestVisit.h"
#include "tests/support/quest/TestQuests.h"

#include <cstring>
#include <optional>

namespace nf::fuzz
{
namespace
{

using namespace qe;

/// Mends what a mutation broke in the sizes, counts, names and kinds of a quest image, so that mutated payloads get
/// past the check: counts shrink to what fits, sizes become those of what they hold.
class CQuestRepair
{
public:
    explicit CQuestRepair(std::span<uint8_t> image) : m_Image(image) {}

    // An image too short for the magic is left untouched. Otherwise it gets the magic and one or
    // two passes over its levels; a tail that neither tail step can take stays where it is.
    void Repair()
    {
        if (m_Image.size() < sizeof(kQuestMagic))
            return;
        StoreLE(m_Image.data(), kQuestMagic);
        // This pass also notes where the last object, scene and level lie, which the tail steps
        // depend on. Those steps only place bytes and adjust a count or a hint; the names and byte
        // sizes around them are wrong until the second pass has run.
        const size_t end = RepairLevels();
        // A tail that no record holds goes into a hint, so that nothing is left over.
        if (end != m_Image.size() && (TakeTailIntoLastObject(end) || TakeTailIntoNewObject(end)))
            RepairLevels();
    }

private:
    // The hint length is a 16-bit field and hints are kept to multiples of 4, so the longest is
    // 65532 bytes.
    static constexpr size_t kMaxHint = 0xFFFF / 4 * 4;

    /// Where the last level ends.
    size_t RepairLevels()
    {
        // Cleared because a second pass may follow, and positions from before the tail was moved
        // would be stale.
        m_LastObject.reset();
        m_LastScene.reset();
        m_LastLevel.reset();
        size_t position = sizeof(kQuestMagic);
        // Goes on until what is left cannot hold a level record. The byte sizes stored in the
        // image are not used to find the next level, since a mutation may have broken them; the
        // returned end is.
        while (const std::optional<size_t> end = RepairLevel(position))
            position = *end;
        return position;
    }

    /// The last object becomes an unknown element whose hint takes the tail; the empty scenes and levels after it
    /// move back to make room.
    bool TakeTailIntoLastObject(size_t end)
    {
        // Hints are kept to multiples of 4, so a tail of, say, 6 bytes cannot be taken in whole
        // and is refused.
        const size_t tail = m_Image.size() - end;
        if (!m_LastObject || tail % 4 != 0)
            return false;
        const auto [start, objectEnd] = *m_LastObject;
        // The hint covers what followed the object's fixed record, payload included, plus the
        // tail. An object with 20 bytes behind its record and a tail of 12 gets a hint of 32.
        const size_t hint = objectEnd + tail - start - sizeof(QuestObjectRecord);
        if (hint > kMaxHint)
            return false;
        // What lies between the object and the end are records without objects. They shift up by
        // the tail's length, and as source and target can overlap this has to be memmove. It must
        // come before the terminator is written, which lands on bytes that these records may still
        // occupy.
        std::memmove(m_Image.data() + objectEnd + tail, m_Image.data() + objectEnd, end - objectEnd);
        uint8_t* object = m_Image.data() + start;
        StoreLE(object + offsetof(QuestObjectRecord, HintLength), static_cast<uint16_t>(hint));
        // Kind 0 has no payload, so the object ends exactly where its hint ends. With its old kind
        // the next pass would look for a payload behind the hint.
        StoreLE(object + offsetof(QuestObjectRecord, Kind), uint16_t{0});
        // The last byte of the grown hint becomes its terminator.
        m_Image[objectEnd + tail - 1] = 0;
        return true;
    }

    /// An unknown element whose hint takes what is left, appended to the last scene, or in a new scene of the last
    /// level, or in a new level.
    bool TakeTailIntoNewObject(size_t end)
    {
        const size_t tail = m_Image.size() - end;
        if (tail % 4 != 0)
            return false;
        size_t headers = sizeof(QuestObjectRecord);
        // At least 4 bytes must remain for the hint, so that the zero written to the image's last
        // byte falls into the hint and not into the record. A tail of one object record plus 12
        // bytes gives a hint of 12.
        if (m_LastScene && tail >= headers + 4 && tail - headers <= kMaxHint)
        {
            Increment(*m_LastScene + offsetof(QuestSceneRecord, ObjectCount));
            return AppendObject(end, tail - headers);
        }
        headers += sizeof(QuestSceneRecord);
        // Reached when the last level has no scene or the tail does not suit the last one. The new
        // scene gets just its object count here; its name and byte size come with the next pass.
        if (m_LastLevel && tail >= headers + 4 && tail - headers <= kMaxHint)
        {
            Increment(*m_LastLevel + offsetof(QuestLevelRecord, SceneCount));
            StoreLE(m_Image.data() + end + offsetof(QuestSceneRecord, ObjectCount), uint32_t{1});
            return AppendObject(end + sizeof(QuestSceneRecord), tail - headers);
        }
        headers += sizeof(QuestLevelRecord);
        if (tail < headers + 4 || tail - headers > kMaxHint)
            return false;
        StoreLE(m_Image.data() + end + offsetof(QuestLevelRecord, SceneCount), uint32_t{1});
        const size_t scene = end + sizeof(QuestLevelRecord);
        StoreLE(m_Image.data() + scene + offsetof(QuestSceneRecord, ObjectCount), uint32_t{1});
        return AppendObject(scene + sizeof(QuestSceneRecord), tail - headers);
    }

    // For 32-bit counts. They were already cut to the records that fit, so adding one does not
    // wrap.
    void Increment(size_t position)
    {
        StoreLE(m_Image.data() + position, LoadLE<uint32_t>(m_Image.data() + position) + 1);
    }

    // Writes the hint length and kind of an object that reaches to the end of the image. The
    // caller has made sure that the record and the hint fill the tail exactly, so this cannot
    // fail, and the result merely lets the caller return it directly.
    bool AppendObject(size_t position, size_t hint)
    {
        uint8_t* object = m_Image.data() + position;
        StoreLE(object + offsetof(QuestObjectRecord, HintLength), static_cast<uint16_t>(hint));
        StoreLE(object + offsetof(QuestObjectRecord, Kind), uint16_t{0});
        m_Image.back() = 0;
        return true;
    }

    // Subtracts instead of adding position and size, so a large size cannot wrap around and seem
    // to fit.
    bool Fits(size_t position, size_t size, size_t end) const { return position <= end && size <= end - position; }

    // Makes a fixed string consistent: capacity at offset 2, length at offset 0, and a zero behind
    // the text. The length is measured from the text itself, so "pier" followed by a zero gives 4
    // whatever was stored. Text without a zero is cut at the maximum length, which leaves one byte
    // for the terminator. The caller must have checked that the record fits.
    void RepairName(size_t position)
    {
        uint8_t* name = m_Image.data() + position;
        StoreLE(name + 2, uint16_t{Name::kMaxLength + 1});
        const char* text = reinterpret_cast<const char*>(name + kFixedStringHeaderSize);
        const auto length = static_cast<uint16_t>(strnlen(text, Name::kMaxLength));
        StoreLE(name, length);
        name[kFixedStringHeaderSize + length] = 0;
    }

    // Returns nothing just when the level's own record does not fit. Scenes that do not fit
    // shorten the level instead.
    std::optional<size_t> RepairLevel(size_t position)
    {
        const size_t end = m_Image.size();
        if (!Fits(position, sizeof(QuestLevelRecord), end))
            return std::nullopt;
        RepairName(position + offsetof(QuestLevelRecord, Id));
        m_LastLevel = position;
        // The last scene has to belong to the last level. Without this, a level with no scenes
        // would leave the tail steps adding an object to a scene of the level before.
        m_LastScene.reset();
        const uint32_t claimed = LoadLE<uint32_t>(m_Image.data() + position + offsetof(QuestLevelRecord, SceneCount));
        uint32_t count = 0;
        size_t next = position + sizeof(QuestLevelRecord);
        // A huge claimed count costs little, because the loop ends at the first scene that does
        // not fit. If 5 scenes are claimed and 2 fit, the level keeps 2.
        for (; count < claimed; ++count)
        {
            const std::optional<size_t> sceneEnd = RepairScene(next, end);
            if (!sceneEnd)
                break;
            next = *sceneEnd;
        }
        StoreLE(m_Image.data() + position + offsetof(QuestLevelRecord, SceneCount), count);
        StoreLE(m_Image.data() + position + offsetof(QuestLevelRecord, ByteSize),
                static_cast<uint32_t>(next - position));
        return next;
    }

    // The bound is the end of the whole image, since the size of the level is only known once its
    // scenes have been walked.
    std::optional<size_t> RepairScene(size_t position, size_t end)
    {
        if (!Fits(position, sizeof(QuestSceneRecord), end))
            return std::nullopt;
        RepairName(position + offsetof(QuestSceneRecord, Id));
        m_LastScene = position;
        uint8_t* scene = m_Image.data() + position;
        const uint32_t claimed = LoadLE<uint32_t>(scene + offsetof(QuestSceneRecord, ObjectCount));
        const auto [count, next] = RepairObjects(position + sizeof(QuestSceneRecord), claimed, end, 0);
        StoreLE(scene + offsetof(QuestSceneRecord, ObjectCount), count);
        StoreLE(scene + offsetof(QuestSceneRecord, ByteSize), static_cast<uint32_t>(next - position));
        return next;
    }

    // Serves both the objects of a scene, at depth 0, and the children of a group, one deeper.
    // Returns how many fit and where the last of them ends; with none, that is the start position.
    std::pair<uint32_t, size_t> RepairObjects(size_t position, uint32_t claimed, size_t end, int depth)
    {
        uint32_t count = 0;
        for (; count < claimed; ++count)
        {
            const std::optional<size_t> next = RepairObject(position, end, depth);
            if (!next)
                break;
            position = *next;
        }
        return {count, position};
    }

    // The bytes of an object whose payload does not fit may already be changed, but its parent
    // does not count it, so they are read as something else or end up in the tail.
    std::optional<size_t> RepairObject(size_t position, size_t end, int depth)
    {
        if (!Fits(position, sizeof(QuestObjectRecord), end))
            return std::nullopt;
        uint8_t* object = m_Image.data() + position;
        RepairName(position + offsetof(QuestObjectRecord, Id));
        RepairName(position + offsetof(QuestObjectRecord, CType));
        size_t hint = LoadLE<uint16_t>(object + offsetof(QuestObjectRecord, HintLength)) / 4 * 4;
        const size_t room = end - position - sizeof(QuestObjectRecord);
        // Rounded down again, because the room need not be a multiple of 4. A hint of 23 first
        // becomes 20, and with 17 bytes of room it becomes 16.
        hint = std::min(hint, room / 4 * 4);
        StoreLE(object + offsetof(QuestObjectRecord, HintLength), static_cast<uint16_t>(hint));
        if (hint > 0)
            object[sizeof(QuestObjectRecord) + hint - 1] = 0;
        // Folds any value into 0 to 5, so 8 becomes 2, and a mutated kind still picks one of the
        // cases of RepairPayload.
        auto kind = static_cast<uint16_t>(LoadLE<uint16_t>(object + offsetof(QuestObjectRecord, Kind)) % 6);
        // Ends the recursion through nested groups. The former group has no payload as kind 0, so
        // its child count and children are read as what follows it.
        if (kind == static_cast<uint16_t>(QuestObjectKind::Group) && depth >= kMaxGroupDepth)
            kind = 0;
        StoreLE(object + offsetof(QuestObjectRecord, Kind), kind);

        const size_t payload = position + sizeof(QuestObjectRecord) + hint;
        const std::optional<size_t> next = RepairPayload(payload, kind, end, depth);
        // Set after the payload, so a group overwrites what its children noted. The last object is
        // thus a direct member of a scene, and taking the tail turns a whole group into one
        // unknown element.
        if (next)
            m_LastObject = {position, *next};
        return next;
    }

    // Mends what follows the hint and returns its end, or nothing when the fixed part of the
    // payload does not fit.
    std::optional<size_t> RepairPayload(size_t payload, uint16_t kind, size_t end, int depth)
    {
        switch (static_cast<QuestObjectKind>(kind))
        {
        case QuestObjectKind::Image:
        case QuestObjectKind::Clip:
            if (!Fits(payload, sizeof(ImageRecord), end))
                return std::nullopt;
            RepairName(payload);
            return payload + sizeof(ImageRecord);
        case QuestObjectKind::Video:
            if (!Fits(payload, sizeof(VideoRecord), end))
                return std::nullopt;
            RepairName(payload + offsetof(VideoRecord, VideoId));
            RepairName(payload + offsetof(VideoRecord, AlphaVideoId));
            return payload + sizeof(VideoRecord);
        case QuestObjectKind::Area: {
            if (!Fits(payload, sizeof(AreaRecord), end))
                return std::nullopt;
            uint8_t* area = m_Image.data() + payload + offsetof(AreaRecord, PointCount);
            const size_t fitting = (end - payload - sizeof(AreaRecord)) / sizeof(Vector2);
            // The minimum is taken before narrowing. With room for 5 points, a claim of 900
            // becomes 5; points are arbitrary bytes and stay as they are.
            const auto count = static_cast<uint32_t>(std::min<size_t>(LoadLE<uint32_t>(area), fitting));
            StoreLE(area, count);
            return payload + sizeof(AreaRecord) + count * sizeof(Vector2);
        }
        case QuestObjectKind::Group: {
            if (!Fits(payload, sizeof(GroupRecord), end))
                return std::nullopt;
            uint8_t* group = m_Image.data() + payload;
            const uint32_t claimed = LoadLE<uint32_t>(group + offsetof(GroupRecord, ChildCount));
            // A child that does not fit lowers the child count and does not make the group fail.
            const auto [count, next] = RepairObjects(payload + sizeof(GroupRecord), claimed, end, depth + 1);
            StoreLE(group + offsetof(GroupRecord, ChildCount), count);
            StoreLE(group + offsetof(GroupRecord, ByteSize), static_cast<uint32_t>(next - payload));
            return next;
        }
        default:
            // Kind 0 ends with its hint.
            return payload;
        }
    }

    // The caller's bytes, edited in place. The span cannot grow or shrink, which is why leftovers
    // have to be moved into a hint.
    std::span<uint8_t> m_Image;
    /// Where the object repaired last begins and ends.
    std::optional<std::pair<size_t, size_t>> m_LastObject;
    /// Where the last level, and the last scene of that level, begin.
    std::optional<size_t> m_LastLevel;
    std::optional<size_t> m_LastScene;
};

/// Plays every level of a quest: each scene shown in a view, updated, drawn, and hit-tested over a grid of points.
class CLevelPlayer
{
public:
    // The clock and the renderer are members, so they exist before the textures are built here.
    CLevelPlayer()
    {
        // The images of the seeds, one of them animated; mutated names find none.
        test::DeclareImage("lantern_img", 16, 8, 0x80FFFFFF);
        test::DeclareImage("buoy", 8, 8);
        test::DeclareAnimation("quest_lantern", 12, 16, {0xFFFFFFFF, 0, 0xFF808080}, 50);
        for (const char* name : {"quest_rope", "quest_boat", "quest_buoy", "quest_bell", "quest_door"})
            test::DeclareImage(name, 24, 16);
        test::BuildTextures();
    }

    // Makes the levels one at a time by the name in their record, without scripts or context. Each
    // is destroyed before the next is made.
    void Play(const CQuestDescription& quest)
    {
        for (int index = 0; index < quest.GetLevelCount(); ++index)
        {
            const std::string name(quest.GetLevelRecord(index)->GetName());
            const std::unique_ptr<CLevel> level(quest.CreateLevel(name.c_str(), nullptr, nullptr));
            EXPECT_NE(level, nullptr) << name;
            if (level)
                Play(*level);
        }
    }

private:
    static constexpr int kGridSteps = 8;

    void Play(CLevel& level)
    {
        // One view for the scenes of a level, so switching from one scene to another is exercised
        // too.
        CSceneView view;
        view.SetViewSize(800, 600);
        view.SetFitMode(CSceneView::FitWorkArea);
        for (uint32_t index = 0; index < level.GetSceneCount(); ++index)
        {
            CScene& scene = *level.GetScene(index);
            view.SetScene(&scene);
            m_Clock.AdvanceFrame(70);
            level.Update();
            view.Update();
            view.Draw(*m_Renderer);
            // The result is dropped on purpose: taking the draws keeps them from piling up.
            m_Renderer.TakeDraws();
            // The recording keeps every call's name; the search would slow down as they pile up.
            m_Renderer.GetRecording().Calls.clear();
            HitTest(scene);
            EXPECT_FALSE(scene.OnClick({0, 0}, "")) << "a level without scripts takes no click";
            EXPECT_FALSE(level.IsBusy());
        }
        // Detaches the view while the scene still exists; the level belongs to the caller and
        // outlives the view.
        view.SetScene(nullptr);
    }

    /// Every live object, and the children of groups, over a grid across the scene and a little beyond it.
    void HitTest(const CScene& scene)
    {
        const Point size = scene.GetSize();
        // The size comes from the image and may be zero, negative or huge. The clamp keeps the
        // grid usable, and at most 2^20 times 8 still fits an int after the cast.
        const int64_t width = std::clamp<int64_t>(size.X, 1, 1 << 20);
        const int64_t height = std::clamp<int64_t>(size.Y, 1, 1 << 20);
        for (int row = -1; row <= kGridSteps; ++row)
        {
            for (int column = -1; column <= kGridSteps; ++column)
            {
                // A width of 800 gives columns at -100, 0, 100 and so on up to 800. For a width of
                // 1, division truncates toward zero, so the columns are at 0 except the last, at
                // 1.
                const Point at(static_cast<int>(width * column / kGridSteps),
                               static_cast<int>(height * row / kGridSteps));
                for (const auto& object : scene.GetObjects())
                {
                    // The answer does not matter, only that the test copes with the object's data.
                    object->HitTest(at);
                    if (object->GetType() == SceneObjectGroup)
                    {
                        for (const auto& child : static_cast<const CGroupObject&>(*object).GetChildren())
                            child->HitTest(at);
                    }
                }
            }
        }
    }

    test::CManualClock m_Clock;
    test::CRecordingRenderer m_Renderer;
};

/// "properties/quest.bindump" as the game loads it, and every record of it read as the levels read them; then every
/// level made and played.
class CQuestBindumpTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        // The small image is there in any case; the sample is added only if its settings file
        // loads.
        Seeds seeds = {{"small.bindump", test::WriteQuestImage(test::MakeSmallQuestImage()).Bytes}};
        core::CSettings sample;
        if (sample.LoadXml(std::u16string(u"" NF_SAMPLE_QUEST)))
            seeds["sample.bindump"] = CompileQuest(sample);
        return seeds;
    }

    // The file must be written before Load, which reads it from that path. The loader has to give
    // an empty image exactly when the check finds a fault.
    void Run(ByteSpan file) override
    {
        test::WriteFile(std::string(kQuestBindumpPath), file);
        CQuestDescription& quest = m_Quest;
        quest.Load();
        const ByteSpan image = quest.GetImage();
        EXPECT_EQ(image.empty(), FindQuestImageFault(file).has_value());
        if (image.empty())
        {
            std::string fault = FindQuestImageFault(file).value_or("");
            // Faults that differ only in their numbers count as one outcome: texts ending in "at
            // 12" and "at 340" both end in "at ".
            std::erase_if(fault, [](char character) { return character >= '0' && character <= '9'; });
            return NoteOutcome(fault);
        }
        // An accepted image is the whole file, with nothing left over behind the last level.
        EXPECT_EQ(image.size(), file.size());
        test::VisitQuestImage(image);
        m_Player.Play(quest);
        NoteOutcome("sound");
    }

    // The tail steps take only tails that are a multiple of 4 long, which is why GetRepairedSize
    // rounds down, for example from 103 to 100.
    void Repair(std::span<uint8_t> file) override { CQuestRepair(file).Repair(); }
    /// Every record is a multiple of 4 bytes long.
    size_t GetRepairedSize(size_t size) const override { return size / 4 * 4; }

private:
    /// First, so that its clock is the time system's from the start.
    CLevelPlayer m_Player;
    /// One for all inputs: each one would leave a clock group behind.
    CQuestDescription m_Quest;
};

} // namespace

// Defined under the same name for the other targets, so each target needs a program of its own.
std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CQuestBindumpTarget>();
}

} // namespace nf::fuzz
