/*
 * Checks the pool that shares settings texts and the string class that holds references into it.
 * Unreferenced texts stay until a Release finds the pool both large enough and wasteful enough,
 * and then they are removed together. Most tests use a pool of their own; the string class works
 * on the shared instance, so its test compares the referenced bytes before and after.
 */
#include "engine/core/SettingsString.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace nf::core
{
namespace
{

TEST(SettingsString, CollectsOnlyAboveBothThresholds)
{
    // Collection needs more than 4096 bytes in total and at least 11 percent of them unreferenced:
    // 549 of 5000 is 10.98 percent, 550 is exactly 11.
    const struct
    {
        size_t Total;
        size_t Unreferenced;
        bool Collects;
    } cases[] = {{4096, 4000, false}, {4097, 4000, true}, {5000, 549, false}, {5000, 550, true}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(testing::Message() << row.Unreferenced << " of " << row.Total);
        const test::CLogCapture log;
        CSettingsStringPool pool;
        // Each text is counted with its NUL, hence the 1 taken off.
        const std::string keptText(row.Total - row.Unreferenced - 1, 'k');
        const std::string droppedText(row.Unreferenced - 1, 'd');
        auto& kept = pool.InternSettingsString(keptText);
        auto& dropped = pool.InternSettingsString(droppedText);
        pool.AddRef(kept);
        pool.AddRef(dropped);
        pool.Release(dropped);

        EXPECT_EQ(pool.GetTotalBytes(), row.Collects ? row.Total - row.Unreferenced : row.Total);
        EXPECT_EQ(log.Contains("strings gc start. bytes: " + std::to_string(row.Total)), row.Collects);
        EXPECT_EQ(&pool.InternSettingsString(keptText), &kept);

        // The dropped text is reused when it is still there and counted again when it is not.
        pool.InternSettingsString(droppedText);
        EXPECT_EQ(pool.GetTotalBytes(), row.Total);
    }
}

TEST(SettingsString, AReleaseThatKeepsItsTextReferencedStillCollectsWhatAnInterningLeftUnreferenced)
{
    const test::CLogCapture log;
    CSettingsStringPool pool;
    // 4499 characters and the NUL make 4,500 bytes. Of the two references one remains, so this
    // entry must survive the later collection.
    auto& kept = pool.InternSettingsString(std::string(4499, 'k'));
    pool.AddRef(kept);
    pool.AddRef(kept);
    pool.Release(kept); // 4,500 bytes, none unreferenced: nothing to collect.

    pool.InternSettingsString(std::string(599, 'd')); // 600 of 5,100 bytes unreferenced, 11 percent.
    EXPECT_EQ(pool.GetTotalBytes(), 5100u);
    // Interning does not collect. The check runs in Release, even when the text released is still
    // referenced.
    pool.AddRef(kept);
    pool.Release(kept);

    EXPECT_EQ(pool.GetTotalBytes(), 4500u);
    EXPECT_TRUE(log.Contains("strings gc start. bytes: 5100"));
}

TEST(SettingsString, SurvivesAssignmentFromItselfAndReturnsEveryReference)
{
    const test::CLogCapture log;
    const size_t referencedBefore = CSettingsStringPool::Instance().GetReferencedBytes();
    {
        // Large enough that losing the last reference would collect it.
        const std::string text(100000, 'x');
        CSettingsRefCountedConstString value(text);
        const CSettingsRefCountedConstString& alias = value;
        // Value holds the sole reference. Releasing it before taking the new one would free the
        // text that is about to be assigned; the next line does the same through the raw text.
        value = alias;
        value = value.GetString();

        const CSettingsRefCountedConstString copy = value;
        value = "other";
        EXPECT_TRUE(copy == text && value == "other" && value < copy);
    }
    EXPECT_EQ(CSettingsStringPool::Instance().GetReferencedBytes(), referencedBefore);
}

TEST(SettingsString, EqualTextsShareAnEntryAndTextsThatDifferInAnyByteDoNot)
{
    CSettingsStringPool pool;
    // Lengths 1 to 24, with a difference at each position, cover both whole words and the leftover
    // bytes, should the comparison work in larger steps.
    for (size_t size = 1; size <= 24; ++size)
    {
        std::string text(size, 'a');
        for (size_t i = 0; i < size; ++i)
            text[i] = static_cast<char>('a' + i);
        auto& entry = pool.InternSettingsString(text);
        // The argument is a copy at another address, so the match has to come from the text
        // itself.
        EXPECT_EQ(&pool.InternSettingsString(std::string(text)), &entry) << text;
        for (size_t at = 0; at < size; ++at)
        {
            std::string other = text;
            other[at] = '#';
            EXPECT_NE(&pool.InternSettingsString(other), &entry) << other;
            EXPECT_FALSE(detail::IsSameSettingsText(text, other)) << other;
        }
    }
}

} // namespace
} // namespace nf::core
