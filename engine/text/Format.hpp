// Composite formats ("{0,5:N0}") and culture number formats ("N0", "#,##0", "0.0") for texts shown or logged.
#pragma once

#include <array>
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/text/Culture.hpp"

namespace engine {

/// One argument of a composite format: a boolean, an integer, a 32- or 64-bit float or a text. Floats
/// stay floats so that they print with a float's 7 significant digits (0.1f prints "0.1").
class FormatArg {
public:
    using Value = std::variant<bool, long long, unsigned long long, float, double, std::string>;

    FormatArg(bool v) : value_(v) {}
    template <std::signed_integral I>
        requires(!std::same_as<I, char>)
    FormatArg(I v) : value_(static_cast<long long>(v)) {}
    template <std::unsigned_integral U>
        requires(!std::same_as<U, bool> && !std::same_as<U, char>)
    FormatArg(U v) : value_(static_cast<unsigned long long>(v)) {}
    FormatArg(float v) : value_(v) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(const char* v) : value_(std::string(v ? v : "")) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}
    FormatArg(std::string v) : value_(std::move(v)) {}

    const Value& value() const { return value_; }

private:
    Value value_;
};

/// Formatting as the platform's text formatting does it, for the specifiers the game uses.
///
/// Number specifiers: "N"/"n" with an optional precision (grouped, "N0" = no decimals), "F"/"f"
/// (fixed, not grouped), "D"/"d" (integers, zero-padded), "G"/"g" and "R"/"r" (general; the default),
/// and custom patterns of '0', '#', ',' and '.' with literal text ("0", "0.0", "#,##0", "0.00 L",
/// quoted or backslash-escaped literals). A double is first rounded to 15 significant digits and a
/// float to 7 (more only for "R" and long "G" precisions), then rounded again to the shown digits,
/// halves away from zero (so 0.35f with "0.0" gives "0.4", 2.4999999999999996 with "0" gives "3",
/// 0.1 + 0.2 prints "0.3", 1e7f prints "1E+07"). NaN and infinities print as "NaN", "Infinity",
/// "-Infinity"; a value that rounds to zero never shows a minus sign. A specifier outside this list
/// prints the value in the general form. Booleans print "True"/"False" and texts as they are, whatever
/// the specifier.
class Format {
public:
    /// Fills a composite pattern: "{index[,alignment][:specifier]}" items, "{{" and "}}" for braces.
    /// A positive alignment right-aligns in that many characters, a negative one left-aligns; longer
    /// texts are not cut. A malformed pattern (an unclosed or stray brace, a bad index, an index past
    /// the arguments) gives the pattern back unchanged.
    template <class... Args>
    static std::string Composite(std::string_view pattern, const Culture& culture, const Args&... args) {
        const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
        return CompositeList(pattern, culture, std::span<const FormatArg>(list.data(), list.size()));
    }
    /// Composite with arguments gathered at run time (a label's parameter list).
    static std::string CompositeList(std::string_view pattern, const Culture& culture,
                                     std::span<const FormatArg> args);
    static std::string CompositeList(std::string_view pattern, const Culture& culture,
                                     std::span<const std::string> args);

    /// One value with one specifier ("N0", "#,##0", "0.0"; empty = general) in a culture.
    static std::string Number(const FormatArg& value, std::string_view specifier, const Culture& culture);
};

}  // namespace engine
