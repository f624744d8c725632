#include "engine/packages/ProfanityFilter.hpp"

#include <algorithm>
#include <optional>
#include <regex>
#include <set>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

namespace engine {
namespace {

struct Lists {
    std::set<std::string> words;
    std::vector<std::string> topLevelDomains;
    std::optional<std::regex> domainPattern;
};

std::optional<Lists>& Loaded() {
    static std::optional<Lists> lists;
    return lists;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return out;
}

bool IsWordByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'' || c >= 0x80;
}

bool IsPunctuation(char c) { return std::string_view("!?.,;:-_*#~").find(c) != std::string_view::npos; }

void BuildDomainPattern(Lists& lists) {
    if (lists.topLevelDomains.empty()) return;
    std::string alternatives;
    for (const auto& tld : lists.topLevelDomains) {
        if (!alternatives.empty()) alternatives += '|';
        alternatives += tld;  // entries hold only word characters, none of them special in a pattern
    }
    lists.domainPattern.emplace("(?:https?://)?(?:www\\.)?(?:[a-z0-9-]+\\.)+(?:" + alternatives + ")(?![a-z0-9-])",
                                std::regex::ECMAScript | std::regex::icase);
}

std::string Trimmed(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return std::string(line);
}

bool IsPlainEntry(const std::string& entry) {
    return std::all_of(entry.begin(), entry.end(), [](unsigned char c) { return IsWordByte(c); });
}

Lists ParseLists(const std::string& text) {
    Lists lists;
    enum class Section { None, Words, Domains } section = Section::None;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trimmed(std::string_view(text).substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        if (line == "[words]") section = Section::Words;
        else if (line == "[domains]") section = Section::Domains;
        else if (!IsPlainEntry(line)) Log::Warning("ProfanityFilter: skipped entry " + line);
        else if (section == Section::Words) lists.words.insert(Lower(line));
        else if (section == Section::Domains) lists.topLevelDomains.push_back(Lower(line));
    }
    return lists;
}

const Lists& Current() {
    auto& loaded = Loaded();
    if (!loaded) {
        if (auto text = Resources::LoadText("data/badwords")) {
            loaded = ParseLists(*text);
        } else {
            Log::Warning("ProfanityFilter: no word source data/badwords; only the shape checks run");
            loaded = Lists{};
        }
        BuildDomainPattern(*loaded);
    }
    return *loaded;
}

bool Wants(int mask, int check) { return (mask & ProfanityCheck::All) != 0 || (mask & check) != 0; }

void FindBadWords(std::string_view text, const Lists& lists, std::vector<ProfanityMatch>& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsWordByte(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsWordByte(static_cast<unsigned char>(text[end]))) ++end;
        const std::string_view word = text.substr(i, end - i);
        if (lists.words.count(Lower(word)) != 0) out.push_back({std::string(word), i, ProfanityCheck::BadWords});
        i = end;
    }
}

void FindDomains(std::string_view text, const Lists& lists, std::vector<ProfanityMatch>& out) {
    if (!lists.domainPattern) return;
    const std::string subject(text);
    for (auto it = std::sregex_iterator(subject.begin(), subject.end(), *lists.domainPattern);
         it != std::sregex_iterator(); ++it) {
        out.push_back({it->str(), static_cast<std::size_t>(it->position()), ProfanityCheck::Domains});
    }
}

// Appends every run of characters passing `in` that is longer than `limit`.
template <class Pred>
void FindRuns(std::string_view text, int limit, int check, Pred in, std::vector<ProfanityMatch>& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (!in(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && in(text[end])) ++end;
        if (end - i > static_cast<std::size_t>(limit)) out.push_back({std::string(text.substr(i, end - i)), i, check});
        i = end;
    }
}

std::string Replacement(const ProfanityMatch& match) {
    switch (match.check) {
        case ProfanityCheck::Capitalization: return Lower(match.text);
        case ProfanityCheck::Punctuation: return match.text.substr(0, ProfanityFilter::MaxPunctuation);
        default: {
            // One star per character: continuation bytes of UTF-8 do not count.
            const auto characters = std::count_if(match.text.begin(), match.text.end(),
                                                  [](unsigned char c) { return (c & 0xC0) != 0x80; });
            return std::string(static_cast<std::size_t>(characters), '*');
        }
    }
}

}  // namespace

std::vector<ProfanityMatch> ProfanityFilter::Matches(std::string_view text, int mask) {
    const Lists& lists = Current();
    std::vector<ProfanityMatch> out;
    if (Wants(mask, ProfanityCheck::BadWords)) FindBadWords(text, lists, out);
    if (Wants(mask, ProfanityCheck::Domains)) FindDomains(text, lists, out);
    if (Wants(mask, ProfanityCheck::Capitalization)) {
        FindRuns(text, MaxCapitalLetters, ProfanityCheck::Capitalization,
                 [](char c) { return c >= 'A' && c <= 'Z'; }, out);
    }
    if (Wants(mask, ProfanityCheck::Punctuation)) {
        FindRuns(text, MaxPunctuation, ProfanityCheck::Punctuation, IsPunctuation, out);
    }
    // Stable: a stretch found by several checks keeps the checks' order.
    std::stable_sort(out.begin(), out.end(),
                     [](const ProfanityMatch& a, const ProfanityMatch& b) { return a.position < b.position; });
    return out;
}

std::vector<std::string> ProfanityFilter::GetAll(std::string_view text, int mask) {
    std::vector<std::string> out;
    for (auto& match : Matches(text, mask)) out.push_back(std::move(match.text));
    return out;
}

std::string ProfanityFilter::Mark(std::string_view text, int mask, bool replace, std::string_view prefix,
                                  std::string_view postfix) {
    std::vector<ProfanityMatch> matches = Matches(text, mask);
    std::stable_sort(matches.begin(), matches.end(), [](const ProfanityMatch& a, const ProfanityMatch& b) {
        return a.position != b.position ? a.position < b.position : a.text.size() > b.text.size();
    });
    std::string out;
    std::size_t copied = 0;
    for (const auto& match : matches) {
        if (match.position < copied) continue;  // overlaps a stretch already marked
        out.append(text.substr(copied, match.position - copied));
        out.append(prefix);
        out.append(replace ? Replacement(match) : match.text);
        out.append(postfix);
        copied = match.position + match.text.size();
    }
    out.append(text.substr(copied));
    return out;
}

void ProfanityFilter::SetLists(std::vector<std::string> words, std::vector<std::string> topLevelDomains) {
    Lists lists;
    for (const auto& w : words) lists.words.insert(Lower(w));
    for (const auto& d : topLevelDomains) {
        if (IsPlainEntry(d)) lists.topLevelDomains.push_back(Lower(d));
    }
    BuildDomainPattern(lists);
    Loaded() = std::move(lists);
}

void ProfanityFilter::Reset() { Loaded().reset(); }

}  // namespace engine
