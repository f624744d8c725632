// The runner's start hour and weather for one run (`--hour`, `--rain`), laid over what the settings chose.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/world/RainGeneratorState.hpp"

/// Nothing is stored: the hour goes into the route's sky clock, the rain into its rain schedule, which
/// then runs on from there as it would have.
class SkyRunOptions {
public:
    /// "none", "light", "medium" or "heavy"; anything else is none of them.
    static std::optional<RainLevel> ParseRain(std::string_view name);
    /// An hour from 0 up to (not including) 24.
    static bool ValidHour(double hour);

    /// Sets the route's clock to `hour` (re-checking the night lighting at once) and starts the rain at
    /// `rain` ("none" ends a rain that is falling); false while the route has no day/night controller.
    static bool Apply(std::optional<float> hour, const std::optional<std::string>& rain);
};
