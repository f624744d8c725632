// Number conventions of a named culture ("id-ID", "en-US"): group and decimal separators, minus sign.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Application.hpp"

namespace engine {

/// The number-format data of one culture. Values are fixed tables; look them up with Get.
struct Culture {
    std::string name;
    std::string groupSeparator;
    std::string decimalSeparator;
    std::string negativeSign;
    /// Fraction digits of "N" and "F" without a precision.
    int numberDecimalDigits = 2;

    /// The culture of a name such as "id-ID" or "en-US", matched without regard to case; a bare
    /// language ("id", "en") gives its main culture. An unknown or empty name gives Invariant().
    /// The reference stays valid for the whole run.
    static const Culture& Get(std::string_view cultureName);
    /// The culture-independent conventions: group ",", decimal ".", minus "-".
    static const Culture& Invariant();
    /// True when Get(cultureName) finds the name itself rather than falling back to Invariant().
    static bool IsKnown(std::string_view cultureName);
    /// The device's culture (Application::cultureName(); "en-US" unless a test or the runner set it).
    /// Needs engine_core linked, as every game target has.
    static const Culture& Current() { return Get(Application::cultureName()); }
};

}  // namespace engine
