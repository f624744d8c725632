/*
 * Tests the text checks of `ProfanityFilter`: listed words, web addresses, long runs of capitals
 * and long runs of punctuation. `GetAll` returns the matching pieces and `Mark` returns the text
 * with them wrapped and, if asked, replaced; a mask selects the checks for both. The fixture
 * installs short made-up lists, so most results do not depend on the shipped content, and the last
 * test resets the filter to read that content. Very long texts and the length limit have tests of
 * their own.
 */
#include "engine/packages/ProfanityFilter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceFixture.hpp"

namespace {

using engine::ProfanityFilter;
using Strings = std::vector<std::string>;

class ProfanityFilterTest : public busgame::test::ServiceFixture {
protected:
    ProfanityFilterTest() { ProfanityFilter::SetLists({"blorf", "zarkle"}, {"com", "net"}); }
};

// The expected pieces are given as they stand in the text, with their own capitals, and not as the
// list spells them.
struct MaskCase {
    const char* text;
    int mask;
    Strings expected;
};

TEST_F(ProfanityFilterTest, EachCheckFindsOnlyWhatItsMaskAsksFor) {
    const char* text = "Blorf at www.shop.com SHOUTING now!!!!";
    // One text holds exactly one match for each check, so a check that ignores its mask shows up
    // as an extra entry. Mask 30 must give the same list as `All`, and mask 0 asks for nothing.
    const MaskCase cases[] = {
        {text, engine::ProfanityCheck::BadWords, {"Blorf"}},
        {text, engine::ProfanityCheck::Domains, {"www.shop.com"}},
        {text, engine::ProfanityCheck::Capitalization, {"SHOUTING"}},
        {text, engine::ProfanityCheck::Punctuation, {"!!!!"}},
        {text, engine::ProfanityCheck::BadWords | engine::ProfanityCheck::Punctuation, {"Blorf", "!!!!"}},
        {text, engine::ProfanityCheck::All, {"Blorf", "www.shop.com", "SHOUTING", "!!!!"}},
        {text, 30, {"Blorf", "www.shop.com", "SHOUTING", "!!!!"}},
        {text, 0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProfanityFilter::GetAll(c.text, c.mask), c.expected) << "mask " << c.mask;
    }
}

TEST_F(ProfanityFilterTest, RulesKeepToWholeWordsAndLimits) {
    // The limits are tested on both sides: five capitals pass and six match, three marks pass and
    // four match. A run may mix different marks, as "?!?!" does. A web address ends with its
    // domain, so the "/x" after "a-b.net" is not part of the match.
    const MaskCase cases[] = {
        {"blorfing and zarkles", engine::ProfanityCheck::BadWords, {}},          // only whole words
        {"ZaRkLe", engine::ProfanityCheck::BadWords, {"ZaRkLe"}},                // case ignored
        {"visit http://a-b.net/x", engine::ProfanityCheck::Domains, {"http://a-b.net"}},
        {"shop.community", engine::ProfanityCheck::Domains, {}},                  // a longer label is no listed domain
        {"file.txt", engine::ProfanityCheck::Domains, {}},
        {"HELLO there", engine::ProfanityCheck::Capitalization, {}},              // five capitals are allowed
        {"HELLOO", engine::ProfanityCheck::Capitalization, {"HELLOO"}},
        {"wait... what?!", engine::ProfanityCheck::Punctuation, {}},              // three in a row are allowed
        {"wait.... what?!?!", engine::ProfanityCheck::Punctuation, {"....", "?!?!"}},
        {"", engine::ProfanityCheck::All, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProfanityFilter::GetAll(c.text, c.mask), c.expected) << c.text;
    }
}

TEST_F(ProfanityFilterTest, WebAddressesAreFoundAsTheLongestChainFromTheirFirstLetter) {
    const MaskCase cases[] = {
        {"a.b.c.com.net end", engine::ProfanityCheck::Domains, {"a.b.c.com.net"}},
        {"x.net-y.com", engine::ProfanityCheck::Domains, {"x.net-y.com"}},    // "net" inside a label closes nothing
        {"www.com", engine::ProfanityCheck::Domains, {"www.com"}},
        {"HTTPS://SHOP.COM/x", engine::ProfanityCheck::Domains, {"HTTPS://SHOP.COM"}},
        {"xhttps://shop.net", engine::ProfanityCheck::Domains, {"https://shop.net"}},
        {"a.http://x.com", engine::ProfanityCheck::Domains, {"http://x.com"}},
        {"_top.com", engine::ProfanityCheck::Domains, {"top.com"}},
        {"a..com", engine::ProfanityCheck::Domains, {}},
        {"http://", engine::ProfanityCheck::Domains, {}},
        {"http://nowhere.xyz", engine::ProfanityCheck::Domains, {}},
        {"one.com two.net, three.org", engine::ProfanityCheck::Domains, {"one.com", "two.net"}},
        {"ends with a dot.", engine::ProfanityCheck::Domains, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProfanityFilter::GetAll(c.text, c.mask), c.expected) << c.text;
    }
}

// Each of these shapes once made the address search take time growing with the square of the
// length, or overflow the stack; every check must get through them and still find what is there.
TEST_F(ProfanityFilterTest, LongHostileTextsAreCheckedWhole) {
    const std::size_t length = 100000;
    // Adds whole pieces until the length is reached, so the result can be a little longer than
    // `length`.
    auto repeated = [length](const std::string& piece) {
        std::string text;
        while (text.size() < length) text += piece;
        return text;
    };
    const std::string oneWord(length, 'a');
    EXPECT_TRUE(ProfanityFilter::GetAll(oneWord, engine::ProfanityCheck::All).empty());
    EXPECT_TRUE(ProfanityFilter::GetAll(repeated("ab."), engine::ProfanityCheck::All).empty());
    EXPECT_TRUE(ProfanityFilter::GetAll(repeated("http://"), engine::ProfanityCheck::Domains).empty());

    // The same dotted text that gave nothing above becomes one single address once a listed domain
    // closes it.
    const std::string chain = repeated("ab.") + "com";
    EXPECT_EQ(ProfanityFilter::GetAll(chain, engine::ProfanityCheck::Domains), (Strings{chain}));
    // Each piece has 7 characters, and 100000 / 7 leaves a remainder, so 14285 + 1 = 14286 pieces
    // are added and each holds one address.
    EXPECT_EQ(ProfanityFilter::GetAll(repeated("go.com "), engine::ProfanityCheck::Domains).size(), length / 7 + 1);
    const std::string shouting(length, 'A');
    EXPECT_EQ(ProfanityFilter::GetAll(shouting, engine::ProfanityCheck::All), (Strings{shouting}));
    // The word stands behind 100001 other characters, which shows that the check reaches the end.
    // At 100006 bytes this is the longest text here, so `MaxCheckedBytes` must not fall below
    // that.
    EXPECT_EQ(ProfanityFilter::GetAll(oneWord + " blorf", engine::ProfanityCheck::BadWords), (Strings{"blorf"}));
}

TEST_F(ProfanityFilterTest, TextPastTheCheckedLengthIsLeftAsItIs) {
    // The cut falls inside a two-byte letter: it moves back to the letter's start.
    std::string text(ProfanityFilter::MaxCheckedBytes - 1, ' ');
    // The letter's first byte is the last one inside the limit and its second lies beyond it, so
    // "blorf" is wholly outside the checked part.
    text += "\xc3\xa9 blorf";
    EXPECT_TRUE(ProfanityFilter::GetAll(text, engine::ProfanityCheck::All).empty());
    EXPECT_EQ(ProfanityFilter::Mark(text, engine::ProfanityCheck::All, true, "[", "]"), text);
    // The same word at the front is found while the one at the end is not, so the limit cuts the
    // search short without switching it off.
    EXPECT_EQ(ProfanityFilter::GetAll("blorf" + text, engine::ProfanityCheck::All), (Strings{"blorf"}));
}

TEST_F(ProfanityFilterTest, MarkWrapsMatchesAndReplacesThemWhenAsked) {
    const std::string text = "no blorf here!!!! OK";
    EXPECT_EQ(ProfanityFilter::Mark(text, engine::ProfanityCheck::All, false, "<b>", "</b>"), "no <b>blorf</b> here<b>!!!!</b> OK");
    // Replacing depends on the check: a listed word becomes one star per letter, a run of marks is
    // cut to the three allowed, and capitals turn to small letters. "OK" has too few capitals to
    // be touched.
    EXPECT_EQ(ProfanityFilter::Mark(text, engine::ProfanityCheck::All, true, "<b><color=red>", "</color></b>"),
              "no <b><color=red>*****</color></b> here<b><color=red>!!!</color></b> OK");
    EXPECT_EQ(ProfanityFilter::Mark("LOUDEST", engine::ProfanityCheck::All, true, "[", "]"), "[loudest]");
    // A bad word in capitals is found by two checks; it is marked once.
    EXPECT_EQ(ProfanityFilter::Mark("ZARKLE!", engine::ProfanityCheck::All, true, "[", "]"), "[******]!");
    EXPECT_EQ(ProfanityFilter::Mark("clean text", engine::ProfanityCheck::All, true, "[", "]"), "clean text");
}

TEST_F(ProfanityFilterTest, LoadsTheWordSourceFromContent) {
    // Drops the fixture's made-up lists, so the next call has to work with those from the content.
    ProfanityFilter::Reset();
    EXPECT_EQ(ProfanityFilter::GetAll("what the fuck, snibbet", engine::ProfanityCheck::BadWords), (Strings{"fuck", "snibbet"}));
    EXPECT_EQ(ProfanityFilter::GetAll("see example.org", engine::ProfanityCheck::Domains), (Strings{"example.org"}));
    // Ordinary words that merely contain a listed one must pass with the real list too.
    EXPECT_TRUE(ProfanityFilter::GetAll("Assessment of a class", engine::ProfanityCheck::All).empty());
}

}  // namespace
