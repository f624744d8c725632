/*
 * Each query reads the TimeState of whichever engine is current at the moment of the call, and the
 * two setters clamp their argument before storing it in that same state. Clocks kept as double are
 * narrowed to float on return.
 */
#include "engine/core/Time.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"

namespace engine {
namespace {
const TimeState& Clock() { return Engine::Current().time(); }
}  // namespace

float Time::deltaTime() {
    const TimeState& c = Clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() { return Clock().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return Clock().smoothDeltaTime; }
float Time::time() {
    const TimeState& c = Clock();
    return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
float Time::unscaledTime() { return static_cast<float>(Clock().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(Clock().fixedTime); }
float Time::timeScale() { return Clock().timeScale; }
void Time::SetTimeScale(float scale) { Engine::Current().time().timeScale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { return Clock().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    // The floor keeps the fixed step above zero: 0 or -1 is stored as 0.0001.
    Engine::Current().time().fixedDeltaTime = std::max(0.0001f, seconds);
}
std::int64_t Time::frameCount() { return Clock().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(Clock().realtime); }
float Time::timeSinceLevelLoad() {
    const TimeState& c = Clock();
    // Subtracted in double before narrowing, so small differences survive when both clocks are
    // large.
    return static_cast<float>(c.time - c.levelLoadTime);
}
bool Time::inFixedTimeStep() { return Clock().inFixedStep; }

}  // namespace engine
