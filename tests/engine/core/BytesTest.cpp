#include "engine/core/Bytes.h"

#include <gtest/gtest.h>

namespace nf
{
namespace
{

TEST(Bytes, UnalignedFieldsRoundTripLittleEndian)
{
    CByteWriter writer;
    writer.Write<uint8_t>(7);
    writer.Write<uint32_t>(0);
    writer.Patch<uint32_t>(1, 0x04030201);
    EXPECT_EQ(AsText(writer.GetBytes()), "\7\1\2\3\4");

    CByteReader reader(writer.GetBytes());
    reader.Skip(1);
    EXPECT_EQ(reader.Read<uint32_t>(), 0x04030201u);
    EXPECT_FALSE(reader.HasFailed());
}

TEST(Bytes, ReadingPastTheEndFailsForGood)
{
    CByteReader reader(AsBytes("abc"));
    EXPECT_EQ(reader.Read<uint32_t>(), 0u);
    EXPECT_EQ(reader.Read<uint8_t>(), 0);
    EXPECT_TRUE(reader.HasFailed());

    EXPECT_TRUE(HasRange(AsBytes("abc"), 3, 0));
    EXPECT_FALSE(HasRange(AsBytes("abc"), 2, UINT64_MAX));
}

} // namespace
} // namespace nf
