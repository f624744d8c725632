/*
 * Checks how LanguageTable::Parse turns lines of key=text into a table and which errors it logs.
 * Each case is one ParseCase: the test parses its text into an empty table while an ErrorLog
 * collects messages, then compares both. A last test parses into a table that already has an
 * entry.
 */
#include "game/core/LanguageTable.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.hpp"

namespace {

// Records the error lines of one test and keeps the output quiet.
class ErrorLog {
public:
    // SetSink hands back the sink it replaces. The new one captures this, so the object must stay
    // in place while installed.
    ErrorLog()
    {
        previous_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
            if (level == engine::LogLevel::Error) {
                lines.emplace_back(message);
            }
        });
    }
    // Without this the logger would keep calling into a destroyed object.
    ~ErrorLog() { engine::Log::SetSink(previous_); }
    std::vector<std::string> lines;

private:
    engine::Log::Sink previous_;
};

struct ParseCase {
    const char* label;
    std::string text;
    LanguageTable::Table expected;
    std::vector<std::string> errors;
};

class LanguageParse : public testing::TestWithParam<ParseCase> {};

TEST_P(LanguageParse, BuildsTheTable)
{
    const ParseCase& c = GetParam();
    ErrorLog log;
    LanguageTable::Table table;
    LanguageTable::Parse(c.text, table);
    EXPECT_EQ(table, c.expected);
    EXPECT_EQ(log.lines, c.errors);
}

// Lines split at the first "=", so "a=b=c" gives key a with text b=c, and either side may be
// empty. Three lines with one key log two errors, one for each line after the first. The label
// becomes the test name, so it must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageParse,
    testing::Values(
        ParseCase{"FurtherEqualsBelongToTheText", "a=b=c", {{"a", "b=c"}}, {}},
        ParseCase{"CommentSkippedEvenWithEquals", "#a=b\nc=d", {{"c", "d"}}, {}},
        ParseCase{"BlanksAreKept", " a=b \n", {{" a", "b "}}, {}},
        ParseCase{"LinesWithoutEqualsSkipped", "title\n\n=empty key\nk=", {{"", "empty key"}, {"k", ""}}, {}},
        ParseCase{"BackslashNBecomesLineBreak", "k=one\\ntwo\\n", {{"k", "one\ntwo\n"}}, {}},
        ParseCase{"OtherBackslashesStay", "k=a\\tb\\\\", {{"k", "a\\tb\\\\"}}, {}},
        ParseCase{"CrLfIsOneBreak", "a=1\r\nb=2\r\n\r\nc=3", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, {}},
        ParseCase{"LoneCrStaysInTheText", "a=1\rb=2", {{"a", "1\rb=2"}}, {}},
        ParseCase{"DoubleKeyKeepsTheFirst", "k=first\nk=second\nk=third", {{"k", "first"}},
                  {"Double key of:k", "Double key of:k"}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.label); });

TEST(LanguageTable, EntriesAlreadyInTheTableCountAsEarlierLines)
{
    ErrorLog log;
    std::unordered_map<std::string, std::string> table{{"Yes", "Ya"}};
    // Parse adds to the table without clearing it.
    LanguageTable::Parse("Yes=Yes\nNo=No", table);
    EXPECT_EQ(table.at("Yes"), "Ya");
    EXPECT_EQ(table.at("No"), "No");
    EXPECT_EQ(log.lines, std::vector<std::string>{"Double key of:Yes"});
}

}  // namespace
