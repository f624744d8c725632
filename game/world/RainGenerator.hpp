// The rain schedule of a route: when it rains on the sky clock, how hard and how long, continued from a saved record.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/JsonDatabase.hpp"
#include "game/world/RainGeneratorState.hpp"

class DayNightController;
class GameSettings;
class RainScript;
class SkyWeatherManager;
class ZORVEKLightning;

/// Rain scheduler on a child object of the day/night controller. Times are hours of the sky clock; a
/// target is the clock's hour plus a drawn number of hours, less 24 past midnight.
class RainGenerator : public engine::Behaviour {
public:
    using State = RainLevel;

    engine::Ref<RainScript> _rain;
    engine::Ref<ZORVEKLightning> _thunder;
    engine::Ref<SkyWeatherManager> weather;
    float firstRandomTimeMin = 0.5f, firstRandomTimeMax = 2.0f;
    float durationMin = 0.5f, durationMax = 2.0f;
    float randomTimeMin = 1.0f, randomTimeMax = 4.0f;
    int targetStateIndex = 0;
    /// A finished wait starts or stops a rain only while this is on.
    bool isGenerating = true;
    bool instantChange = false;
    std::shared_ptr<GameSettings> _playerSettings;
    bool isContinue = false;
    /// The game mode's saved rain record (the same object).
    JsonDatabase::RainData* _rainData = nullptr;
    std::function<void()> _methodToCall;
    float timeToRain = 0.0f;
    float timeToChange = 0.0f;
    float rainDuration = 0.0f;
    State state = State::Stop;
    engine::Ref<DayNightController> todParent;

    int TargetState() const { return targetStateIndex; }
    State CurrentState() const { return state; }
    /// Storms are never scheduled.
    bool isStorm() const { return false; }
    /// The lightning scheduler's next group time, or -99 without a day/night controller.
    float LightningTime() const;

    /// Starts the schedule for this route when the rain setting is on.
    void StartTime();
    /// True once this route's schedule has started (the rain setting was on).
    bool Scheduled() const { return scheduled_; }
    /// The clock was set from `previousHour` to another hour: the rain waited for, or the end of the rain
    /// falling, stays as far ahead of the clock as it was.
    void ClockMoved(float previousHour);
    /// A record this schedule can go on from: levels of the enumeration, a rain at the level it is
    /// raining at, times that are hours of the clock. The empty record of a career never saved with its
    /// rain is none.
    static bool CanContinue(const JsonDatabase::RainData& record);
    void Init();
    /// Starts a rain of a drawn level and duration.
    void Generate();
    void ChangeInstant(int index);
    /// Ends the rain, clears the sky and schedules the next one.
    void StopRain();
    /// The clock's hour now.
    float Now() const;
    /// `now + hours`, less 24 when above 24.
    float After(float hours) const;

private:
    enum class Target { Rain, Change };
    bool scheduled_ = false;
    engine::RoutineHandle wait_;
    float waitLast_ = 0.0f;
    bool waitPastMidnight_ = false;

    void StartWait(Target target, std::function<void()> action);
    engine::Routine WaitRoutine(Target target);
    bool WaitOver(Target target);
    void DefalutSky();
    void ScheduleFirstRain();
};
