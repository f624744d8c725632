// Local profanity filter: finds bad words, domains, shouting and punctuation runs in a text, and marks them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The checks, as bits of a mask; All (1) stands for every check.
struct ProfanityCheck {
    enum : int {
        All = 1,
        BadWords = 2,
        Domains = 4,
        Capitalization = 8,
        Punctuation = 16,
    };
};

/// One finding: the matched text as written and where it starts (bytes).
struct ProfanityMatch {
    std::string text;
    std::size_t position = 0;
    int check = ProfanityCheck::BadWords;  ///< the one check that found it
};

/// A static filter over one word source, the file "data/badwords" under the content root (loaded on
/// first use; see content/resources/data/badwords.txt for its sections). Rules:
/// - bad words: a whole word (letters, digits and apostrophes; any non-ASCII byte counts as a
///   letter) equal to a listed word, ignoring ASCII case;
/// - domains: an optional "http://", "https://" or "www." and dot-separated labels ending in a
///   listed top-level domain;
/// - capitalisation: a run of more than MaxCapitalLetters upper-case letters;
/// - punctuation: a run of more than MaxPunctuation of the characters ! ? . , ; : - _ * # ~.
/// Matches come in the order they start in the text; a stretch found by two checks is reported by both.
/// The time taken grows in step with the text's length; only its first MaxCheckedBytes bytes are
/// looked at (cut back to a whole character), and Mark copies the rest unchanged.
class ProfanityFilter {
public:
    static constexpr int MaxCapitalLetters = 5;
    static constexpr int MaxPunctuation = 3;
    static constexpr std::size_t MaxCheckedBytes = std::size_t{1} << 20;

    /// Every match of the checks in `mask`, each as written in the text.
    static std::vector<std::string> GetAll(std::string_view text, int mask = ProfanityCheck::All);
    static std::vector<ProfanityMatch> Matches(std::string_view text, int mask = ProfanityCheck::All);
    static bool Contains(std::string_view text, int mask = ProfanityCheck::All) { return !Matches(text, mask).empty(); }
    /// The text with every match wrapped in prefix and postfix. With `replace`, the match inside the
    /// tags is the filter's replacement: bad words and domains become one '*' per character, a
    /// capitalised run becomes lower case, a punctuation run is cut to MaxPunctuation characters.
    /// Where matches overlap, the one starting first (the longer on a tie) is marked.
    static std::string Mark(std::string_view text, int mask, bool replace, std::string_view prefix,
                            std::string_view postfix);

    /// Replaces the word source (lower-case words, top-level domains without the dot).
    static void SetLists(std::vector<std::string> words, std::vector<std::string> topLevelDomains);
    /// Forgets the lists; the next use loads the file again.
    static void Reset();
};

}  // namespace engine
