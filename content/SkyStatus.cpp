/*
 * Formats the live state of the day/night controller for the status line. It only reads: the clock
 * comes from the sky, the rain level and flash count from their own objects, and a missing one of
 * these two reads as "none" or 0.
 */
#include "content/SkyStatus.hpp"

#include <cmath>

#include <fmt/format.h>

#include "game/core/GameController.hpp"
#include "game/world/DayNightController.hpp"
#include "game/world/RainGenerator.hpp"
#include "game/world/ZORVEKLightning.hpp"

namespace {
const char* RainName(RainLevel level) {
    switch (level) {
        case RainLevel::RainLight: return "light";
        case RainLevel::RainMedium: return "medium";
        case RainLevel::RainHeavy: return "heavy";
        case RainLevel::Stop: break;
    }
    return "none";
}
}  // namespace

std::string SkyStatus() {
    GameController* gc = GameController::Instance();
    DayNightController* tod = gc != nullptr ? gc->todController.get() : nullptr;
    if (tod == nullptr || tod->sky == nullptr) return {};
    const float hour = tod->sky->Cycle.Hour;
    // Hour 21.5 gives 1290 minutes, printed as 21:30; 24.0 wraps to 00:00. A negative or NaN hour
    // fails the comparison and shows 00:00.
    const int minutes = hour >= 0.0f ? static_cast<int>(std::floor(hour * 60.0f)) % (24 * 60) : 0;
    const RainGenerator* rain = tod->rainGenerator.get();
    const ZORVEKLightning* thunder = tod->lightningManager.get();
    return fmt::format(" | sky {:02d}:{:02d}, lights {}, rain {}, lightning {} flashes", minutes / 60, minutes % 60,
                       DayNightController::IsLightTurnedOn() ? "on" : "off",
                       rain != nullptr ? RainName(rain->state) : "none", thunder != nullptr ? thunder->flashes : 0);
}
