// The runner's built-in driver: drives the spawned bus along the sample road through the input layer.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "content/DriveSounds.hpp"
#include "content/TrafficDriveSteps.hpp"
#include "content/VisualDriveSteps.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/math/Vector.hpp"

class MachineController;

namespace engine {
class ScriptedInputSource;
}

/// Drives the player's bus as a player would, only by pressing keys and setting the named axes of
/// the input source the engine reads: once the route's arrival fade is over it presses the engine
/// key when the engine is still off (the route switches it on as the bus arrives on its first
/// track), releases the parking brake, then drives along the road's way points (accelerator
/// "Fire2", brake "Fire3", steering "Horizontal" toward a point ahead on the road), once stops and
/// backs the bus up a few metres in reverse gear (gear key, accelerator) before going on in forward
/// gear, taps P to freeze the bus and again to release it, and at the end brakes to a stop, sets the
/// parking brake and switches the engine off with the engine key.
/// Once a second it prints a status line: speed, fuel, gear and the control states.
///
/// Call Step once after every engine frame; what it sets is read by the next frame. The input
/// source and the stream must outlive the driver.
class BusDriver {
public:
    enum class Phase { WaitingForBus, StartingEngine, Driving, BackingUp, Stopping, Stopped };

    BusDriver(engine::ScriptedInputSource& keys, std::ostream& out);

    /// Litres the tank is set to once the bus has spawned (the runner's --fuel); none keeps the
    /// tank as the career left it.
    void SetStartFuel(std::optional<float> litres) { startFuel_ = litres; }
    /// The road to follow; empty (the default) takes the scene's road when the bus spawns.
    void SetRoute(std::vector<engine::Vector3> points) { route_ = std::move(points); }
    /// A new road to follow from its first point on, as the route's next track gives it; a driver
    /// braking at the end of the old road drives on.
    void FollowRoad(std::vector<engine::Vector3> points);

    /// Advances the driver by one frame of `dt` seconds of real time.
    void Step(float dt);

    Phase phase() const { return phase_; }
    /// True once the bus stands with the parking brake on.
    bool Finished() const { return phase_ == Phase::Stopped; }
    /// Ends the drive where the bus is: brakes to a stop and sets the parking brake on the next
    /// frames. Before the bus drives, the drive simply ends.
    void BrakeToStop();
    /// Taps `key` as the player would (the door key at a stop by the road).
    void Press(engine::KeyCode key) { Tap(key); }

    /// While set, the driver brakes and waits where it is (at a barrier or a pump) instead of driving on.
    bool hold = false;
    /// Cruising speed on straight road, m/s; bends are taken at about half of it.
    float cruiseSpeed = 12.0f;
    /// Seconds into the drive when P freezes the bus, and how long it stays frozen.
    float pauseAt = 8.0f;
    float pauseFor = 2.0f;
    /// Seconds into the drive when the bus stops and backs up `backUpMetres` in reverse gear; a
    /// negative time never backs up.
    float backUpAt = 3.0f;
    float backUpMetres = 3.0f;
    /// The traffic around the bus: its status lines, the horn and flash, collisions and red lights.
    TrafficDriveSteps& traffic() { return traffic_; }
    /// The road the bus is about to drive, `metres` long: from `from` straight to the point it steers
    /// at, then on along the road's way points. Empty when there is no road left.
    std::vector<engine::Vector3> RoadAhead(const engine::Vector3& from, float metres) const;
    /// Metres the bus has backed up, once it has.
    std::optional<float> backedUp() const { return backedUp_; }

private:
    void Wait(MachineController& machine);
    void StartEngine(MachineController& machine);
    void Drive(MachineController& machine);
    /// Brakes to begin a back-up: the scheduled one, or one making room to steer round a car.
    void StartBackUp(bool makingRoom, const char* line);
    void BackUp(MachineController& machine);
    /// The last steps of the back-up: stopped, forward gear, on with the drive.
    void FinishBackUp(MachineController& machine, bool standing);
    void Stop(MachineController& machine);
    void TogglePauseOnSchedule();
    /// Steering -1 .. 1 toward a point ahead on the road; also the wanted speed for the bend.
    float SteerToRoad(const engine::Vector3& position, const engine::Vector3& forward, float& wantedSpeed);
    /// Steering -1 .. 1 toward `to` (from the bus), and the angle to it in degrees (positive to the right).
    static float SteerAt(const engine::Vector3& to, const engine::Vector3& forward);
    static float AngleTo(const engine::Vector3& to, const engine::Vector3& forward);
    void SetPedals(float throttle, float brake, float steer);
    void Tap(engine::KeyCode key);
    void PrintStatus(MachineController& machine);
    std::string StatusLine(MachineController& machine) const;

    engine::ScriptedInputSource& keys_;
    std::ostream& out_;
    Phase phase_ = Phase::WaitingForBus;
    std::optional<float> startFuel_;
    std::vector<engine::Vector3> route_;
    std::size_t target_ = 0;
    float time_ = 0.0f;
    float phaseTime_ = 0.0f;
    float driveTime_ = 0.0f;
    float nextStatus_ = 0.0f;
    bool pausePressed_ = false;
    bool resumePressed_ = false;
    /// Steps of the back-up: stop, reverse gear, back up, stop, forward gear.
    enum class BackUpStep { Braking, EngagingReverse, Reversing, StoppingBack, EngagingForward };
    BackUpStep backUpStep_ = BackUpStep::Braking;
    engine::Vector3 backUpStart_ = engine::Vector3::zero();
    std::optional<float> backedUp_;
    /// A back-up to make room for a car that waits for the bus (not the scheduled one), and how far the
    /// bus has gone back in the current back-up.
    bool makingRoom_ = false;
    float reversed_ = 0.0f;
    bool gearTappedOnStop_ = false;
    DriveSounds sounds_{keys_, out_};
    VisualDriveSteps visualSteps_{keys_, out_};
    TrafficDriveSteps traffic_{keys_, out_};
};
