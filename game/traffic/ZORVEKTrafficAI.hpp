// The game's traffic AI: a forced one-second brake, an eased lane offset, lane changes refused near the bus.
#pragma once

#include <functional>

#include "engine/core/Routine.hpp"
#include "engine/packages/traffic/TSTrafficAI.hpp"

namespace engine {
class TSNavigation;
}

/// Extends the package's AI with what the game's traffic car asks of it. Pull-aside (moving to the
/// parallel lane when the bus horns) is here as well, beside the navigation it drives.
class ZORVEKTrafficAI : public engine::TSTrafficAI {
public:
    bool forceBrake = false;

    /// Full brake until one second after the latest call.
    void ForceBrake();
    /// 1 while the forced brake holds, else the package's brake.
    float GetBrake() override;
    /// Eases the lane offset to `offset` over `time` seconds (fast at first, settling gently), then calls
    /// `onAside`. A new call replaces a running one from the offset reached so far.
    void SetOffset(float offset, float time, std::function<void()> onAside);
    /// Refused, with a forced brake instead, while a detected player is within twice its largest box
    /// dimension (less half the car's height); otherwise the package's lane change.
    void ChangeLane(bool left) override;

    void Awake() override;
    /// The player sensors' layer meets the bus's layer only (and only while traffic and the bus meet): a
    /// sensor reacts to nothing else, and sensors reaching over each other and over other cars' bodies
    /// would only cost contact work every physics step.
    static void SensorsSeeOnlyThePlayer();

    /// A parallel lane exists on that side at the car's first held point.
    static bool CheckCanMelipir(const engine::TSNavigation& navigation, bool left);
    /// Pulls aside to the parallel lane on that side when it admits the car and has room.
    static bool Melipir(engine::TSNavigation& navigation, bool left);
    /// The lane linked on that side exists and runs the same way as the car's lane.
    static bool RunsTheSameWay(const engine::TSNavigation& navigation, bool left);

private:
    engine::Routine ForceBrakeRoutine();
    engine::Routine ChangeOffsetRoutine(float offset, float time, std::function<void()> onAside);

    engine::RoutineHandle forceBrakeHandle_;
    engine::RoutineHandle offsetHandle_;
};
