#include "engine/packages/ProfanityFilter.hpp"

#include <algorithm>
#include <optional>
#include <set>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

namespace engine {
namespace {

struct Lists {
    std::set<std::string> words;
    /// Lower case, in list order: where two entries end a web address at the same place, the first wins.
    std::vector<std::string> topLevelDomains;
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

bool IsLabelByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

std::size_t LabelEnd(std::string_view text, std::size_t i) {
    while (i < text.size() && IsLabelByte(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

bool StartsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view lowerPrefix) {
    if (text.size() - at < lowerPrefix.size()) return false;
    for (std::size_t k = 0; k < lowerPrefix.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[at + k]);
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != static_cast<unsigned char>(lowerPrefix[k])) return false;
    }
    return true;
}

/// Where a listed top-level domain starting at `at` ends, when it is not followed by a label
/// character; npos otherwise. Entries are tried in list order.
std::size_t TopLevelDomainEnd(std::string_view text, std::size_t at, const Lists& lists) {
    for (const auto& tld : lists.topLevelDomains) {
        if (!StartsWithIgnoringCase(text, at, tld)) continue;
        const std::size_t end = at + tld.size();
        if (end == text.size() || !IsLabelByte(static_cast<unsigned char>(text[end]))) return end;
    }
    return std::string_view::npos;
}

/// A chain of labels, each ending in a dot, from `start`: `end` is where the address ends after
/// the longest chain that a listed top-level domain closes (npos when none does); the run of label
/// characters after the last dot is [lastStart, lastEnd).
struct Chain {
    std::size_t end = std::string_view::npos;
    std::size_t lastStart = 0;
    std::size_t lastEnd = 0;
};

Chain ScanChain(std::string_view text, std::size_t start, const Lists& lists) {
    Chain chain;
    std::size_t label = start;
    for (;;) {
        const std::size_t labelEnd = LabelEnd(text, label);
        chain.lastStart = label;
        chain.lastEnd = labelEnd;
        if (labelEnd == label || labelEnd == text.size() || text[labelEnd] != '.') return chain;
        label = labelEnd + 1;
        // The longest chain wins: a later closing replaces an earlier one.
        if (const std::size_t end = TopLevelDomainEnd(text, label, lists); end != std::string_view::npos) {
            chain.end = end;
        }
    }
}

/// The length of an "http" or "https" that ends the chain's last run right before "://"; 0 when none.
std::size_t SchemeLength(std::string_view text, const Chain& chain) {
    if (!StartsWithIgnoringCase(text, chain.lastEnd, "://")) return 0;
    const std::size_t run = chain.lastEnd - chain.lastStart;
    if (run >= 5 && StartsWithIgnoringCase(text, chain.lastEnd - 5, "https")) return 5;
    if (run >= 4 && StartsWithIgnoringCase(text, chain.lastEnd - 4, "http")) return 4;
    return 0;
}

// Web addresses: an optional "http://" or "https://", then dot-separated labels closed by a listed
// top-level domain (a leading "www." is one of the labels). One pass from left to right, so the
// time grows with the text times the number of listed domains: a chain that no domain closes
// cannot be closed from a later start inside it either, and only a scheme ending its last run can
// start a new address there.
void FindDomains(std::string_view text, const Lists& lists, std::vector<ProfanityMatch>& out) {
    if (lists.topLevelDomains.empty()) return;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsLabelByte(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t start = i;
        Chain chain = ScanChain(text, start, lists);
        while (chain.end == std::string_view::npos) {
            const std::size_t scheme = SchemeLength(text, chain);
            if (scheme == 0) break;
            start = chain.lastEnd - scheme;
            chain = ScanChain(text, chain.lastEnd + 3, lists);
        }
        if (chain.end == std::string_view::npos) {
            i = std::max(chain.lastEnd, i + 1);
            continue;
        }
        out.push_back({std::string(text.substr(start, chain.end - start)), start, ProfanityCheck::Domains});
        i = chain.end;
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

/// The text up to MaxCheckedBytes, cut back to the start of a character.
std::string_view CheckedPart(std::string_view text) {
    if (text.size() <= ProfanityFilter::MaxCheckedBytes) return text;
    std::size_t end = ProfanityFilter::MaxCheckedBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

std::vector<ProfanityMatch> ProfanityFilter::Matches(std::string_view text, int mask) {
    const Lists& lists = Current();
    text = CheckedPart(text);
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
    Loaded() = std::move(lists);
}

void ProfanityFilter::Reset() { Loaded().reset(); }

}  // namespace engine
