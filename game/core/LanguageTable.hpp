// Parser of the language resources: "key=text" lines into a table from key to shown text.
#pragma once

#include <map>
#include <string>
#include <unordered_map>

/// Reads a language resource into a table of key to text.
///
/// The resource is split into lines at every "\r\n" and every "\n". Lines without "=" and lines
/// starting with "#" are skipped. The key is everything before the first "=" and the text
/// everything after it, both taken as written (no trimming). In a text, the two characters
/// backslash and n become a line break. A key met a second time is reported with the error
/// "Double key of:" followed by the key, and the first text stays.
class LanguageTable {
public:
    using Table = std::map<std::string, std::string>;

    /// Adds the resource's entries to `table`; entries already in `table` count as earlier lines.
    static void Parse(const std::string& text, Table& table);
    static void Parse(const std::string& text, std::unordered_map<std::string, std::string>& table);

    /// The text of one value with every backslash-n pair replaced by a line break.
    static std::string Unescape(const std::string& value);

private:
    template <class Map>
    static void ParseInto(const std::string& text, Map& table);
};
