/*
 * Checks that an object is deleted once, when its last reference goes, by counting destructor
 * calls.
 */
#include "engine/core/RefCountedObj.h"

#include <gtest/gtest.h>

namespace nf
{
namespace
{

struct CountsDeletions : CRefCountedObj
{
    explicit CountsDeletions(int& deletions) : Deletions(deletions) {}
    ~CountsDeletions() override { ++Deletions; }

    int& Deletions;
};

TEST(RefCountedObj, OnlyTheLastOfManyReferencesDeletes)
{
    int deletions = 0;
    auto object = MakeRef<CountsDeletions>(deletions);
    // 70,000 references exceed 65,535, so a 16-bit count would wrap and delete too early.
    std::vector references(70000, object);
    references.clear();
    EXPECT_EQ(deletions, 0);
    object.reset();
    EXPECT_EQ(deletions, 1);
}

} // namespace
} // namespace nf
