/*
 * Settles the hour a route starts at, writes it to the sky and then follows the sky's hour to
 * switch the night lighting. Start prepares the state that Update relies on, nextHour above all.
 * Check passes the result on in two ways: through the TurnLight event to current listeners and
 * through the static flag to later readers.
 */
#include "game/world/DayNightController.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/Player.hpp"
#include "game/route/GameMode.hpp"
#include "game/world/BellSampler.hpp"

float DayNightController::ChooseStartHour(bool newRoute, bool morningSchedule, float savedHour) {
    if (!newRoute) return savedHour;
    if (morningSchedule) return static_cast<float>(engine::Random::Range(8, 15));
    if (engine::Random::value() < 0.5f) return static_cast<float>(engine::Random::Range(20, 24));
    return static_cast<float>(engine::Random::Range(0, 5));
}

void DayNightController::Start() {
    GameController* gc = GameController::Instance();
    if (gc != nullptr) {
        if (gc->player != nullptr) _playerSettings = gc->player->settings;
        _gameMode = gc->gameMode;
    }
    sky = engine::FindObjectOfType<engine::SkyDome>();
    time = engine::FindObjectOfType<engine::SkyClock>();
    if (time != nullptr) {
        time->ProgressTime = _playerSettings != nullptr && _playerSettings->timeCycle;
        if (time->sky == nullptr) time->sky = sky;
    }
    // Without a game mode this hour stands: the sky's own, or currentTime when there is no sky.
    float hour = sky != nullptr ? sky->Cycle.Hour : currentTime;
    if (_gameMode != nullptr) {
        const auto& state = _gameMode->LastState();
        const bool noPosition = state.worldPosition.sqrMagnitude() < 9.99999944e-11f;
        const bool hasTrack = _gameMode->LastRoute().trackIndex != JsonDatabase::GameplayData::EMPTY_INT;
        const bool morning = _playerSettings != nullptr && _playerSettings->morningSchedule;
        // A saved hour off the clock (an empty or damaged record) counts as none: the route draws its hour.
        const bool savedHour = state.hourTime >= 0.0f && state.hourTime < 24.0f;
        // A usable saved hour is still dropped when the state has no position but the route has a
        // track, as that counts as a new route.
        hour = ChooseStartHour((noPosition && hasTrack) || !savedHour, morning, state.hourTime);
    }
    if (sky != nullptr) sky->Cycle.Hour = hour;
    currentTime = hour;
    // Has to follow the write to the sky, because Check reads the hour from there.
    Check();
    if (rainGenerator) rainGenerator->StartTime();
    // The modulo wraps past midnight: 22.7 rounds to 23, and the next check is due at 0.
    nextHour = (BellSampler::RoundHalfEven(hour) + 1) % 24;
}

void DayNightController::Update() {
    if (sky != nullptr) currentTime = sky->Cycle.Hour;
    // 23.6 rounds to 24 and becomes 0; the added 24 also brings a negative hour into 0 to 23.
    currentHour = ((BellSampler::RoundHalfEven(currentTime) % 24) + 24) % 24;
    if (currentHour == nextHour) {
        // Moving the mark on at once keeps the following frames of the same hour from checking
        // again.
        nextHour = (currentHour + 1) % 24;
        Check();
    }
}

void DayNightController::Check() {
    const float h = sky != nullptr ? sky->Cycle.Hour : currentTime;
    bool on = false;
    if (h >= 0.0f && h < 6.0f) {
        on = true;
    } else if (h >= 6.0f && h < 20.0f) {
        on = false;
    } else if (h >= 20.0f && h < 24.0f) {
        on = true;
    } else {
        // An hour outside 0 to 24, or exactly 24, leaves the flag as it was and notifies no one.
        return;
    }
    // Set before the event, so a listener that reads the flag sees the new state.
    isLightTurnedOn = on;
    TurnLight(on);
}
