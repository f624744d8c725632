/*
 * Runs the endless cycle of dry spell and rain on the sky clock. StartTime enters through Init,
 * which resumes a saved record or draws the first dry spell. Generate then draws a level and
 * length, ChangeInstant puts them into effect, and StopRain clears up and draws the next dry
 * spell. Each step writes its target hour first and calls StartWait last, because StartWait
 * compares that field with the current hour. A single WaitRoutine polls the clock and runs the
 * stored action, and ClockMoved shifts the pending target when the clock is set.
 */
#include "game/world/RainGenerator.hpp"

#include <cmath>
#include <sstream>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/sky/SkyDome.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/Player.hpp"
#include "game/route/GameMode.hpp"
#include "game/world/BellSampler.hpp"
#include "game/world/DayNightController.hpp"
#include "game/world/RainScript.hpp"
#include "game/world/SkyWeatherManager.hpp"
#include "game/world/ZORVEKLightning.hpp"

namespace {
constexpr auto k60 = BellSampler::ConfidenceLevel_e::_60;
// Tolerance in clock hours: a target this close to the clock counts as reached.
constexpr float kWindow = 0.001f;

bool IsHour(float t) { return std::isfinite(t) && t >= 0.0f && t <= 24.0f; }

bool IsLevel(RainLevel level) {
    const int n = static_cast<int>(level);
    return n >= static_cast<int>(RainLevel::Stop) && n <= static_cast<int>(RainLevel::RainHeavy);
}

/// `t` moved by `hours` on a 24 h clock.
float Wrapped(float t, float hours) {
    // One correction is enough while both values lie within a day: 23.5 moved by 2 gives 25.5,
    // then 1.5. Exactly 24 stays 24, which IsHour accepts too.
    float moved = t + hours;
    if (moved > 24.0f) moved -= 24.0f;
    if (moved < 0.0f) moved += 24.0f;
    return moved;
}

std::string Text(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
}  // namespace

float RainGenerator::LightningTime() const {
    if (todParent == nullptr || !todParent->lightningManager) return JsonDatabase::GameplayData::EMPTY_FLOAT;
    return todParent->lightningManager->timeToSpawnLightning;
}

// Without a controller the clock reads 0 for good, so a target more than kWindow above 0 is never
// reached.
float RainGenerator::Now() const { return todParent != nullptr ? todParent->currentTime : 0.0f; }

float RainGenerator::After(float hours) const {
    float t = Now() + hours;
    if (t > 24.0f) t -= 24.0f;
    return t;
}

void RainGenerator::StartTime() {
    GameController* gc = GameController::Instance();
    if (gc != nullptr && gc->player != nullptr) _playerSettings = gc->player->settings;
    // Leaving here keeps scheduled_ false and no action stored, so ClockMoved does nothing on a
    // route without rain.
    if (_playerSettings == nullptr || !_playerSettings->rain) return;
    Init();
}

void RainGenerator::Init() {
    engine::Transform* parent = transform().parent();
    todParent = parent != nullptr ? parent->gameObject().GetComponent<DayNightController>() : nullptr;
    if (todParent != nullptr && todParent->sky != nullptr) weather = todParent->sky->GetComponent<SkyWeatherManager>();
    GameController* gc = GameController::Instance();
    GameMode* mode = gc != nullptr ? gc->gameMode : nullptr;
    _rainData = mode != nullptr ? &mode->LastRainData() : nullptr;
    // Set before the branches, since every path below starts a schedule, and ClockMoved ignores
    // the clock until this is true.
    scheduled_ = true;
    if (mode == nullptr || mode->IsFinished() || _rainData == nullptr) {
        ScheduleFirstRain();
        return;
    }
    if (!CanContinue(*_rainData)) {
        // An empty record would rain at once, a damaged one could rain for ever or show a rain that
        // never falls: the route starts a schedule of its own instead.
        const bool empty = _rainData->currentState == State::Stop &&
                           _rainData->timeToRain == JsonDatabase::GameplayData::EMPTY_FLOAT;
        if (!empty) {
            engine::Log::Warning("Saved rain record is damaged; the rain is scheduled anew");
        }
        if (_rain) _rain->gameObject().SetActive(false);
        ScheduleFirstRain();
        return;
    }
    if (_rainData->currentState == State::Stop) {
        timeToRain = _rainData->timeToRain;
        if (_rain) _rain->gameObject().SetActive(false);
        engine::Log::Info("time to rain from continue: " + Text(timeToRain));
        StartWait(Target::Rain, [this] { Generate(); });
        return;
    }
    state = _rainData->currentState;
    targetStateIndex = static_cast<int>(_rainData->targetState);
    timeToChange = _rainData->timeToChange;
    rainDuration = _rainData->rainDuration;
    // The lightning time is handed over as saved; CanContinue lets the empty value through as well
    // as an hour of the clock.
    if (todParent != nullptr && todParent->lightningManager) {
        todParent->lightningManager->isContinue = true;
        todParent->lightningManager->timeToSpawnLightning = _rainData->timeToLightning;
    }
    if (static_cast<int>(state) == targetStateIndex) StartWait(Target::Change, [this] { StopRain(); });
}

void RainGenerator::ScheduleFirstRain() {
    timeToRain = After(BellSampler::RandomRangeNormalDistribution(firstRandomTimeMin, firstRandomTimeMax, k60));
    engine::Log::Info("time to rain : " + Text(timeToRain));
    StartWait(Target::Rain, [this] { Generate(); });
}

bool RainGenerator::CanContinue(const JsonDatabase::RainData& record) {
    if (!IsLevel(record.currentState) || !IsLevel(record.targetState)) return false;
    // A dry record is judged by timeToRain alone, as Init reads no other time from it. The empty
    // value is negative and fails IsHour.
    if (record.currentState == State::Stop) return IsHour(record.timeToRain);
    const bool lightning = record.timeToLightning == JsonDatabase::GameplayData::EMPTY_FLOAT || IsHour(record.timeToLightning);
    // Current and target level must match because Init starts the wait for the end of the rain
    // only then; a mismatch would leave a rain with no end.
    return record.currentState == record.targetState && IsHour(record.timeToChange) &&
           std::isfinite(record.rainDuration) && record.rainDuration > 0.0f && record.rainDuration <= 24.0f && lightning;
}

void RainGenerator::ClockMoved(float previousHour) {
    // No wait running: the schedule never started, or it ended for this route.
    if (!scheduled_ || !_methodToCall) return;
    // The move may be negative. Setting the clock from 22 to 6 gives -16, so a rain due at 1
    // becomes -15 and wraps to 9, still 3 hours ahead.
    const float moved = Now() - previousHour;
    if (state == State::Stop) {
        if (timeToRain < 0.0f) return;
        timeToRain = Wrapped(timeToRain, moved);
        // The wait is started anew because its midnight tracking belongs to the old hour: a jump
        // back from 22 to 6 would look like midnight passing and set off a rain due at 1.
        StartWait(Target::Rain, [this] { Generate(); });
    } else {
        if (timeToChange < 0.0f) return;
        timeToChange = Wrapped(timeToChange, moved);
        StartWait(Target::Change, [this] { StopRain(); });
    }
}

void RainGenerator::Generate() {
    rainDuration = BellSampler::RandomRangeNormalDistribution(durationMin, durationMax, k60);
    // The bounds are the values of RainLight and RainHeavy; ChangeInstant casts the index to a
    // level without checking it.
    targetStateIndex = BellSampler::ZORVEKRandomIndex(1.0f, 3.0f);
    instantChange = engine::Random::Range(0.0f, 1.0f) > 0.5f;
    engine::Log::Info("instant change");
    ChangeInstant(targetStateIndex);
}

void RainGenerator::ChangeInstant(int index) {
    timeToChange = After(rainDuration);
    engine::Log::Info("duration :" + Text(rainDuration) + ", stateindex :" + std::to_string(index) +
                       ", instantChange :" + (instantChange ? "True" : "False") + ", timetostop :" + Text(timeToChange));
    // The level must be set before TimeToRain, which reads it back through `rainmaker->state` to
    // choose intensity, sound and sky.
    state = static_cast<State>(index);
    if (_rain) {
        _rain->gameObject().SetActive(true);
        _rain->TimeToRain();
    }
    if (_thunder) _thunder->PlayFlash();
    StartWait(Target::Change, [this] { StopRain(); });
}

void RainGenerator::StopRain() {
    state = State::Stop;
    if (_rain) _rain->gameObject().SetActive(false);
    if (_thunder) _thunder->Stop();
    DefalutSky();
    // Later dry spells use their own range, by default 1 to 4 hours, where the first one of a
    // route takes 0.5 to 2.
    timeToRain = After(BellSampler::RandomRangeNormalDistribution(randomTimeMin, randomTimeMax, k60));
    engine::Log::Info("time to rain :" + Text(timeToRain));
    StartWait(Target::Rain, [this] { Generate(); });
}

// Undoes the weather and light that RainScript::TimeToRain set, with the same values LevelOf gives
// for Stop.
void RainGenerator::DefalutSky() {
    if (weather != nullptr) weather->ChangeWeather(SkyWeatherManager::CloudType::None, SkyWeatherManager::AtmosphereType::Clear);
    if (todParent != nullptr && todParent->sky != nullptr) {
        todParent->sky->Day.LightIntensity = 1.0f;
        todParent->sky->Day.AmbientMultiplier = 1.0f;
    }
}

void RainGenerator::StartWait(Target target, std::function<void()> action) {
    _methodToCall = std::move(action);
    // Only one wait may run, otherwise an older one could fire the action just stored for the new
    // target.
    StopRoutine(wait_);
    const float start = Now();
    const float t = target == Target::Rain ? timeToRain : timeToChange;
    waitLast_ = start;
    // A target behind the clock belongs to the next day. At 23 with a target of 0.5 the flag
    // starts false, so 23 >= 0.5 does not end the wait; the clock has to pass midnight first.
    waitPastMidnight_ = !(t < start - kWindow);
    wait_ = StartRoutine(WaitRoutine(target));
}

bool RainGenerator::WaitOver(Target target) {
    const float t = target == Target::Rain ? timeToRain : timeToChange;
    // A negative target, such as the empty value, counts as reached.
    if (t < 0.0f) return true;
    const float now = Now();
    if (!waitPastMidnight_) {
        // The clock went round once it reads less than it did a frame ago.
        if (now < waitLast_) waitPastMidnight_ = true;
        waitLast_ = now;
        if (!waitPastMidnight_) return false;
    }
    return now >= t - kWindow;
}

engine::Routine RainGenerator::WaitRoutine(Target target) {
    // Even a wait that is over at once (an empty target) acts from the next frame on: acting inside the
    // start would start the next wait inside this one, without end when that one is over at once too.
    co_await engine::WaitUntil([this, target] { return WaitOver(target); });
    // With isGenerating off the wait ends without acting and the action stays stored, so
    // ClockMoved can still start a new wait.
    if (_methodToCall && isGenerating) {
        // The action may start the next wait, which replaces _methodToCall; take it first.
        std::function<void()> action = std::move(_methodToCall);
        _methodToCall = nullptr;
        action();
    }
}
