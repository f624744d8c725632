/*
 * Fills composite patterns and formats single values. Fill copies plain text and, at a '{', lets
 * ItemParser read the item through a shared index; the chosen argument then goes through
 * Format::Number and AppendAligned. Number picks the path by the stored type: numbers become
 * DecimalDigits and go to NumberFormat, while booleans and texts skip it. A malformed item
 * abandons the whole fill, but an unsupported specifier only falls back to the general form.
 */
#include "engine/text/Format.hpp"

#include <cmath>
#include <optional>
#include <vector>

#include "engine/text/NumberFormat.hpp"

namespace engine {

namespace {

/// Widths and indices above this are refused as malformed, as the platform's parser does.
constexpr int kLimit = 1000000;

// An empty result from Apply means that the specifier does not fit, such as "D" on a float; the
// value itself is still printable, so the general form replaces it.
std::string FormatDigits(const DecimalDigits& d, std::string_view pattern, const Culture& c) {
    if (auto text = NumberFormat::Apply(d, pattern, c)) return *text;
    return NumberFormat::General(d, 0, c);
}

// NaN and infinities must leave before Digits, which needs a finite value. The pattern goes to
// Digits as well, because "R" and long "G" forms change how many digits are taken.
template <class F>
std::string FormatFloating(F value, std::string_view pattern, const Culture& c) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return FormatDigits(NumberFormat::Digits(value, pattern), pattern, c);
}

/// Characters as shown: UTF-8 continuation bytes do not count.
std::size_t ShownLength(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char b : text) {
        if ((b & 0xC0) != 0x80) ++n;
    }
    return n;
}

// Alignment 5 puts three spaces before "42" and -5 puts them after it; a width no larger than the
// text adds none. Negating cannot overflow because ItemParser keeps the size below kLimit.
void AppendAligned(std::string& out, const std::string& text, int alignment) {
    std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    std::size_t shown = ShownLength(text);
    std::size_t pad = width > shown ? width - shown : 0;
    if (alignment > 0) out.append(pad, ' ');
    out += text;
    if (alignment < 0) out.append(pad, ' ');
}

/// Reads one format item after its '{'; moves `i` past its '}'. std::nullopt when malformed.
class ItemParser {
public:
    // Keeps a reference to the caller's index, so Fill goes on right after the item. After a
    // failure the index stays where reading stopped.
    ItemParser(std::string_view pattern, std::size_t& i) : p_(pattern), i_(i) {}

    struct Item {
        int index = 0;
        int alignment = 0;
        std::string specifier;
    };

    std::optional<Item> Parse() {
        Item item;
        if (!Number(item.index)) return std::nullopt;
        SkipSpaces();
        if (Peek() == ',') {
            ++i_;
            SkipSpaces();
            // No space is accepted between the minus and the digits, so "{0,- 5}" is malformed.
            bool left = Peek() == '-';
            if (left) ++i_;
            if (!Number(item.alignment)) return std::nullopt;
            if (left) item.alignment = -item.alignment;
            SkipSpaces();
        }
        if (Peek() == ':') {
            ++i_;
            if (!Specifier(item.specifier)) return std::nullopt;
        }
        if (Peek() != '}') return std::nullopt;
        ++i_;
        return item;
    }

private:
    // The '\0' given past the end matches none of the characters looked for, so an item cut short
    // fails without a separate length test.
    char Peek() const { return i_ < p_.size() ? p_[i_] : '\0'; }
    void SkipSpaces() {
        while (Peek() == ' ') ++i_;
    }
    bool Number(int& value) {
        if (Peek() < '0' || Peek() > '9') return false;
        value = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            value = value * 10 + (p_[i_++] - '0');
            // Testing after each digit prevents overflow: at most 999999 enters the next step,
            // which then gives at most 9999999.
            if (value >= kLimit) return false;
        }
        return true;
    }
    /// The specifier up to the item's closing brace; doubled braces stand for one.
    bool Specifier(std::string& pattern) {
        while (i_ < p_.size()) {
            char c = p_[i_];
            // A '}' followed by another is a literal brace here, so "{0:N0}}}" has the specifier
            // "N0}" and ends at the third brace.
            bool doubled = i_ + 1 < p_.size() && p_[i_ + 1] == c;
            if (c == '}' && !doubled) return true;
            if (c == '{' && !doubled) return false;
            if (c == '{' || c == '}') ++i_;
            pattern.push_back(c);
            ++i_;
        }
        return false;
    }

    std::string_view p_;
    std::size_t& i_;
};

std::optional<std::string> Fill(std::string_view pattern, const Culture& culture, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        bool doubled = i + 1 < pattern.size() && pattern[i + 1] == c;
        // Doubled braces must be handled before single ones, or the start of "{{0}}" would be
        // taken for a malformed item instead of giving "{0}".
        if ((c == '{' || c == '}') && doubled) {
            out.push_back(c);
            i += 2;
            continue;
        }
        if (c == '}') return std::nullopt;
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        ++i;
        auto item = ItemParser(pattern, i).Parse();
        // One bad item drops the text built so far: "{0} {5}" with a single argument comes back
        // whole from CompositeList.
        if (!item || item->index >= static_cast<int>(args.size())) return std::nullopt;
        AppendAligned(out, Format::Number(args[static_cast<std::size_t>(item->index)], item->specifier, culture),
                      item->alignment);
    }
    return out;
}

}  // namespace

std::string Format::CompositeList(std::string_view pattern, const Culture& culture, std::span<const FormatArg> args) {
    if (auto filled = Fill(pattern, culture, args)) return *filled;
    return std::string(pattern);
}

std::string Format::CompositeList(std::string_view pattern, const Culture& culture,
                                  std::span<const std::string> args) {
    // The entries become text arguments, so number specifiers have no effect on them: "{0:N2}"
    // with "1234" gives "1234". Alignment still applies.
    std::vector<FormatArg> list(args.begin(), args.end());
    return CompositeList(pattern, culture, std::span<const FormatArg>(list));
}

std::string Format::Number(const FormatArg& value, std::string_view specifier, const Culture& culture) {
    struct Visitor {
        std::string_view pattern;
        const Culture& culture;
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(long long v) const { return FormatDigits(DecimalDigits::FromInteger(v), pattern, culture); }
        std::string operator()(unsigned long long v) const {
            return FormatDigits(DecimalDigits::FromUnsigned(v), pattern, culture);
        }
        // Float and double stay separate overloads so that Digits sees the real type and rounds a
        // float to 7 digits, not 15.
        std::string operator()(float v) const { return FormatFloating(v, pattern, culture); }
        std::string operator()(double v) const { return FormatFloating(v, pattern, culture); }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{specifier, culture}, value.value());
}

}  // namespace engine
