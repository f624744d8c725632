/*
 * Compares the lowercase hex digests of fixed texts with known MD5 results.
 */
#include "engine/serialization/Md5.hpp"

#include <gtest/gtest.h>

#include <string>

using engine::Md5;

namespace {

TEST(Md5Test, MatchesTheReferenceVectors) {
    struct Case {
        // A std::string carries its length, so the text with a zero byte keeps all 3 bytes; a
        // plain C string would end after the a.
        std::string text;
        const char* digest;
    };
    // The row of 80 digits is longer than one 64-byte MD5 block, so it covers input spread over
    // several blocks.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"Straße über Brücke", "466fc2155efcc7ce1399493c51381669"},  // UTF-8 bytes, not code points
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},  // an embedded zero byte is data
    };
    for (const Case& c : cases) EXPECT_EQ(Md5::HexDigest(c.text), c.digest) << c.text;
}

}  // namespace
