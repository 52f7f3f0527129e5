// The saved game's buffer is sized from what the parts declare; the fullest game must still fit it: twenty items of
// the longest path, ninety notes of the longest name and thirty portraits, the largest minigame record.

#include "game/minigames/Minigames.h"
#include "game/minigames/PortraitGame.h"
#include "game/play/GameMinigames.h"
#include "game/play/GameScreen.h"
#include "game/play/Minigame.h"
#include "game/play/SavedGame.h"
#include "game/play/SceneStack.h"
#include "quest/Level.h"
#include "tests/support/LogCapture.h"
#include "tests/support/minigames/MinigameHarness.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using test::CMinigameHarness;
using test::CMinigameQuest;

constexpr int kItems = 20;
constexpr int kNotes = 90;
// Taken from the manager's own limit, so the test stays at the fullest count if that limit
// changes.
constexpr uint32_t kPortraits = CMinigameManager::kMaxMinigames;
constexpr size_t kLongestName = nf::Name::kMaxLength;
// Bytes one portrait adds to the records, used below to check how far the reader has moved.
constexpr uint32_t kPortraitRecord = 212;

// The scene stack reports to an owner; nothing here depends on those reports, so they are ignored.
class SceneStackOwner final : public ISceneStackOwner
{
public:
    void OnSceneChanged() override {}
    void OnMinisceneClosed(std::string_view /*name*/) override {}
    void OnViewRemoved() override {}
};

/// A name of `length` characters ending in the number.
std::string LongName(int number, size_t length)
{
    // LongName(7, 10) gives "xxxxxxxx_7". The number keeps names distinct, and `length` must not
    // be below the size of "_" plus the number, because the unsigned subtraction would wrap.
    std::string name = "_" + std::to_string(number);
    return std::string(length - name.size(), 'x') + name;
}

/// The item's name that makes "room/<name>" as long as a saved path may be.
std::string ItemName(int item)
{
    // The 1 is the slash: with the scene "room" an item gets five characters fewer than the
    // longest name.
    return LongName(item, kLongestName - std::string(CMinigameQuest::kScene).size() - 1);
}

CMinigameQuest FullestQuest()
{
    CMinigameQuest quest;
    for (int fragment = 0; fragment < CPortraitGame::kFragments; ++fragment)
    {
        const nf::Vector2 at(80.f + 140.f * static_cast<float>(fragment), 700.f);
        quest.BeginGroup("fragment_" + std::to_string(fragment))
            .Image("object", at, {90, 90}, 0xFF806040)
            .Image("effect", at, {110, 110}, 0x80FFFFA0, /*objectFlags=*/2)
            .EndGroup();
    }
    quest.Image("quit_b", {60, 60}, {80, 40}).Image("help_b", {160, 60}, {80, 40});
    for (int item = 0; item < kItems; ++item)
        quest.Area(ItemName(item), nf::Rect(40 + 40 * item, 300, 30, 30)); // what the bar shows does not matter here
    const CMinigameQuest::Arguments arguments{{"shine_duration", "300"}, {"final_shine_duration", "800"}};
    // Each portrait gets a block name of its own, while all of them share the same scene objects
    // and arguments.
    for (uint32_t portrait = 0; portrait < kPortraits; ++portrait)
        quest.Minigame("minigame_portrait", arguments, "portrait_" + std::to_string(portrait));
    return quest;
}

TEST(LargestCapture, TheFullestGameFitsTheBufferItsPartsDeclare)
{
    nf::test::CLogCapture log;
    RegisterMinigameClasses();
    RegisterGameMinigames();
    CMinigameHarness harness(FullestQuest());
    harness.Start();
    // If a portrait failed to start, the capture would be smaller than the largest one and the
    // test would prove too little.
    ASSERT_EQ(harness.GetManager().GetCount(), kPortraits);

    SceneStackOwner owner;
    CSceneStack stack;
    stack.SetLevel(&harness.GetLevel(), &owner);
    CGameScreen screen(nullptr, stack, GetAudioManagerScreenAudio());
    screen.Init();
    stack.OpenSceneByName(CMinigameQuest::kScene);
    for (int item = 0; item < kItems; ++item)
    {
        qe::CSceneObject* object =
            harness.GetLevel().FindObject(nf::Name(std::string(CMinigameQuest::kScene) + "/" + ItemName(item)));
        ASSERT_NE(object, nullptr) << item;
        screen.GetInventoryPart().AddItem(object, /*fly=*/false);
    }
    for (int note = 0; note < kNotes; ++note)
        screen.GetNotepadPart().AddNote(LongName(note, kLongestName), "notes");
    // These counts show that every item and note was accepted, so the capture really is the full
    // one.
    ASSERT_EQ(screen.GetInventoryPart().GetCount(), kItems);
    ASSERT_EQ(screen.GetNotepadPart().GetNotesTab().GetNoteCount(), kNotes);

    CSavedGame saved(screen, harness.GetManager());
    saved.Allocate(harness.GetLevel());
    // The level's state begins 204 bytes into the buffer. The screen and the minigames add the
    // sizes they declare, not what they happen to write.
    EXPECT_EQ(saved.GetSaveSize(harness.GetLevel()),
              204 + harness.GetLevel().GetSaveSize() + CGameScreen::kDeclaredStateSize + CMinigameManager::kStateSize);
    // The log text is attached because a failed capture gives only false here.
    ASSERT_TRUE(saved.Capture(&harness.GetLevel(), nf::Name(CMinigameQuest::kScene))) << log.GetText();
    EXPECT_TRUE(saved.IsCaptured());

    // Read back along the layout: the level, the screen's seven records, then the thirty portraits.
    const qe::CBinaryWriter& buffer = saved.GetBuffer();
    const uint32_t screenAt = 204 + harness.GetLevel().GetSaveSize();
    // The reader starts behind the level's state and is limited to the rest of the buffer, so
    // reading too far cannot leave it.
    qe::CBinaryReader reader(buffer.GetBuffer() + screenAt, buffer.GetCapacity() - screenAt);
    // A second, empty screen, so the counts below can come only from the records.
    CGameScreen loaded(nullptr, stack, GetAudioManagerScreenAudio());
    loaded.Init();
    ASSERT_TRUE(loaded.LoadState(reader, harness.GetLevel()));
    EXPECT_EQ(loaded.GetInventoryPart().GetCount(), kItems);
    EXPECT_EQ(loaded.GetNotepadPart().GetNotesTab().GetNoteCount(), kNotes);
    // Loading the screen leaves the reader at the end of its records, which is where the
    // minigames' begin.
    const uint32_t minigamesAt = reader.GetPosition();
    ASSERT_TRUE(harness.GetManager().LoadState(reader));
    // A count of four bytes and thirty records: 4 + 30 x 212 = 6364.
    EXPECT_EQ(reader.GetPosition() - minigamesAt, 4 + kPortraits * kPortraitRecord);
    // Position and capacity are compared from the buffer's start, with four more bytes for the
    // checksum.
    EXPECT_LE(screenAt + reader.GetPosition() + 4, buffer.GetCapacity()) << "the checksum fits behind the records";
    EXPECT_THAT(log.GetText(), testing::Not(testing::HasSubstr("cannot be saved"))) << "no path is too long";
    // The scenes are dropped while the level, the owner and both screens still exist.
    stack.DropScenes();
}

} // namespace
} // namespace game
