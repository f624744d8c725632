// The language table parser on any text: each entry is the first "key=text" line of its key, unescaped,
// for both table kinds, and the texts of keys already in the table stay.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "FuzzCheck.hpp"
#include "engine/core/Log.hpp"
#include "game/core/LanguageTable.hpp"

namespace {

using busgame::fuzz::Check;
using busgame::fuzz::Printable;

// The rules of the format, stated again independently: lines end at "\n" or "\r\n".
std::map<std::string, std::string> Expected(std::string_view text, std::map<std::string, std::string> table) {
    std::size_t begin = 0;
    for (;;) {
        std::size_t end = text.find('\n', begin);
        std::string_view line = text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos && line[0] != '#') {
            std::string value;
            for (std::size_t i = equals + 1; i < line.size(); ++i) {
                if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
                    value += '\n';
                    ++i;
                } else {
                    value += line[i];
                }
            }
            table.emplace(std::string(line.substr(0, equals)), value);  // a repeated key keeps the first
        }
        if (end == std::string_view::npos) return table;
        begin = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // An entry already present counts as an earlier line.
    const std::map<std::string, std::string> before{{"TITLE", "kept"}, {"", "empty key"}};

    LanguageTable::Table ordered = before;
    LanguageTable::Parse(text, ordered);
    const auto expected = Expected(text, before);
    Check(ordered == expected, "the table holds the first text of every key", Printable(text));

    std::unordered_map<std::string, std::string> hashed(before.begin(), before.end());
    LanguageTable::Parse(text, hashed);
    Check(hashed.size() == expected.size(), "both table kinds hold the same keys", Printable(text));
    for (const auto& [key, value] : expected) {
        auto found = hashed.find(key);
        Check(found != hashed.end() && found->second == value, "a lookup gives the text of its key",
              Printable(key));
    }
    return 0;
}
