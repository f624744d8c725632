// Checks texts the player types with the profanity filter and reports the first offending word in a popup.
#pragma once

#include <string>

/// Static operations only.
class BadWordChecker {
public:
    /// True, after raising an error popup naming the first match, when the text fails the
    /// bad-word, domain, capitalisation or punctuation check; false (no popup) otherwise.
    static bool CheckBad(const std::string& input);
    /// The same with the bad-word check only.
    static bool CheckBadUsername(const std::string& input);
    /// The input with every match of all checks replaced by the filter and wrapped in
    /// "<b><color=red>" and "</color></b>".
    static std::string FilterBad(const std::string& input);

private:
    static bool Check(const std::string& input, int mask);
};
