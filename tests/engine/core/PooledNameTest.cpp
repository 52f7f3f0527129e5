/*
 * Checks that interning a text gives one shared record, whichever way the text arrives, and that
 * records stay put while the pool grows. Pooled names can therefore be compared by record, though
 * their order still follows the text. The last test covers the arena allocator on its own.
 */
#include "engine/core/PooledName.h"

#include "tests/support/LogCapture.h"
#include "tests/support/Printers.h"

namespace nf
{
namespace
{

TEST(PooledName, EqualTextsShareOneRecordAcrossChunks)
{
    std::vector<PooledName> names;
    for (int i = 0; i < 10000; ++i)
        names.emplace_back("name_" + IntToString(i));

    // Interning again after the pool has grown must give the same pointers, so earlier records may
    // neither move nor be duplicated.
    for (int i = 0; i < 10000; ++i)
    {
        const std::string text = "name_" + IntToString(i);
        ASSERT_STREQ(names[i].GetText(), text.c_str());
        ASSERT_EQ(PooledName(text).GetText(), names[i].GetText());
    }
}

TEST(PooledName, EmptyNameIsARecordToo)
{
    EXPECT_EQ(PooledName(), PooledName(""));
    EXPECT_EQ(NamePool::Instance().Intern("")->Capacity, 2);
}

TEST(PooledName, ATextAndItsNameGiveOneRecordOfExactSize)
{
    const test::CLogCapture log; // The text that is too long is reported.
    const std::string longest(Name::kMaxLength, 'l');
    const std::string tooLong(Name::kMaxLength + 12, 't');
    for (const std::string& text : {std::string("x"), std::string("button_template"), longest, tooLong})
    {
        SCOPED_TRACE(text.size());
        // Both routes, from plain text and from a Name, must cut and hash alike; otherwise one
        // text would end up with two records.
        const Name name(text);
        const PooledName pooled(text);
        ASSERT_EQ(pooled, PooledName(name));
        // A text longer than a name is cut as a name cuts it.
        EXPECT_EQ(pooled.GetView(), name.GetView());

        const NamePool::Record* record = NamePool::Instance().Intern(name);
        EXPECT_EQ(record->Length, name.GetLength());
        EXPECT_EQ(record->Capacity, name.GetLength() + 1);
        EXPECT_EQ(record->Hash, name.GetHash());
        EXPECT_EQ(record->GetView().data()[record->Length], '\0');
    }
}

TEST(PooledName, OrdersByTextNotByAge)
{
    // "b" is interned first, so an order by age would put it first.
    const PooledName older("b");
    const PooledName newer("a");
    EXPECT_LT(newer, older);
    EXPECT_NE(newer, older);
}

TEST(MemoryArena, FillsEarlierChunksFirstAndRefusesOversizedBlocks)
{
    constexpr size_t kChunkSize = 65536;
    MemoryArena arena;
    // A chunk of 65536 offers 65528 bytes for blocks, so 65529 can never fit and gives null
    // instead of a larger chunk.
    EXPECT_EQ(ArenaAlloc(arena, kChunkSize, 65529), nullptr);

    char* first = static_cast<char*>(ArenaAlloc(arena, kChunkSize, 3));
    void* whole = ArenaAlloc(arena, kChunkSize, 65528);
    ASSERT_NE(whole, nullptr);
    std::memset(whole, 0, 65528);
    // The full-size block needed a second chunk. This one goes back to the first, directly after
    // the 3 bytes, with no alignment.
    EXPECT_EQ(ArenaAlloc(arena, kChunkSize, 5), first + 3);

    ArenaFreeAll(arena);
    EXPECT_TRUE(arena.Chunks.empty());
}

} // namespace
} // namespace nf
