/*
 * Checks MD5 digests as lowercase hex against the known RFC 1321 vectors, and their verification
 * against a given hash.
 */
#include "game/core/MD5Hasher.hpp"

#include <gtest/gtest.h>

TEST(MD5HasherTest, DigestsMatchTheRfcVectors) {
    EXPECT_EQ(MD5Hasher::GetMd5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MD5Hasher::GetMd5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // This overload takes the hasher object from the caller.
    EXPECT_EQ(MD5Hasher::GetMd5Hash(engine::Md5{}, "message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(MD5HasherTest, VerificationIgnoresCaseOnly) {
    EXPECT_TRUE(MD5Hasher::VerifyMd5Hash("abc", "900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_TRUE(MD5Hasher::VerifyMd5Hash("abc", "900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_FALSE(MD5Hasher::VerifyMd5Hash("abd", "900150983cd24fb0d6963f7d28e17f72"));
    // One digit short: a matching beginning is not enough.
    EXPECT_FALSE(MD5Hasher::VerifyMd5Hash("abc", "900150983cd24fb0d6963f7d28e17f7"));
    EXPECT_FALSE(MD5Hasher::VerifyMd5Hash("abc", ""));
}
