/*
 * Lays a start hour and a rain level over the route's live day/night controller. Apply checks each
 * option by itself and hands the usable ones to SetHour and then SetRain, which write into the
 * controller, its sky and its rain generator. The hour goes first, so rain is started on the clock
 * already moved.
 */
#include "content/SkyRunOptions.hpp"

#include <cmath>

#include "game/core/GameController.hpp"
#include "game/world/BellSampler.hpp"
#include "game/world/DayNightController.hpp"
#include "game/world/RainGenerator.hpp"
#include "game/world/SkyWeatherManager.hpp"

// Names match exactly, case included. "none" gives Stop, a real request to end rain, while an
// empty result makes Apply leave the rain alone.
std::optional<RainLevel> SkyRunOptions::ParseRain(std::string_view name) {
    if (name == "none") return RainLevel::Stop;
    if (name == "light") return RainLevel::RainLight;
    if (name == "medium") return RainLevel::RainMedium;
    if (name == "heavy") return RainLevel::RainHeavy;
    return std::nullopt;
}

bool SkyRunOptions::ValidHour(double hour) { return std::isfinite(hour) && hour >= 0.0 && hour < 24.0; }

namespace {

void SetHour(DayNightController& tod, float hour) {
    const float before = tod.currentTime;
    if (tod.sky != nullptr) tod.sky->Cycle.Hour = hour;
    tod.currentTime = hour;
    // Wraps past midnight: hour 23.0 gives (23 + 1) % 24 = 0.
    tod.nextHour = (BellSampler::RoundHalfEven(hour) + 1) % 24;
    tod.Check();
    // The rain was scheduled on the clock as it read before: it keeps its distance from the new hour.
    if (RainGenerator* generator = tod.rainGenerator.get()) generator->ClockMoved(before);
}

void SetRain(DayNightController& tod, RainLevel level) {
    RainGenerator* generator = tod.rainGenerator.get();
    if (generator == nullptr) return;
    // With the rain setting off the schedule never found its sky: give it the route's.
    if (generator->todParent == nullptr) generator->todParent = &tod;
    if (generator->weather == nullptr && tod.sky != nullptr) generator->weather = tod.sky->GetComponent<SkyWeatherManager>();
    if (level == RainLevel::Stop) {
        if (generator->state != RainLevel::Stop) generator->StopRain();
        return;
    }
    // A duration already above zero is kept; otherwise the rain gets the longest one.
    if (generator->rainDuration <= 0.0f) generator->rainDuration = generator->durationMax;
    generator->targetStateIndex = static_cast<int>(level);
    generator->ChangeInstant(static_cast<int>(level));
}

}  // namespace

bool SkyRunOptions::Apply(std::optional<float> hour, const std::optional<std::string>& rain) {
    GameController* gc = GameController::Instance();
    DayNightController* tod = gc != nullptr ? gc->todController.get() : nullptr;
    if (tod == nullptr) return false;
    // An hour out of range is skipped, and the result is still true.
    if (hour && ValidHour(*hour)) SetHour(*tod, *hour);
    if (rain) {
        if (const std::optional<RainLevel> level = ParseRain(*rain)) SetRain(*tod, *level);
    }
    return true;
}
