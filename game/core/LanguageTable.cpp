// Parser of the language resources: "key=text" lines into a table from key to shown text.
#include "game/core/LanguageTable.hpp"

#include <string_view>
#include <vector>

#include "engine/core/Log.hpp"

namespace {

// Splits at "\n"; a "\r" directly before the break belongs to the break. A lone "\r" stays text.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    // The views point into the caller's text, so that text has to outlive them.
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    while (true) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) {
            // What follows the last break is a line too, even when empty: "a=1\n" gives "a=1" and
            // "".
            lines.push_back(text.substr(begin));
            return lines;
        }
        std::size_t length = end - begin;
        // The length test keeps end - 1 from wrapping below zero when the text opens with a break.
        if (length > 0 && text[end - 1] == '\r') {
            --length;
        }
        lines.push_back(text.substr(begin, length));
        begin = end + 1;
    }
}

}  // namespace

std::string LanguageTable::Unescape(const std::string& value)
{
    std::string result;
    result.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the end fails the bounds test and is copied as it is.
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            result += '\n';
            ++i;
        } else {
            result += value[i];
        }
    }
    return result;
}

template <class Map>
void LanguageTable::ParseInto(const std::string& text, Map& table)
{
    for (std::string_view line : SplitLines(text)) {
        const std::size_t equals = line.find('=');
        // The npos test has to come first: an empty line has no "=", so front() is never called on
        // an empty view.
        if (equals == std::string_view::npos || line.front() == '#') {
            continue;
        }
        // With "a=b=c" the key is "a" and the text "b=c"; "=x" gives an empty key, which is stored
        // like another.
        std::string key(line.substr(0, equals));
        std::string value = Unescape(std::string(line.substr(equals + 1)));
        if (table.count(key) != 0) {
            engine::Log::Error("Double key of:" + key);
            continue;
        }
        table.emplace(std::move(key), std::move(value));
    }
}

void LanguageTable::Parse(const std::string& text, Table& table)
{
    ParseInto(text, table);
}

void LanguageTable::Parse(const std::string& text, std::unordered_map<std::string, std::string>& table)
{
    ParseInto(text, table);
}
