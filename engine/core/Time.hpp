// Frame time as the game reads it: scaled and unscaled deltas, clocks, time scale and the fixed step.
#pragma once

#include <cstdint>

namespace engine {

/// Static facade over the current engine's clock. Every clock is driven by the dt handed to
/// Engine::Frame, never by the wall clock, so stepped runs are repeatable. Inside FixedUpdate,
/// deltaTime() answers fixedDeltaTime().
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    /// Game time: the sum of scaled deltas since the engine started.
    static float time();
    static float unscaledTime();
    /// Game time of the current fixed step.
    static float fixedTime();
    static float timeScale();
    /// Scales game time; 0 stops it (fixed steps and game-time waits stand still). Negative is clamped to 0.
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Frames begun so far; the first frame is frame 1.
    static std::int64_t frameCount();
    static float realtimeSinceStartup();
    /// Game time since the last single scene load completed.
    static float timeSinceLevelLoad();
    static bool inFixedTimeStep();
};

/// The clock state one engine owns; advanced by the frame loop.
struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    double fixedTime = 0.0;
    double levelLoadTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
