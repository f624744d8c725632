/*
 * Checks culture lookup for exact names, other letter case, bare languages and names that match
 * nothing. An unmatched name still yields a usable culture, the shared invariant one, so only
 * IsKnown tells a caller that the name was not found.
 */
#include "engine/text/Culture.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(CultureTest, KnownCulturesCarryTheirSeparators) {
    const Culture& id = Culture::Get("id-ID");
    EXPECT_EQ(id.name, "id-ID");
    EXPECT_EQ(id.groupSeparator, ".");
    EXPECT_EQ(id.decimalSeparator, ",");
    EXPECT_EQ(id.negativeSign, "-");
    const Culture& en = Culture::Get("en-US");
    EXPECT_EQ(en.groupSeparator, ",");
    EXPECT_EQ(en.decimalSeparator, ".");
}

TEST(CultureTest, NamesMatchWithoutCaseAndBareLanguagesFindTheirCulture) {
    EXPECT_EQ(Culture::Get("ID-id").name, "id-ID");
    EXPECT_EQ(Culture::Get("id").name, "id-ID");
    EXPECT_EQ(Culture::Get("en").name, "en-US");
    EXPECT_TRUE(Culture::IsKnown("de-DE"));
}

TEST(CultureTest, UnknownNamesGiveTheInvariantCulture) {
    for (const char* name : {"", "xx-YY", "id-IDX", "i"}) {
        EXPECT_FALSE(Culture::IsKnown(name)) << name;
        // Compares addresses: the fallback has to be the Invariant object itself, and an equal
        // copy would fail.
        EXPECT_EQ(&Culture::Get(name), &Culture::Invariant()) << name;
    }
    EXPECT_EQ(Culture::Invariant().groupSeparator, ",");
    EXPECT_EQ(Culture::Invariant().decimalSeparator, ".");
}

}  // namespace
}  // namespace engine
