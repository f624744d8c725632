/*
 * Checks that StripTags deletes text from an opening angle bracket through the next closing one,
 * whatever stands between them, and leaves unpaired brackets alone.
 */
#include "engine/text/RichText.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace engine {
namespace {

TEST(RichTextTest, StripTagsRemovesEveryAngleBracketPair) {
    // In "a<b<c>d" the tag starts at the first bracket and swallows the second, which leaves "ad".
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"plain", "plain"},
        {"<b><color=red>bad</color></b> word", "bad word"},
        {"<size=20>Rp. 1.500</size>", "Rp. 1.500"},
        {"icon <sprite name=\"icon_play\"> here", "icon  here"},
        {"<>empty", "empty"},
        {"a<b<c>d", "ad"},
        {"line<br\n/>break", "linebreak"},
        {"3 < 4", "3 < 4"},
        {"x > y <i>z", "x > y z"},
        {"<unclosed", "<unclosed"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(RichText::StripTags(in), out) << in;
}

}  // namespace
}  // namespace engine
