/*
 * Pins the text that numbers, booleans and strings turn into under a specifier and a culture.
 * Format::Number is tested first with tables of cases, then Format::Composite and CompositeList,
 * which put such results into the {index,alignment:specifier} items of a pattern. Floating-point
 * input passes through two roundings, first to the digits of its type and then to the places
 * shown, and many expected values depend on that order. Bad input raises nothing here: an
 * unsupported specifier gives the general form, and a malformed composite pattern comes back as it
 * was.
 */
#include "engine/text/Format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

const Culture& Id() { return Culture::Get("id-ID"); }
const Culture& En() { return Culture::Get("en-US"); }

struct NumberCase {
    FormatArg value;
    const char* pattern;
    const char* culture;
    const char* expected;
};

TEST(FormatTest, NumberSpecifiersInCultures) {
    // A comma after the last digit slot divides by a thousand, so 1500000 under "#,##0," shows
    // 1,500. Literals stay between the slots, which fill from the right: 12345 under "00-000"
    // gives 12-345. A # prints no padding zero, so 0.5 under "#.00" starts with the separator. The
    // last row has an empty pattern, which uses the culture's decimal separator but no grouping.
    const std::vector<NumberCase> cases = {
        // Money as the career and cart screens show it.
        {1500000, "N0", "id-ID", "1.500.000"},
        {-1234, "N0", "id-ID", "-1.234"},
        {-75000, "n0", "id-ID", "-75.000"},
        {125000, "N0", "id-ID", "125.000"},
        {999, "N0", "id-ID", "999"},
        {0, "N0", "id-ID", "0"},
        {1234.5, "N2", "id-ID", "1.234,50"},
        {1234.5, "N2", "en-US", "1,234.50"},
        {1234.5, "N", "en-US", "1,234.50"},
        {20000.0f, "N0", "id-ID", "20.000"},
        {12345678.0f, "N0", "id-ID", "12.345.680"},  // a float keeps 7 digits
        {1500000, "#,##0", "en-US", "1,500,000"},
        {1500000, "#,##0", "id-ID", "1.500.000"},
        {-1500000, "#,##0", "en-US", "-1,500,000"},
        {0, "#,##0", "en-US", "0"},
        {100, "#,##0", "en-US", "100"},
        {1234567.891, "#,##0.00", "en-US", "1,234,567.89"},
        {12.25f, "0.0", "en-US", "12.3"},
        {12.25f, "0.0", "id-ID", "12,3"},
        {7, "0.0", "en-US", "7.0"},
        {0.05, "0.00", "en-US", "0.05"},
        {3.14159, "0.00", "en-US", "3.14"},
        {66.6f, "0", "en-US", "67"},
        {1.5, "0.#", "en-US", "1.5"},
        {2.0, "0.#", "en-US", "2"},
        {5, "000", "en-US", "005"},
        {0.5, "#", "en-US", "1"},
        {1500000, "#,##0,", "en-US", "1,500"},
        {42, "0 L", "en-US", "42 L"},
        {42, "'#'0", "en-US", "#42"},
        {1.5, ".00", "en-US", "1.50"},
        {0.5, "#.00", "id-ID", ",50"},
        {12345, "00-000", "en-US", "12-345"},
        {3.5, "F1", "en-US", "3.5"},
        {1234.5, "F0", "en-US", "1235"},
        {42, "D5", "en-US", "00042"},
        {-42, "D", "en-US", "-42"},
        {1234.5, "", "id-ID", "1234,5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format::Number(c.value, c.pattern, Culture::Get(c.culture)), c.expected)
            << "pattern \"" << c.pattern << "\" in " << c.culture;
    }
}

TEST(FormatTest, HalvesRoundAwayFromZeroOnTheShownDigits) {
    // The double nearest to 1.005 lies slightly below it, so rounding the exact value would give
    // 1.00. Its 15 digits read 1.005, which is a true half and goes up to 1.01. A carry may also
    // add a digit: 9.95 becomes 10.0.
    const std::vector<NumberCase> cases = {
        {0.5, "N0", "en-US", "1"},
        {1.5, "N0", "en-US", "2"},
        {2.5, "N0", "en-US", "3"},
        {-2.5, "N0", "en-US", "-3"},
        {2.5, "0", "en-US", "3"},
        {0.25, "0.0", "en-US", "0.3"},
        {-0.25, "0.0", "en-US", "-0.3"},
        // The float is 0.3499999940... and 0.3500000 in its 7 digits, so it rounds as 0.35 does.
        {0.35f, "0.0", "en-US", "0.4"},
        {1.005, "N2", "en-US", "1.01"},
        {9.95, "0.0", "en-US", "10.0"},
        {999999.5, "N0", "id-ID", "1.000.000"},
        // Nothing left after rounding shows no minus sign.
        {-0.4, "N0", "en-US", "0"},
        {-0.04, "0.0", "en-US", "0.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format::Number(c.value, c.pattern, Culture::Get(c.culture)), c.expected) << c.pattern;
    }
}

// Floats and doubles are first taken with 7 and 15 significant digits, and only those digits are
// rounded to what the specifier shows.
TEST(FormatTest, FloatsAndDoublesAreRoundedToTheirPlatformDigitsFirst) {
    const float below1235 = std::nextafter(12.35f, 0.0f);  // 12.3499994...
    // In 15 digits this is 2.5, so "0" shows 3, although rounding the stored value directly would
    // give 2.
    const double below25 = 2.4999999999999996;
    // The empty pattern turns to an exponent once a number needs more integer digits than its type
    // keeps: 9999999.0f stays plain and 1e7f becomes 1E+07. Custom and N patterns stay plain and
    // fill with zeros, so 123456789.0f under "0" gives 123456800. R and G17 bypass the first
    // rounding and show the digits that tell the value from its neighbours.
    const std::vector<NumberCase> cases = {
        {below1235, "0.0", "en-US", "12.4"},
        {below1235, "F1", "en-US", "12.4"},
        {below1235, "", "en-US", "12.35"},
        {below1235, "R", "en-US", "12.3499994"},
        {below25, "0", "en-US", "3"},
        {below25, "N0", "en-US", "3"},
        {below25, "", "en-US", "2.5"},
        {below25, "R", "en-US", "2.4999999999999996"},
        {below25, "G17", "en-US", "2.4999999999999996"},
        {0.1 + 0.2, "", "en-US", "0.3"},
        {0.1 + 0.2, "R", "en-US", "0.30000000000000004"},
        {0.1 + 0.2, "G16", "en-US", "0.3"},
        {0.1, "R", "en-US", "0.1"},
        {0.1f, "R", "en-US", "0.1"},
        {1e7f, "", "en-US", "1E+07"},
        {1e7f, "N0", "en-US", "10,000,000"},
        {9999999.0f, "", "en-US", "9999999"},
        {123456789.0f, "", "en-US", "1.234568E+08"},
        {123456789.0f, "0", "en-US", "123456800"},
        {1e7, "", "en-US", "10000000"},
        {1.0f / 3.0f, "", "id-ID", "0,3333333"},
        {1.0 / 3.0, "", "id-ID", "0,333333333333333"},
        {0.1, "F20", "en-US", "0.10000000000000000000"},
        {-0.00001f, "", "en-US", "-1E-05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format::Number(c.value, c.pattern, Culture::Get(c.culture)), c.expected)
            << "pattern \"" << c.pattern << "\"";
    }
    // The same two roundings have to happen inside a composite item: 12.3499994 becomes 12.35,
    // then 12.4, and one space pads it to five characters.
    EXPECT_EQ(Format::Composite("{0,5:0.0}", En(), below1235), " 12.4");
    EXPECT_EQ(Format::Composite("{0:0}", En(), below25), "3");
    EXPECT_EQ(Format::Composite("{0}", En(), 1e7f), "1E+07");
    EXPECT_EQ(Format::Composite("{0}", En(), 0.1 + 0.2), "0.3");
}

TEST(FormatTest, GeneralFormAndSpecialValues) {
    EXPECT_EQ(Format::Number(0.1f, "", En()), "0.1");
    EXPECT_EQ(Format::Number(0.1, "", En()), "0.1");
    EXPECT_EQ(Format::Number(-3.25, "G", En()), "-3.25");
    // 1E+15 needs 16 integer digits and goes to exponent form, while the 15 digits of the next
    // value still fit. At the small end the switch lies between 0.0001 and 0.00001.
    EXPECT_EQ(Format::Number(1e15, "", En()), "1E+15");
    EXPECT_EQ(Format::Number(123456789012345.0, "", En()), "123456789012345");
    EXPECT_EQ(Format::Number(0.00001, "", En()), "1E-05");
    EXPECT_EQ(Format::Number(0.0001, "", En()), "0.0001");
    EXPECT_EQ(Format::Number(2.5e-7, "", Id()), "2,5E-07");
    EXPECT_EQ(Format::Number(3.14159, "G3", En()), "3.14");
    // The smallest long long has no positive counterpart in its own type, so taking its digits by
    // plain negation would overflow.
    EXPECT_EQ(Format::Number(std::numeric_limits<long long>::min(), "", En()), "-9223372036854775808");
    EXPECT_EQ(Format::Number(std::numeric_limits<unsigned long long>::max(), "N0", En()),
              "18,446,744,073,709,551,615");
    EXPECT_EQ(Format::Number(std::numeric_limits<double>::quiet_NaN(), "N0", En()), "NaN");
    EXPECT_EQ(Format::Number(std::numeric_limits<float>::infinity(), "0.0", En()), "Infinity");
    EXPECT_EQ(Format::Number(-std::numeric_limits<double>::infinity(), "", En()), "-Infinity");
    EXPECT_EQ(Format::Number(-0.0, "", En()), "0");
    // 1e300 has 301 integer digits, and a separator after every three from the right makes (301 -
    // 1) / 3 = 100 more characters. Only the length is checked.
    EXPECT_EQ(Format::Number(1e300, "N0", En()).size(), 301u + 100u);
}

TEST(FormatTest, UnsupportedSpecifiersFallBackToTheGeneralForm) {
    // D takes integers only, so a fractional value ignores it. In the lines below, the whole
    // specifier is dropped as well, and no part of it leaks into the result: "0%" gives 0.5 with
    // neither scaling nor a percent sign.
    EXPECT_EQ(Format::Number(1.5, "D2", En()), "1.5");
    EXPECT_EQ(Format::Number(12, "X", En()), "12");
    EXPECT_EQ(Format::Number(0.5, "0%", En()), "0.5");
    EXPECT_EQ(Format::Number(0.5, "0;(0)", En()), "0.5");
    EXPECT_EQ(Format::Number(1234.5, "0.0E+0", En()), "1234.5");
    EXPECT_EQ(Format::Number(7, "'unclosed", En()), "7");
}

TEST(FormatTest, BooleansAndTextsIgnoreTheSpecifier) {
    EXPECT_EQ(Format::Number(true, "", En()), "True");
    EXPECT_EQ(Format::Number(false, "N0", En()), "False");
    EXPECT_EQ(Format::Number("Rp", "N0", En()), "Rp");
}

TEST(FormatTest, CompositeFillsItemsWithAlignmentAndSpecifiers) {
    EXPECT_EQ(Format::Composite("{0:N0}", Id(), 20000), "20.000");
    // The alignment is a minimum width. 1.500 already fills five places, 150 gets two spaces, and
    // 1.500.000 is longer and is not cut.
    EXPECT_EQ(Format::Composite("{0,5:N0}", Id(), 1500), "1.500");
    EXPECT_EQ(Format::Composite("{0,5:N0}", Id(), 150), "  150");
    EXPECT_EQ(Format::Composite("{0,5:N0}", Id(), 1500000), "1.500.000");
    EXPECT_EQ(Format::Composite("{0,5:0.0} km/h", En(), 42.25f), " 42.3 km/h");
    EXPECT_EQ(Format::Composite("{0,5:0.0} km/h", Id(), 7.0), "  7,0 km/h");
    EXPECT_EQ(Format::Composite("{0,3:0}", En(), 7.4f), "  7");
    EXPECT_EQ(Format::Composite("{0,6:0}", En(), 1005), "  1005");
    // A negative alignment puts the padding on the right. Spaces around the alignment are
    // accepted, unlike a space before the index, which makes the pattern malformed.
    EXPECT_EQ(Format::Composite("[{0,-5}]", En(), "ab"), "[ab   ]");
    EXPECT_EQ(Format::Composite("[{0, -5 :N0}]", En(), 12), "[12   ]");
    EXPECT_EQ(Format::Composite("{1} then {0}", En(), "a", "b"), "b then a");
    EXPECT_EQ(Format::Composite("{0}{0}", En(), 3), "33");
    EXPECT_EQ(Format::Composite("engine on: {0}", En(), true), "engine on: True");
    EXPECT_EQ(Format::Composite("{{0}} is {0}", En(), 5), "{0} is 5");
    // Doubled braces inside the specifier are unescaped first, which leaves '{'0'}' as the number
    // pattern. Its quotes then make both braces literal around the digit.
    EXPECT_EQ(Format::Composite("{0:'{{'0'}}'}", En(), 5), "{5}");
    EXPECT_EQ(Format::Composite("no items", En()), "no items");
    // Padding counts characters, not bytes.
    EXPECT_EQ(Format::Composite("{0,4}", En(), "\xC3\xA9t\xC3\xA9"), " \xC3\xA9t\xC3\xA9");
}

TEST(FormatTest, MalformedPatternsComeBackUnchanged) {
    // Only one argument is passed, so "{1}" is out of range. The last two rows are well formed but
    // have a width or an index that is too large, and they are refused in the same way. One bad
    // item returns the entire pattern, not a partly filled one.
    const std::vector<std::string> patterns = {
        "{0", "{", "}", "a } b", "{1}", "{x}", "{ 0}", "{0,}", "{0,x}", "{0:N0", "{0:{N0}", "{-1}",
        "{0,1000000}", "{99999999999}",
    };
    for (const auto& p : patterns) {
        EXPECT_EQ(Format::Composite(p, En(), 42), p) << p;
    }
}

TEST(FormatTest, CompositeListTakesArgumentsGatheredAtRunTime) {
    const std::vector<std::string> texts = {"Jakarta", "Bandung"};
    EXPECT_EQ(Format::CompositeList("{0} - {1}", En(), std::span<const std::string>(texts)), "Jakarta - Bandung");
    const std::vector<FormatArg> args = {FormatArg(3), FormatArg(2.5), FormatArg("x")};
    EXPECT_EQ(Format::CompositeList("{0:N0}|{1:0.0}|{2}", Id(), std::span<const FormatArg>(args)), "3|2,5|x");
    // Two texts make 2 an index out of range, so the list form falls back to the raw pattern too.
    EXPECT_EQ(Format::CompositeList("{2}", En(), std::span<const std::string>(texts)), "{2}");
}

}  // namespace
}  // namespace engine
