/*
 * Checks the saved form of the inventory and of the hint button, byte by byte and by loading it
 * back. Expected records are put together by hand from a count or number and fixed-size names, so
 * the layout is tested apart from the code that writes it. The same records, damaged in one place
 * at a time, are then fed to the loaders, which have to refuse them and leave the part as it was.
 * Paths resolve against the level of the running quest, so the fixture starts it before each test.
 */
#include "quest/BinaryStream.h"
#include "quest/GroupObject.h"
#include "tests/game/play/HudKit.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <climits>
#include <cstring>

namespace game::test
{
namespace
{

using testing::ElementsAreArray;

std::vector<uint8_t> Save(const CInventory& inventory)
{
    qe::CBinaryWriter writer;
    // GetStateSize has to cover all that SaveState writes. The bytes returned end at the written
    // length, not at the allocated size.
    writer.Allocate(inventory.GetStateSize());
    inventory.SaveState(writer);
    EXPECT_FALSE(writer.HasFailed());
    return {writer.GetBuffer(), writer.GetBuffer() + writer.GetLength()};
}

std::vector<uint8_t> Save(const CHintButton& button)
{
    qe::CBinaryWriter writer;
    writer.Allocate(button.GetStateSize());
    button.SaveState(writer);
    EXPECT_FALSE(writer.HasFailed());
    return {writer.GetBuffer(), writer.GetBuffer() + writer.GetLength()};
}

/// The 96 bytes of a saved name: length, capacity 88, hash, a reserved word, the text and zeros.
std::vector<uint8_t> NameRecord(std::string_view text, uint16_t hash)
{
    // Starts as all zeros, so the high bytes of length and capacity, the reserved word and the
    // tail need no writing. The text starts at 8 and may take at most 88 bytes.
    std::vector<uint8_t> record(96);
    record[0] = static_cast<uint8_t>(text.size());
    record[2] = 88;
    // Low byte first: a hash of 0x1234 is stored as 34 12.
    record[4] = static_cast<uint8_t>(hash);
    record[5] = static_cast<uint8_t>(hash >> 8);
    std::memcpy(record.data() + 8, text.data(), text.size());
    return record;
}

std::vector<uint8_t> Int(int32_t value)
{
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// Takes the left side by value, so a chain of pieces grows one temporary and leaves named records
// such as `item` unchanged.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

uint16_t HashOf(std::string_view text)
{
    return nf::FixedStringHash(text.data(), text.size());
}

class HudRecords : public CHudFixture
{
protected:
    void SetUp() override { Start(); }

    bool Load(CInventory& inventory, const std::vector<uint8_t>& bytes)
    {
        qe::CBinaryReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return inventory.LoadState(reader, &Runner->GetLevel());
    }
    bool Load(CHintButton& button, const std::vector<uint8_t>& bytes)
    {
        qe::CBinaryReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return button.LoadState(reader);
    }
};

TEST_F(HudRecords, TheInventoryWritesItsCountAndItsPaths)
{
    Inventory->AddItem(Item(3), false);
    Inventory->AddItem(Object("Bedroom/vase"), true);
    // The vase was added in flight, yet its record holds nothing but the path: 4 + 2 * 96 = 196
    // bytes.
    const std::vector<uint8_t> expected = Int(2) + NameRecord("Bedroom/item3", HashOf("Bedroom/item3")) +
                                          NameRecord("Bedroom/vase", HashOf("Bedroom/vase"));
    ASSERT_EQ(expected.size(), 196u);
    EXPECT_THAT(Save(*Inventory), ElementsAreArray(expected));
    Inventory->Reset();
    EXPECT_THAT(Save(*Inventory), ElementsAreArray(Int(0)));
}

TEST_F(HudRecords, AnInventoryComesBackWithoutFlights)
{
    Inventory->AddItem(Item(0), false);
    Inventory->AddItem(Object("Bedroom/vase"), true);
    Inventory->AddItem(Object("Bedroom/gem"), true);
    Object("Bedroom/vase")->SetFlags(2);
    const std::vector<uint8_t> bytes = Save(*Inventory);

    CInventory loaded(Held, Stack, Tutorial);
    // An item already in flight before the load, so loading has to replace the contents and also
    // drop the running effect.
    loaded.AddItem(Item(7), true);
    ASSERT_TRUE(Load(loaded, bytes));
    EXPECT_EQ(loaded.GetCount(), 3);
    EXPECT_EQ(loaded.GetItem(0), Item(0));
    EXPECT_EQ(loaded.GetItem(1), Object("Bedroom/vase"));
    // A group is shown by its "__inv" child, which the record doesn't name; loading has to find it
    // again.
    EXPECT_EQ(loaded.GetCell(1).Visual,
              static_cast<qe::CGroupObject*>(Object("Bedroom/vase"))->FindChild(nf::Name("__inv")));
    EXPECT_EQ(loaded.GetItem(2), Object("Bedroom/gem"));
    EXPECT_EQ(loaded.GetItem(3), nullptr);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_FALSE(loaded.GetCell(slot).Flying) << slot;
    for (int index = 0; index < CInventory::kEffectCount; ++index)
        EXPECT_EQ(loaded.GetEffect(index).Carried, nullptr);
    EXPECT_TRUE(Object("Bedroom/vase")->HasFlags(2)) << "the level's own state keeps the flags";
    EXPECT_THAT(Save(loaded), ElementsAreArray(bytes));

    // A name saved without its hash is read too.
    std::vector<uint8_t> unhashed = bytes;
    // The hash of the first name: 4 bytes of count, then offset 4 in the record. Zero passes as
    // absent, while a wrong nonzero hash is refused.
    unhashed[4 + 4] = unhashed[4 + 5] = 0;
    EXPECT_TRUE(Load(loaded, unhashed));
}

TEST_F(HudRecords, TheInventoryRefusesABadRecordAndKeepsWhatItHeld)
{
    const std::vector<uint8_t> item = NameRecord("Bedroom/item1", HashOf("Bedroom/item1"));
    // All 21 records are complete, so a short buffer can't be the reason for the refusal.
    std::vector<uint8_t> twentyOne = Int(21);
    for (int index = 0; index < 21; ++index)
        twentyOne = twentyOne + item;
    std::vector<uint8_t> longLength = item;
    // Equal to the capacity of 88, while the text has only 13 characters.
    longLength[0] = 88;
    std::vector<uint8_t> textPastLength = item;
    // Covers just "Bedroom", which leaves "/item1" where zeros belong.
    textPastLength[0] = 7;
    std::vector<uint8_t> nulInside = item;
    // Overwrites the "r" of "Bedroom"; the length still says 13.
    nulInside[8 + 3] = 0;
    std::vector<uint8_t> capacity = item;
    capacity[2] = 50;
    std::vector<uint8_t> hash = item;
    hash[4] ^= 0x5A;
    const struct
    {
        const char* What;
        std::vector<uint8_t> Bytes;
    } cases[] = {
        {"count 21", twentyOne},
        {"count -1", Int(-1)},
        {"no count", {1, 0}},
        {"an unknown path", Int(1) + NameRecord("Bedroom/spoon", HashOf("Bedroom/spoon"))},
        {"an unknown scene", Int(1) + NameRecord("Attic/item1", HashOf("Attic/item1"))},
        {"no slash", Int(1) + NameRecord("item1", HashOf("item1"))},
        {"a length past the capacity", Int(1) + longLength},
        {"text past the length", Int(1) + textPastLength},
        {"a NUL inside", Int(1) + nulInside},
        {"another capacity", Int(1) + capacity},
        {"a wrong hash", Int(1) + hash},
        {"a short buffer", Int(2) + item + std::vector<uint8_t>(item.begin(), item.begin() + 50)},
        {"a missing name", Int(2) + item},
    };
    // The item that has to survive each refusal. In "a missing name" the first record is valid, so
    // a loader that replaced items while reading would lose it.
    Inventory->AddItem(Item(5), false);
    for (const auto& c : cases)
    {
        nf::test::CLogCapture log;
        EXPECT_FALSE(Load(*Inventory, c.Bytes)) << c.What;
        EXPECT_TRUE(log.Contains("saved inventory")) << c.What;
        EXPECT_EQ(Inventory->GetCount(), 1) << c.What;
        EXPECT_EQ(Inventory->GetItem(0), Item(5)) << c.What;
    }
    // The undamaged record loads, so the refusals above come from the changes made to it.
    EXPECT_TRUE(Load(*Inventory, Int(1) + item));
    EXPECT_EQ(Inventory->GetItem(0), Item(1));
}

TEST_F(HudRecords, TheHintButtonWritesItsStateAndTime)
{
    EXPECT_EQ(Hint->GetStateSize(), 8u);
    ASSERT_TRUE(Load(*Hint, Int(2) + Int(15000)));
    // 15000 is 0x3A98, stored as 98 3A 00 00.
    EXPECT_THAT(Save(*Hint), ElementsAreArray({0x02, 0x00, 0x00, 0x00, 0x98, 0x3A, 0x00, 0x00}));
}

TEST_F(HudRecords, TheLongestRechargeIsTheLastTimeAccepted)
{
    // One more millisecond is refused, as the last test shows. The time is already past the end of
    // the recharge, so a single frame makes the button ready.
    ASSERT_TRUE(Load(*Hint, Int(2) + Int(120000)));
    Frames(1);
    EXPECT_EQ(Hint->GetState(), CHintButton::StateReady);
}

TEST_F(HudRecords, ARechargeResumesAtItsSavedTime)
{
    ASSERT_TRUE(Load(*Hint, Int(2) + Int(15000)));
    EXPECT_EQ(Hint->GetState(), CHintButton::StateRecharging);
    Frames(1, 10);
    EXPECT_EQ(Hint->GetElapsed(), 15010);
    // The refreshing clip's 3400 ms are spread over a recharge of 30000 ms: 15010 * 3400 / 30000
    // gives 1701 in whole numbers.
    EXPECT_EQ(Hint->GetStateClip(3).GetLayers().front()->GetTime(), 15010 * 3400 / 30000);
    // Reaches 29010, just short of the end; the next second gives 30010 and finishes it.
    Frames(14, 1000);
    EXPECT_EQ(Hint->GetState(), CHintButton::StateRecharging);
    Frames(1, 1000);
    EXPECT_EQ(Hint->GetState(), CHintButton::StateReady);
}

TEST_F(HudRecords, TheHintButtonRefusesAStateItCouldNeverLeave)
{
    // A valid state with a nonzero time, so a refused load that changed either field would show.
    ASSERT_TRUE(Load(*Hint, Int(1) + Int(200)));
    // States on both sides of the range, a negative time, times above the limit, a record without
    // its time and an empty one.
    for (const auto& bytes : {Int(3) + Int(0), Int(-1) + Int(0), Int(0) + Int(-1), Int(2) + Int(120001),
                              Int(2) + Int(INT32_MAX), Int(2), std::vector<uint8_t>{}})
    {
        nf::test::CLogCapture log;
        EXPECT_FALSE(Load(*Hint, bytes)) << bytes.size();
        EXPECT_TRUE(log.Contains("saved hint button"));
        EXPECT_EQ(Hint->GetState(), CHintButton::StateApplying);
        EXPECT_EQ(Hint->GetElapsed(), 200);
    }
}

} // namespace
} // namespace game::test
