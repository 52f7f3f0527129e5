/*
 * Compares the MD5 digests of files with known values and checks that unreadable paths fail.
 */
#include "platform/system/Md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace nf::platform
{
namespace
{

std::string ToHex(const Md5Digest& digest)
{
    std::string text;
    for (const uint8_t byte : digest)
    {
        // Two digits and the terminating zero.
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02x", byte);
        text += pair;
    }
    return text;
}

std::string DigestOf(const std::string& content)
{
    // The temporary stream closes the file at the end of this statement, so the whole content is
    // written before the digest is computed.
    std::ofstream("file.bin", std::ios::binary) << content;
    Md5Digest digest{};
    EXPECT_TRUE(ComputeFileMd5("file.bin", digest));
    return ToHex(digest);
}

TEST(Md5, DigestsOfKnownContents)
{
    EXPECT_EQ(DigestOf(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(DigestOf("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Many reads, the last one partial.
    EXPECT_EQ(DigestOf(std::string(1000000, 'a')), "7707d6ae4e027c70eea2a935c2296f21");
}

TEST(Md5, MissingFileOrFolderFails)
{
    Md5Digest digest{};
    EXPECT_FALSE(ComputeFileMd5("missing.bin", digest));
    // On POSIX systems a folder can be opened for reading, and only the read fails, so that error
    // has to be noticed as well.
    EXPECT_FALSE(ComputeFileMd5(".", digest));
}

} // namespace
} // namespace nf::platform
