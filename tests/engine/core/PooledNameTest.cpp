#include "engine/core/PooledName.h"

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

TEST(PooledName, OrdersByTextNotByAge)
{
    const PooledName older("b");
    const PooledName newer("a");
    EXPECT_LT(newer, older);
    EXPECT_NE(newer, older);
}

TEST(MemoryArena, FillsEarlierChunksFirstAndRefusesOversizedBlocks)
{
    constexpr size_t kChunkSize = 65536;
    MemoryArena arena;
    EXPECT_EQ(ArenaAlloc(arena, kChunkSize, 65529), nullptr);

    char* first = static_cast<char*>(ArenaAlloc(arena, kChunkSize, 3));
    void* whole = ArenaAlloc(arena, kChunkSize, 65528);
    ASSERT_NE(whole, nullptr);
    std::memset(whole, 0, 65528);
    EXPECT_EQ(ArenaAlloc(arena, kChunkSize, 5), first + 3);

    ArenaFreeAll(arena);
    EXPECT_TRUE(arena.Chunks.empty());
}

} // namespace
} // namespace nf
