// The profanity filter on any text with the shipped word source: the same text gives the same answer,
// every match is the stretch of text it names and fits its check, and marking without a replacement or
// tags gives the text back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/packages/ProfanityFilter.hpp"

namespace {

using busgame::fuzz::Check;
using busgame::fuzz::Printable;
using engine::ProfanityCheck;
using engine::ProfanityFilter;
using engine::ProfanityMatch;

// Bytes from 0x80 up count as word bytes, so each byte of a multi-byte UTF-8 letter belongs to its
// word. The parameter is unsigned because a signed char would make those bytes negative and fail
// that test.
bool IsWordByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'' || c >= 0x80;
}

bool AllOf(const std::string& text, bool (*in)(char)) {
    for (char c : text)
        if (!in(c)) return false;
    // An empty text passes, which is why the callers below also test the length.
    return true;
}

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsPunctuation(char c) { return std::string_view("!?.,;:-_*#~").find(c) != std::string_view::npos; }

void CheckMatch(std::string_view text, const ProfanityMatch& m, int mask, const std::string& what) {
    // The position is tested first because substr throws when it lies beyond the end. A match that
    // runs past the end is cut short by substr and so compares unequal.
    Check(m.position <= text.size() && text.substr(m.position, m.text.size()) == m.text,
          "a match is the stretch of text at its position", what);
    // A mask sharing a bit with All admits a match of any check; otherwise the match's own bit
    // must be in the mask.
    Check((mask & ProfanityCheck::All) != 0 || (mask & m.check) != 0, "a match comes from a check asked for", what);
    switch (m.check) {
        case ProfanityCheck::BadWords:
            // Either end of the text counts as a word boundary, and testing for it first keeps the
            // neighbour index inside the text. In "a bad b", a match at 2 of length 3 looks at the
            // spaces at 1 and 5.
            Check(!m.text.empty() && (m.position == 0 || !IsWordByte(text[m.position - 1])) &&
                      (m.position + m.text.size() == text.size() ||
                       !IsWordByte(text[m.position + m.text.size()])),
                  "a bad word is a whole word", what);
            break;
        case ProfanityCheck::Capitalization:
            // The comparison is strict: a run of exactly the allowed length must not be reported.
            Check(m.text.size() > ProfanityFilter::MaxCapitalLetters && AllOf(m.text, IsCapital),
                  "a shouted run is more capitals than allowed", what);
            break;
        case ProfanityCheck::Punctuation:
            Check(m.text.size() > ProfanityFilter::MaxPunctuation && AllOf(m.text, IsPunctuation),
                  "a punctuation run is more marks than allowed", what);
            break;
        case ProfanityCheck::Domains:
            Check(!m.text.empty() && m.text.find('.') != std::string::npos, "a web address has a dot", what);
            break;
        default:
            // The check must equal one of the four labels exactly; any other value fails here.
            Check(false, "a match names one check", what);
    }
}

}  // namespace

// libFuzzer calls this once before the first input, so the content root is set before any call to
// the filter.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::Resources::SetContentRoot(BUSGAME_CONTENT_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the checks: its low five bits give a mask from 0 to 31, so 0xE3 gives
    // 3. The remaining bytes are the text, which is empty for a one-byte input and may hold zero
    // bytes.
    const int mask = data[0] & 0x1f;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string what = "mask " + std::to_string(mask) + " text \"" + Printable(text) + "\"";

    const std::vector<ProfanityMatch> matches = ProfanityFilter::Matches(text, mask);
    const std::vector<ProfanityMatch> again = ProfanityFilter::Matches(text, mask);
    // Sizes are compared before the loop because it reads both lists with the same index.
    Check(matches.size() == again.size(), "the same text gives the same answer", what);
    for (std::size_t i = 0; i < matches.size(); ++i) {
        Check(matches[i].text == again[i].text && matches[i].position == again[i].position &&
                  matches[i].check == again[i].check,
              "the same text gives the same answer", what);
        // Equal positions are allowed, so two matches may start at the same byte.
        Check(i == 0 || matches[i - 1].position <= matches[i].position, "matches come in text order", what);
        CheckMatch(text, matches[i], mask, what);
    }
    Check(ProfanityFilter::Contains(text, mask) == !matches.empty(), "Contains agrees with the matches", what);
    const std::vector<std::string> all = ProfanityFilter::GetAll(text, mask);
    Check(all.size() == matches.size(), "GetAll lists the matches", what);
    for (std::size_t i = 0; i < all.size(); ++i) Check(all[i] == matches[i].text, "GetAll lists the matches", what);

    Check(ProfanityFilter::Mark(text, mask, false, "", "") == text, "marking with empty tags keeps the text", what);
    const std::string marked = ProfanityFilter::Mark(text, mask, true, "<b>", "</b>");
    // With nothing matched, the text must come back byte for byte even though replacement and tags
    // are both asked for.
    if (matches.empty()) Check(marked == text, "a clean text is not marked", what);
    else Check(marked.find("<b>") != std::string::npos, "a text with a match is marked", what);
    return 0;
}
