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
    /// The significant digits a floating value was taken with; the general form's precision.
    int precision = 15;

    static DecimalDigits FromInteger(long long value);
    static DecimalDigits FromUnsigned(unsigned long long value);
    /// The value correctly rounded to `significant` digits (finite values only). The platform's
    /// formatting takes 15 digits of a double and 7 of a float, and rounds those again to what a
    /// specifier shows.
    static DecimalDigits FromDouble(double value, int significant = 15);
    static DecimalDigits FromFloat(float value, int significant = 7);

    bool IsZero() const { return digits.empty(); }
    /// Rounds to `fraction` digits after the decimal point, halves away from zero.
    void RoundToFraction(int fraction);
    /// Rounds to `count` significant digits, halves away from zero.
    void RoundToSignificant(int count);
};

class NumberFormat {
public:
    /// The digits the platform formats a double or a float with under `specifier`: 15 (7 for a
    /// float); 17 (9) for a general precision above that; for "R" the 15 (7) when they read back as
    /// the same value, else 17 (9).
    static DecimalDigits Digits(double value, std::string_view specifier);
    static DecimalDigits Digits(float value, std::string_view specifier);
    /// The number under a specifier; std::nullopt when the specifier is not one this class knows (the
    /// caller then uses the general form).
    static std::optional<std::string> Apply(DecimalDigits number, std::string_view specifier,
                                            const Culture& culture);
    /// The general form ("G"): exponent notation from 10^precision up (1E+15 for a double, 1E+07 for
    /// a float; never for an integer) and from 1E-05 down.
    static std::string General(DecimalDigits number, int precision, const Culture& culture);

private:
    static std::optional<std::string> Standard(DecimalDigits number, char kind, int precision,
                                               const Culture& culture);
    static std::optional<std::string> Custom(DecimalDigits number, std::string_view pattern,
                                             const Culture& culture);
};

}  // namespace engine
