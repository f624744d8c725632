// Decimal digits of finite numbers and the standard and custom number specifiers built on them (used by Format).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/text/Culture.hpp"

namespace engine {

/// A finite number as sign, significant digits and decimal exponent: value = 0.d1d2d3... x 10^exponent.
/// `digits` has no leading or trailing zeros and is empty for zero.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
    /// Made from an integer type: the general form never switches to exponent notation.
    bool integral = false;

    static DecimalDigits FromInteger(long long value);
    static DecimalDigits FromUnsigned(unsigned long long value);
    /// The shortest digits that read back as the same value (finite values only).
    static DecimalDigits FromDouble(double value);
    static DecimalDigits FromFloat(float value);

    bool IsZero() const { return digits.empty(); }
    /// Rounds to `fraction` digits after the decimal point, halves away from zero.
    void RoundToFraction(int fraction);
    /// Rounds to `count` significant digits, halves away from zero.
    void RoundToSignificant(int count);
};

class NumberFormat {
public:
    /// The number under a specifier; std::nullopt when the specifier is not one this class knows (the
    /// caller then uses the general form).
    static std::optional<std::string> Apply(DecimalDigits number, std::string_view specifier,
                                            const Culture& culture);
    /// The general form ("G"): shortest digits, exponent notation from 1E+15 up and from 1E-05 down.
    static std::string General(DecimalDigits number, int precision, const Culture& culture);

private:
    static std::optional<std::string> Standard(DecimalDigits number, char kind, int precision,
                                               const Culture& culture);
    static std::optional<std::string> Custom(DecimalDigits number, std::string_view pattern,
                                             const Culture& culture);
};

}  // namespace engine
