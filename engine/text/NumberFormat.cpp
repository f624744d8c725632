/*
 * Turns numbers into text in two stages: first into DecimalDigits, then into the layout a
 * specifier asks for. The digits stand for a fraction after "0." times ten to the exponent, with
 * trailing zeros cut, so 1500 is "15" with exponent 4 and zero has no digits. Floating values are
 * rounded once when their digits are read and, where the layout limits the digits, again there.
 * Apply sends an empty specifier to General, a letter with up to two digits to Standard and the
 * rest to Custom. The sign is added last, once rounding has settled whether the value is zero.
 */
#include "engine/text/NumberFormat.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

void TrimTrailingZeros(std::string& digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

/// Reads the output of std::to_chars in scientific form ("1.5e+06", "0e+00").
DecimalDigits FromScientific(std::string_view text, bool negative) {
    DecimalDigits d;
    d.negative = negative;
    // The text must contain an 'e', so the value it came from has to be finite.
    std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') d.digits.push_back(text[i]);
    }
    int exp = std::atoi(std::string(text.substr(e + 1)).c_str());
    std::size_t lead = d.digits.find_first_not_of('0');
    // Zero has no digits and exponent 0. It may keep the negative flag of -0.0, which Signed and
    // General ignore for a zero.
    if (lead == std::string::npos) return DecimalDigits{negative, "", 0, false};
    d.digits.erase(0, lead);
    // Scientific form has one digit before the point and this form has none, hence the +1:
    // "1.5e+06" becomes "15" with exponent 7.
    d.exponent = exp + 1 - static_cast<int>(lead);
    TrimTrailingZeros(d.digits);
    return d;
}

template <class F>
DecimalDigits FromFloating(F value, int significant) {
    char buffer[64];
    // The magnitude only: to_chars would write the sign of -0.0 too.
    bool negative = std::signbit(value);
    // The precision of scientific form counts only digits after the point, so one less than the
    // significant count is asked for. The limit of 40 digits keeps the longest output, with its
    // point and exponent, inside the buffer.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                                std::clamp(significant, 1, 40) - 1);
    DecimalDigits d = FromScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), negative);
    // General later uses this count as the size at which it switches to scientific form.
    d.precision = significant;
    return d;
}

// Tells whether the shortened digits still parse to the same magnitude. If they exceed the type's
// range, as the largest double does when rounded to 15 digits, from_chars leaves `back` at 0 and
// the comparison fails, which makes DigitsFor take more digits.
template <class F>
bool ReadsBack(const DecimalDigits& d, F value) {
    std::string text = "0." + (d.IsZero() ? std::string("0") : d.digits) + "e" + std::to_string(d.exponent);
    F back{};
    std::from_chars(text.data(), text.data() + text.size(), back);
    return back == std::fabs(value);
}

/// The digits before the decimal point, without leading zeros ("" for values below 1).
std::string IntegerPart(const DecimalDigits& d) {
    if (d.exponent <= 0) return "";
    // Digits "12345" with exponent 4 are cut to "1234"; "15" with exponent 7 is filled up to
    // "1500000". The cut does not round, so a caller that drops the fraction must round first.
    std::string out = d.digits.substr(0, static_cast<std::size_t>(d.exponent));
    out.append(static_cast<std::size_t>(d.exponent) - out.size(), '0');
    return out;
}

/// Exactly `count` digits after the decimal point.
std::string FractionPart(const DecimalDigits& d, int count) {
    std::string out;
    for (int k = 0; k < count; ++k) {
        // Index of the wanted digit; outside the stored digits it stands for a zero. For 0.004,
        // digits "4" with exponent -2, the indices -2, -1 and 0 give "004".
        int p = d.exponent + k;
        bool inside = p >= 0 && p < static_cast<int>(d.digits.size());
        out.push_back(inside ? d.digits[static_cast<std::size_t>(p)] : '0');
    }
    return out;
}

std::string Group(const std::string& integer, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        out.push_back(integer[i]);
        // Digits still to come. A separator follows where this is a multiple of three, so
        // "1234567" gets one after the 1 and one after the 4.
        std::size_t left = integer.size() - 1 - i;
        if (left > 0 && left % 3 == 0) out += separator;
    }
    return out;
}

// The zero test sees the digits as they are now, so d must already be rounded: -0.004 under "N2"
// has lost its digits by then and gives "0.00".
std::string Signed(const DecimalDigits& d, std::string body, const Culture& culture) {
    return d.negative && !d.IsZero() ? culture.negativeSign + body : body;
}

/// "N2" -> ('N', 2); "N" -> ('N', -1); std::nullopt when the text is not a letter and up to two digits.
std::optional<std::pair<char, int>> ParseStandard(std::string_view pattern) {
    // Three characters at most keep the precision at 99 or less. A longer text such as "N100" is
    // not refused for good: Apply goes on to read it as a custom pattern.
    if (pattern.empty() || pattern.size() > 3 || !std::isalpha(static_cast<unsigned char>(pattern[0]))) return std::nullopt;
    int precision = -1;
    if (pattern.size() > 1) {
        precision = 0;
        for (char c : pattern.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            precision = precision * 10 + (c - '0');
        }
    }
    return std::pair<char, int>{static_cast<char>(std::toupper(static_cast<unsigned char>(pattern[0]))), precision};
}

}  // namespace

DecimalDigits DecimalDigits::FromUnsigned(unsigned long long value) {
    DecimalDigits d;
    d.integral = true;
    if (value == 0) return d;
    d.digits = std::to_string(value);
    // Taken before the trim, because the exponent counts the trailing zeros too: 70 becomes "7"
    // with exponent 2.
    d.exponent = static_cast<int>(d.digits.size());
    TrimTrailingZeros(d.digits);
    return d;
}

DecimalDigits DecimalDigits::FromInteger(long long value) {
    // Through unsigned so that the most negative value has a magnitude too.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    DecimalDigits d = FromUnsigned(magnitude);
    d.negative = value < 0;
    return d;
}

DecimalDigits DecimalDigits::FromDouble(double value, int significant) { return FromFloating(value, significant); }
DecimalDigits DecimalDigits::FromFloat(float value, int significant) { return FromFloating(value, significant); }

namespace {

// Chooses how many significant digits to read: 7 for a float and 15 for a double, which hide
// binary noise, or 9 and 17, which are enough to restore the exact value.
template <class F>
DecimalDigits DigitsFor(F value, std::string_view specifier) {
    constexpr bool isFloat = sizeof(F) == sizeof(float);
    constexpr int usual = isFloat ? 7 : 15;
    constexpr int most = isFloat ? 9 : 17;
    const auto standard = ParseStandard(specifier);
    const char kind = standard ? standard->first : '\0';
    if (kind == 'R') {
        // The short form is kept only if it restores the value. For 0.1 + 0.2 the 15 digits give
        // 0.3, which is a different double, so 17 digits are read and "R" prints
        // 0.30000000000000004.
        DecimalDigits d = FromFloating(value, usual);
        return ReadsBack(d, value) ? d : FromFloating(value, most);
    }
    return FromFloating(value, kind == 'G' && standard->second > usual ? most : usual);
}

}  // namespace

DecimalDigits NumberFormat::Digits(double value, std::string_view specifier) { return DigitsFor(value, specifier); }
DecimalDigits NumberFormat::Digits(float value, std::string_view specifier) { return DigitsFor(value, specifier); }

// Keeps the first `count` digits and rounds halves up in magnitude, judging by the first dropped
// digit alone. A count of 0 is meaningful: digits "5" with exponent 0 (0.5) become "1" with
// exponent 1.
void DecimalDigits::RoundToSignificant(int count) {
    if (count >= static_cast<int>(digits.size())) return;
    // The cut lies at least one place above the first digit, so the value is below a tenth of the
    // last shown unit and becomes zero.
    if (count < 0) {
        digits.clear();
        return;
    }
    bool up = digits[static_cast<std::size_t>(count)] >= '5';
    digits.resize(static_cast<std::size_t>(count));
    if (up) {
        int i = count - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
            digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        // Each kept digit was a 9, or none was kept, so the carry adds a digit in front. 999.96 to
        // one decimal goes from "9999" to "10000", the exponent rises from 3 to 4, and the trim
        // leaves "1".
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++exponent;
        } else {
            ++digits[static_cast<std::size_t>(i)];
        }
    }
    TrimTrailingZeros(digits);
}

// The exponent is the number of whole digits, so adding the fraction digits gives the count to
// keep: 2.675 to two places has exponent 1, keeps 3 digits and becomes 2.68. For small values the
// sum can be zero or negative.
void DecimalDigits::RoundToFraction(int fraction) { RoundToSignificant(exponent + fraction); }

std::optional<std::string> NumberFormat::Apply(DecimalDigits number, std::string_view specifier,
                                               const Culture& culture) {
    if (specifier.empty()) return General(std::move(number), 0, culture);
    // A letter with up to two digits is never tried as a custom pattern: "x0" goes to Standard,
    // matches no case there and gives std::nullopt.
    if (auto standard = ParseStandard(specifier)) {
        return Standard(std::move(number), standard->first, standard->second, culture);
    }
    return Custom(std::move(number), specifier, culture);
}

std::optional<std::string> NumberFormat::Standard(DecimalDigits d, char kind, int precision,
                                                  const Culture& culture) {
    switch (kind) {
        case 'N':
        case 'F': {
            int p = precision < 0 ? culture.numberDecimalDigits : precision;
            d.RoundToFraction(p);
            std::string integer = IntegerPart(d);
            // Values below 1 have no whole digits, so a zero is put in front: 0.5 under "F1" gives
            // "0.5".
            if (integer.empty()) integer.assign(1, '0');
            std::string body = kind == 'N' ? Group(integer, culture.groupSeparator) : integer;
            if (p > 0) body += culture.decimalSeparator + FractionPart(d, p);
            return Signed(d, body, culture);
        }
        case 'D': {
            // Floating values are refused even when whole, so 5.0 under "D3" ends up in the
            // general form, "5".
            if (!d.integral) return std::nullopt;
            std::string integer = IntegerPart(d);
            if (integer.empty()) integer.assign(1, '0');
            // The padding does not count the sign: -42 under "D5" gives "-00042".
            if (precision > static_cast<int>(integer.size())) {
                integer.insert(0, static_cast<std::size_t>(precision) - integer.size(), '0');
            }
            return Signed(d, integer, culture);
        }
        case 'G':
        // A missing precision arrives as -1 and becomes 0, which General takes as no precision
        // given, so "G" and "G0" act alike.
        case 'R': return General(std::move(d), kind == 'G' ? std::max(precision, 0) : 0, culture);
        default: return std::nullopt;
    }
}

std::string NumberFormat::General(DecimalDigits d, int precision, const Culture& culture) {
    // The bound for integers is far above their digit count, so they print in full unless a
    // precision is given: 12345 under "G3" is rounded to "123" and printed as "1.23E+04".
    int threshold = d.integral ? 1 << 30 : d.precision;
    if (precision > 0) {
        d.RoundToSignificant(precision);
        threshold = precision;
    }
    if (d.IsZero()) return "0";
    int scientific = d.exponent - 1;
    std::string body;
    // 0.0001 has the scientific exponent -4 and stays plain, while 0.00001 has -5 and becomes
    // "1E-05". The zero check above guarantees the first digit read here.
    if (scientific >= threshold || scientific <= -5) {
        body.push_back(d.digits[0]);
        if (d.digits.size() > 1) body += culture.decimalSeparator + d.digits.substr(1);
        body += fmt::format("E{}{:02d}", scientific < 0 ? '-' : '+', std::abs(scientific));
    } else {
        std::string integer = IntegerPart(d);
        body = integer.empty() ? "0" : integer;
        // Digits left after the whole part, including the zeros right after the point: 0.0001 is
        // "1" with exponent -3, so four places are shown. Zero or less means a whole number.
        int fraction = static_cast<int>(d.digits.size()) - d.exponent;
        if (fraction > 0) body += culture.decimalSeparator + FractionPart(d, fraction);
    }
    return Signed(d, body, culture);
}


namespace {

struct PatternToken {
    enum Kind { Zero, Hash, Point, Comma, Literal } kind;
    std::string text;
};

bool IsPlaceholder(const PatternToken& t) { return t.kind == PatternToken::Zero || t.kind == PatternToken::Hash; }

/// Splits a custom pattern; std::nullopt for what is not supported here (sections, percent, exponents)
/// or malformed (an unclosed quote).
std::optional<std::vector<PatternToken>> Tokenize(std::string_view pattern) {
    std::vector<PatternToken> tokens;
    // Works byte by byte. A multi-byte UTF-8 character becomes several Literal tokens, which come
    // out next to each other in the same order.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        switch (c) {
            case '0': tokens.push_back({PatternToken::Zero, {}}); break;
            case '#': tokens.push_back({PatternToken::Hash, {}}); break;
            case '.': tokens.push_back({PatternToken::Point, {}}); break;
            case ',': tokens.push_back({PatternToken::Comma, {}}); break;
            case ';':
            case '%': return std::nullopt;
            case '\\':
                // The escaped character is consumed here, so it cannot act as a placeholder or a
                // quote. A backslash at the end adds nothing.
                if (i + 1 < pattern.size()) tokens.push_back({PatternToken::Literal, std::string(1, pattern[++i])});
                break;
            case '\'':
            case '"': {
                std::size_t close = pattern.find(c, i + 1);
                if (close == std::string_view::npos) return std::nullopt;
                tokens.push_back({PatternToken::Literal, std::string(pattern.substr(i + 1, close - i - 1))});
                i = close;
                break;
            }
            case 'E':
            case 'e': {
                // Only an 'e' followed by a zero, with an optional sign between them, is an
                // exponent and is refused; any other 'e' is plain text.
                std::size_t next = i + 1;
                if (next < pattern.size() && (pattern[next] == '+' || pattern[next] == '-')) ++next;
                if (next < pattern.size() && pattern[next] == '0') return std::nullopt;
                tokens.push_back({PatternToken::Literal, std::string(1, c)});
                break;
            }
            default: tokens.push_back({PatternToken::Literal, std::string(1, c)});
        }
    }
    return tokens;
}

/// What a custom pattern asks for, read from its tokens.
struct PatternShape {
    std::size_t point = 0;  // index of the first Point token, or tokens.size()
    int integerPlaceholders = 0;
    int minInteger = 0;
    bool grouping = false;
    int scaleCommas = 0;
    int maxFraction = 0;
    int minFraction = 0;
};

// Counts the placeholders on both sides of the first point; later points and commas after the
// point have no effect. "#,##0.0#" gives four integer placeholders, grouping, at least one whole
// digit and one or two decimals.
PatternShape Shape(const std::vector<PatternToken>& tokens) {
    PatternShape s;
    s.point = tokens.size();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == PatternToken::Point) {
            s.point = i;
            break;
        }
    }
    int lastPlaceholder = -1;
    int firstZero = -1;
    bool pendingComma = false;
    for (std::size_t i = 0; i < s.point; ++i) {
        const PatternToken& t = tokens[i];
        if (IsPlaceholder(t)) {
            // A comma between two integer placeholders switches grouping on.
            if (pendingComma) s.grouping = true;
            pendingComma = false;
            if (t.kind == PatternToken::Zero && firstZero < 0) firstZero = s.integerPlaceholders;
            ++s.integerPlaceholders;
            lastPlaceholder = static_cast<int>(i);
        } else if (t.kind == PatternToken::Comma && lastPlaceholder >= 0) {
            pendingComma = true;
        }
    }
    // A '#' to the right of the first '0' counts as required too: "0##" shows at least three
    // digits, so 5 gives "005".
    s.minInteger = firstZero < 0 ? 0 : s.integerPlaceholders - firstZero;
    // Commas right after the last integer placeholder scale the value down by 1000 each.
    for (std::size_t i = static_cast<std::size_t>(lastPlaceholder + 1); lastPlaceholder >= 0 && i < s.point; ++i) {
        if (tokens[i].kind != PatternToken::Comma) break;
        ++s.scaleCommas;
    }
    int k = 0;
    for (std::size_t i = s.point + 1; i < tokens.size(); ++i) {
        if (!IsPlaceholder(tokens[i])) continue;
        ++k;
        // The last '0' sets the minimum, so a '#' before it is shown as well: "0.#0" has two
        // required decimals.
        if (tokens[i].kind == PatternToken::Zero) s.minFraction = k;
    }
    s.maxFraction = k;
    return s;
}

/// The integer section of the pattern with its literals. Digits line up from the right; the first
/// placeholder also takes every extra leading digit.
void EmitInteger(const std::vector<PatternToken>& tokens, const PatternShape& s, const std::string& integer,
                 const Culture& culture, std::string& out) {
    const int length = static_cast<int>(integer.size());
    const int n = s.integerPlaceholders;
    int j = 0;
    for (std::size_t i = 0; i < s.point; ++i) {
        const PatternToken& t = tokens[i];
        if (t.kind == PatternToken::Literal) out += t.text;
        if (!IsPlaceholder(t)) continue;
        // Index of the digit that belongs to this placeholder, negative when the number is shorter
        // than the pattern. For 12345 under "00-00" the first placeholder has index 1 and writes
        // "12", the others write 3, 4 and 5, giving "123-45".
        const int position = length - n + j;
        for (int p = j == 0 ? 0 : position; p <= position; ++p) {
            if (p < 0) continue;
            out.push_back(integer[static_cast<std::size_t>(p)]);
            // Grouping counts the digits of the number and not the commas of the pattern, so
            // "#,##0" also gives "1,234,567".
            const int left = length - 1 - p;
            if (s.grouping && left > 0 && left % 3 == 0) out += culture.groupSeparator;
        }
        ++j;
    }
    // A pattern such as ".00" still shows the whole part in front of its point.
    if (n == 0 && s.point < tokens.size()) out += integer;
}

/// The point and the fraction section with its literals; the point only when a digit follows it.
void EmitFraction(const std::vector<PatternToken>& tokens, const PatternShape& s, const std::string& fraction,
                  const Culture& culture, std::string& out) {
    std::size_t k = 0;
    for (std::size_t i = s.point; i < tokens.size(); ++i) {
        const PatternToken& t = tokens[i];
        if (t.kind == PatternToken::Literal) out += t.text;
        if (i == s.point && !fraction.empty()) out += culture.decimalSeparator;
        if (i > s.point && IsPlaceholder(t)) {
            // The fraction may be shorter than its placeholders, because Custom has removed
            // optional zeros. Those placeholders write nothing, but literals after them still
            // appear.
            if (k < fraction.size()) out.push_back(fraction[k]);
            ++k;
        }
    }
}

}  // namespace

std::optional<std::string> NumberFormat::Custom(DecimalDigits d, std::string_view pattern, const Culture& culture) {
    auto tokens = Tokenize(pattern);
    if (!tokens) return std::nullopt;
    const PatternShape s = Shape(*tokens);
    // Scaling comes before rounding so that the scaled value is rounded: 1250 under "0,.0" becomes
    // 1.25 and then "1.3".
    if (!d.IsZero()) d.exponent -= 3 * s.scaleCommas;
    d.RoundToFraction(s.maxFraction);

    std::string integer = IntegerPart(d);
    // Without a '0' in the integer section nothing is padded, so 0.5 under "#.##" gives ".5" and
    // zero under "#" gives an empty text.
    if (static_cast<int>(integer.size()) < s.minInteger) {
        integer.insert(0, static_cast<std::size_t>(s.minInteger) - integer.size(), '0');
    }
    // Starts with the maximum number of decimals, then drops zeros that only a '#' asked for: 1.5
    // under "0.0#" goes from "50" to "5".
    std::string fraction = FractionPart(d, s.maxFraction);
    while (static_cast<int>(fraction.size()) > s.minFraction && fraction.back() == '0') fraction.pop_back();

    std::string out;
    EmitInteger(*tokens, s, integer, culture, out);
    EmitFraction(*tokens, s, fraction, culture, out);
    // The minus goes before the leading literals too: -5 under "$0" gives "-$5".
    return Signed(d, out, culture);
}

}  // namespace engine
