/*
 * Runs the bus as a state machine advanced once per engine frame: Step looks up the player's
 * machine, hands it to the handler of the current phase, then feeds the traffic helper and prints
 * the status. Handlers read the machine's state and mostly answer with axis values and key taps,
 * so an effect shows up in a later frame and multi-frame actions keep their progress in members.
 * Way points are consumed through target_, which steering advances and the traffic look-ahead
 * reads. Timing rests on three clocks: time_ for status, phaseTime_ for timeouts and driveTime_
 * for scheduled events.
 */
#include "content/BusDriver.hpp"
#include "content/SkyStatus.hpp"
#include "content/MinimapDriveSteps.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "content/DriveInterfaceSteps.hpp"
#include "content/scenes/DriveRoad.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/InputSource.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/VehicleStateSignal.hpp"
#include "game/bus/ZORVEKRigidbodyPause.hpp"
#include "game/core/GameController.hpp"
#include "game/route/GameState.hpp"
#include "game/route/RouteSceneController.hpp"

namespace {
constexpr float kRadToDeg = 57.29578f;
/// Seconds the driver waits for the route to reach the going state before starting anyway.
constexpr float kWaitForRoute = 5.0f;
// Longest wait, in seconds, for the engine and the released body before driving off; Stop uses the
// same limit for the change to forward gear.
constexpr float kWaitForStart = 4.0f;
/// A way point counts as reached this close, in metres; the steering aims at the next one.
constexpr float kReachDistance = 12.0f;
/// How much of the road ahead the traffic check looks along: more than the bus needs to stop from cruise.
constexpr float kRoadLook = 30.0f;
// Angle to the aim point, in degrees, at which the steering axis reaches its end: 10 degrees gives
// 0.4, 25 or more gives 1.
constexpr float kFullLockAngle = 25.0f;
// At or below this speed in m/s, in either direction, the bus counts as standing.
constexpr float kStoppedSpeed = 0.2f;
/// Pedal while backing up, and how long the back-up may take before the driver gives it up.
constexpr float kReverseThrottle = 0.35f;
constexpr float kBackUpTimeout = 12.0f;
/// How far the bus backs up from a car that waits for it before steering round it (m).
constexpr float kRoomForSteering = 8.0f;
/// Room behind the bus where backing up stops (m).
constexpr float kStoppingRoom = 2.0f;

// Length on the ground plane. Height is left out, so a way point above or below the bus is still
// reached by horizontal distance alone.
float Flat(const engine::Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Looked up afresh on each Step, so no pointer to a bus is kept between frames. Null when there is
// no controller, no bus, or no machine component on it.
MachineController* PlayerMachine() {
    GameController* gc = GameController::Instance();
    if (gc == nullptr || !gc->playerBus) {
        return nullptr;
    }
    return gc->playerBus->GetComponent<MachineController>();
}

// States are told apart by pointer identity; null or any other state reads as "off".
const char* SignalName(const VehicleState* state) {
    if (state == VehicleState::SIGNAL_LEFT) return "left";
    if (state == VehicleState::SIGNAL_RIGHT) return "right";
    if (state == VehicleState::SIGNAL_HAZARD) return "hazard";
    if (state == VehicleState::SIGNAL_REVERSE) return "reverse";
    return "off";
}

const char* HeadlampName(MachineController::Headlamp mode) {
    switch (mode) {
        case MachineController::Headlamp::Near: return "near";
        case MachineController::Headlamp::Far: return "far";
        case MachineController::Headlamp::Dim: return "flash";
        default: return "off";
    }
}

const char* WiperName(MachineController::Wiper mode) {
    switch (mode) {
        case MachineController::Wiper::Intermittent: return "intermittent";
        case MachineController::Wiper::Medium: return "medium";
        default: return "off";
    }
}
}  // namespace

// The sound, visual and traffic members are built from keys_ and out_ by their default
// initialisers, so those two references must stay declared before them.
BusDriver::BusDriver(engine::ScriptedInputSource& keys, std::ostream& out) : keys_(keys), out_(out) {}

void BusDriver::Step(float dt) {
    time_ += dt;
    phaseTime_ += dt;
    // Counts driving and backing up only, including frames spent on hold, because a held bus stays
    // in the Driving phase. The back-up and pause schedules are measured on this clock.
    if (phase_ == Phase::Driving || phase_ == Phase::BackingUp) {
        driveTime_ += dt;
        sounds_.Step(driveTime_);
    }
    MachineController* machine = PlayerMachine();
    if (machine == nullptr) {
        // The pedals are let go once, on the change of phase. The route and target_ are kept, so a
        // bus that appears later carries on at the same way point.
        if (phase_ != Phase::WaitingForBus) {
            SetPedals(0.0f, 0.0f, 0.0f);
            phase_ = Phase::WaitingForBus;
        }
        return;
    }
    // A handler may change phase_, and the checks below then already see the new phase.
    switch (phase_) {
        case Phase::WaitingForBus: Wait(*machine); break;
        case Phase::StartingEngine: StartEngine(*machine); break;
        case Phase::Driving: Drive(*machine); break;
        case Phase::BackingUp: BackUp(*machine); break;
        case Phase::Stopping: Stop(*machine); break;
        case Phase::Stopped: break;
    }
    if (phase_ == Phase::StartingEngine || phase_ == Phase::Driving) visualSteps_.Step(*machine, dt);
    // Taken after the handler, so the look-ahead starts at the way point target_ has just moved
    // to. What the traffic helper works out here is used by Drive in the next frame.
    traffic_.SetRoadAhead(phase_ == Phase::Driving ? RoadAhead(machine->transform().position(), kRoadLook)
                                                   : std::vector<engine::Vector3>{});
    traffic_.Step(dt);
    // The next time is set from now, not from the missed one, so a long frame gives one line and
    // not a burst. With 0.4 s frames, lines come at 0.4 s and 1.6 s.
    if (time_ >= nextStatus_) {
        nextStatus_ = time_ + 1.0f;
        PrintStatus(*machine);
    }
}

void BusDriver::Wait(MachineController& machine) {
    const GameController* gc = GameController::Instance();
    // A player takes the wheel once the route is going and its arrival fade is over.
    const bool going = gc != nullptr && gc->GetGameState() == GameState::ON_GOING &&
                       (!gc->sceneController || gc->sceneController->StartDetectPos());
    // The limit is measured by phaseTime_, which Step advances with or without a bus.
    if (!going && phaseTime_ < kWaitForRoute) {
        return;
    }
    // startFuel_ is not cleared, so the request is made again each time the driver passes through
    // this phase.
    if (startFuel_) {
        machine.DesiredFuel = *startFuel_;
        machine.DoSetFuel = true;
        out_ << fmt::format("drive: tank set to {} L\n", *startFuel_);
    }
    // A road given beforehand through SetRoute or FollowRoad takes precedence over the scene's
    // road.
    if (route_.empty()) {
        route_ = DriveRoad::Points();
    }
    out_ << fmt::format("drive: bus ready, {} road points\n", route_.size());
    phase_ = Phase::StartingEngine;
    phaseTime_ = 0.0f;
    // The route may have switched the engine on already; the key would switch it off again.
    if (!machine.isEngineOn()) {
        Tap(machine.turnEngineKey);
        out_ << "drive: engine key pressed\n";
    }
}

// Holds back until the engine runs and the body is no longer paused. A machine without vBodyPause
// never counts as released, so for it only the timeout ends the wait.
void BusDriver::StartEngine(MachineController& machine) {
    const bool released = machine.vBodyPause && !machine.vBodyPause->pause;
    if (!(machine.isEngineOn() && released) && phaseTime_ < kWaitForStart) {
        return;
    }
    // The same key sets and releases the brake, so it is tapped only when the brake is on.
    if (machine.isParkingBrakeOn()) {
        Tap(machine.parkingKey);
        out_ << "drive: parking brake released\n";
    }
    out_ << "drive: driving off\n";
    phase_ = Phase::Driving;
    phaseTime_ = 0.0f;
}

void BusDriver::Drive(MachineController& machine) {
    // Checked before the schedules: a back-up or pause falling due during a hold happens on the
    // first frame after it.
    if (hold) {
        SetPedals(0.0f, 1.0f, 0.0f);
        return;
    }
    // backedUp_ gets its value when the scheduled back-up ends or is given up, which keeps it from
    // starting twice.
    if (!backedUp_ && backUpAt >= 0.0f && driveTime_ >= backUpAt && phase_ == Phase::Driving) {
        StartBackUp(false, "drive: stopping to back up\n");
        return;
    }
    TogglePauseOnSchedule();
    const engine::Transform& pose = machine.transform();
    float wanted = cruiseSpeed;
    // Needed even when a pass point replaces the steering below, since this call also moves
    // target_ on and lowers the wanted speed for bends.
    float steer = SteerToRoad(pose.position(), pose.forward(), wanted);
    // Round a car that waits for the bus: steer at the way past it instead of the road.
    if (const std::optional<engine::Vector3> pass = traffic_.PassPoint()) steer = SteerAt(*pass - pose.position(), pose.forward());
    const float speed = machine.vController ? machine.vController->speed() : 0.0f;
    // Being near the last point is not enough: target_ must have reached it too, so a road that
    // loops back past its own end is not cut short.
    if (route_.empty() || (target_ + 1 >= route_.size() && Flat(route_.back() - pose.position()) < kReachDistance)) {
        phase_ = Phase::Stopping;
        out_ << "drive: end of the road, braking\n";
        SetPedals(0.0f, 1.0f, 0.0f);
        return;
    }
    wanted = std::min(wanted, traffic_.SpeedCap());
    if (traffic_.WantsRoom()) {
        traffic_.RoomTaken();
        StartBackUp(true, "drive: a car waits for the bus in its way: backing up to steer round it\n");
        return;
    }
    if (wanted < 0.5f) {
        // A traffic car stands in the way: brake, and once standing let go (the brake pedal would reverse).
        SetPedals(0.0f, speed > 0.3f ? 1.0f : 0.0f, steer);
    } else if (speed < wanted - 0.5f) {
        // Example for a wanted 12 m/s: at 10 m/s the throttle is 0.6, at 15 m/s the brake is 0.45,
        // and from 11.5 to 13.5 m/s a light 0.15 throttle holds the speed. The gap between the
        // bands keeps the pedals from alternating.
        SetPedals(std::clamp((wanted - speed) * 0.3f, 0.2f, 1.0f), 0.0f, steer);
    } else if (speed > wanted + 1.5f) {
        SetPedals(0.0f, std::clamp((speed - wanted) * 0.15f, 0.0f, 0.6f), steer);
    } else {
        SetPedals(0.15f, 0.0f, steer);
    }
}

// Resetting phaseTime_ starts the timeout, which therefore covers the braking and the gear change
// as well as the reversing.
void BusDriver::StartBackUp(bool makingRoom, const char* line) {
    phase_ = Phase::BackingUp;
    phaseTime_ = 0.0f;
    backUpStep_ = BackUpStep::Braking;
    makingRoom_ = makingRoom;
    out_ << line;
    SetPedals(0.0f, 1.0f, 0.0f);
}

void BusDriver::BackUp(MachineController& machine) {
    const float speed = machine.vController ? machine.vController->speed() : 0.0f;
    const bool standing = std::fabs(speed) <= kStoppedSpeed;
    const engine::Vector3 position = machine.transform().position();
    // The timeout must not apply to the last two steps: phaseTime_ runs on, so it would throw the
    // driver back to StoppingBack every frame and the back-up could not end.
    const bool underWay = backUpStep_ != BackUpStep::StoppingBack && backUpStep_ != BackUpStep::EngagingForward;
    if (phaseTime_ > kBackUpTimeout && underWay) {
        out_ << "drive: gave up backing up\n";
        // backUpStart_ belongs to this back-up only once reversing has begun; before that the
        // distance is zero.
        reversed_ = backUpStep_ == BackUpStep::Reversing ? Flat(position - backUpStart_) : 0.0f;
        // Giving up also counts as the scheduled back-up, so it is not tried again. One that makes
        // room leaves the scheduled one still due.
        if (!makingRoom_) backedUp_ = reversed_;
        backUpStep_ = BackUpStep::StoppingBack;
    }
    switch (backUpStep_) {
        case BackUpStep::Braking:
            SetPedals(0.0f, 1.0f, 0.0f);
            if (standing) {
                Tap(machine.changeGearKey);
                out_ << "drive: gear key pressed, reverse gear\n";
                backUpStep_ = BackUpStep::EngagingReverse;
            }
            break;
        case BackUpStep::EngagingReverse:
            // The key is read in the next frame; the accelerator then drives backwards.
            if (!machine.gearStateForward) {
                // Measured from where reverse gear engaged, in a straight line rather than along
                // the path.
                backUpStart_ = position;
                backUpStep_ = BackUpStep::Reversing;
            }
            break;
        case BackUpStep::Reversing:
            SetPedals(kReverseThrottle, 0.0f, 0.0f);
            reversed_ = Flat(position - backUpStart_);
            // Making room, the bus stops short of whatever is behind it.
            if (reversed_ >= (makingRoom_ ? kRoomForSteering : backUpMetres) ||
                (makingRoom_ && traffic_.FreeBehind() < kStoppingRoom)) {
                if (!makingRoom_) backedUp_ = reversed_;
                SetPedals(0.0f, 1.0f, 0.0f);
                backUpStep_ = BackUpStep::StoppingBack;
            }
            break;
        case BackUpStep::StoppingBack:
        case BackUpStep::EngagingForward: FinishBackUp(machine, standing); break;
    }
}

void BusDriver::FinishBackUp(MachineController& machine, bool standing) {
    if (backUpStep_ == BackUpStep::StoppingBack) {
        SetPedals(0.0f, 1.0f, 0.0f);
        if (!standing) {
            return;
        }
        out_ << fmt::format("drive: backed up {:.1f} m in reverse gear\n", reversed_);
        // After a timeout the gear may still be forward, and tapping the key would then change it
        // to reverse.
        if (!machine.gearStateForward) {
            Tap(machine.changeGearKey);
            out_ << "drive: gear key pressed, forward gear\n";
        }
        backUpStep_ = BackUpStep::EngagingForward;
        return;
    }
    if (machine.gearStateForward) {
        out_ << "drive: driving on\n";
        phase_ = Phase::Driving;
        phaseTime_ = 0.0f;
    }
}

// Two flags give one press each: with the defaults, P at 8 s and the resume at 10 s of drive time.
// It runs only from Drive, so a press falling due during a back-up waits until that is over.
void BusDriver::TogglePauseOnSchedule() {
    if (!pausePressed_ && driveTime_ >= pauseAt) {
        pausePressed_ = true;
        Tap(engine::KeyCode::P);
        out_ << "drive: P pressed, the bus freezes\n";
    } else if (pausePressed_ && !resumePressed_ && driveTime_ >= pauseAt + pauseFor) {
        resumePressed_ = true;
        // P opens the pause menu while driving; the menu's resume button carries on.
        if (DriveInterfaceSteps::PressResume()) {
            out_ << "drive: Resume pressed, the bus resumes\n";
            return;
        }
        Tap(engine::KeyCode::P);
        out_ << "drive: P pressed, the bus resumes\n";
    }
}

// The last stretch is cut to fit. With way points 20 m and then 25 m apart and 30 m asked for, the
// result is the start, the first point, and a point 10/25 of the way to the second.
std::vector<engine::Vector3> BusDriver::RoadAhead(const engine::Vector3& from, float metres) const {
    std::vector<engine::Vector3> road;
    if (target_ >= route_.size()) return road;
    road.push_back(from);
    float left = metres;
    for (std::size_t i = target_; i < route_.size() && left > 0.0f; ++i) {
        const engine::Vector3 step = route_[i] - road.back();
        const float length = Flat(step);
        // Since left is above zero here, a zero-length step takes the other path and never becomes
        // the divisor.
        if (length > left) {
            road.push_back(road.back() + step * (left / length));
            break;
        }
        road.push_back(route_[i]);
        left -= length;
    }
    return road;
}

void BusDriver::FollowRoad(std::vector<engine::Vector3> points) {
    route_ = std::move(points);
    // The index belongs to the old road and has to go back together with it.
    target_ = 0;
    if (phase_ == Phase::Stopping && !route_.empty()) {
        phase_ = Phase::Driving;
        phaseTime_ = 0.0f;
    }
}

// A bus already braking is left to finish. In the phases before driving there is nothing to brake,
// so the driver goes straight to Stopped.
void BusDriver::BrakeToStop() {
    if (phase_ == Phase::Driving || phase_ == Phase::BackingUp) {
        phase_ = Phase::Stopping;
        phaseTime_ = 0.0f;
        out_ << "drive: time is up, braking\n";
        SetPedals(0.0f, 1.0f, 0.0f);
    } else if (phase_ != Phase::Stopping) {
        SetPedals(0.0f, 0.0f, 0.0f);
        phase_ = Phase::Stopped;
    }
}

// Works through its stages over several frames: brake until standing, get into forward gear or run
// out of time, then let go of the pedals and park.
void BusDriver::Stop(MachineController& machine) {
    const float speed = machine.vController ? machine.vController->speed() : 0.0f;
    if (std::fabs(speed) > kStoppedSpeed) {
        SetPedals(0.0f, 1.0f, 0.0f);
        return;
    }
    if (!machine.gearStateForward && phaseTime_ < kWaitForStart) {
        // Time ran out while backing up: the bus is parked in forward gear.
        SetPedals(0.0f, 1.0f, 0.0f);
        // The gear change shows only in a later frame; without this flag a second tap could undo
        // the first.
        if (!gearTappedOnStop_) {
            gearTappedOnStop_ = true;
            Tap(machine.changeGearKey);
            out_ << "drive: gear key pressed, forward gear\n";
        }
        return;
    }
    SetPedals(0.0f, 0.0f, 0.0f);
    if (!machine.isParkingBrakeOn()) {
        Tap(machine.parkingKey);
    }
    phase_ = Phase::Stopped;
    out_ << "drive: stopped, parking brake set\n";
    if (machine.isEngineOn()) {
        Tap(machine.turnEngineKey);
        out_ << "drive: engine key pressed, engine off\n";
    }
}

float BusDriver::SteerToRoad(const engine::Vector3& position, const engine::Vector3& forward, float& wantedSpeed) {
    // Passes several close points in one frame if need be, but stops at the last one, so target_
    // stays a valid index for a road that has points.
    while (target_ + 1 < route_.size() && Flat(route_[target_] - position) < kReachDistance) {
        ++target_;
    }
    if (route_.empty()) {
        return 0.0f;
    }
    const engine::Vector3 to = route_[target_] - position;
    // Slows in proportion to the angle, down to half at 30 degrees or more: with a cruise of 12
    // m/s, 15 degrees gives 9 and 30 degrees gives 6.
    wantedSpeed = cruiseSpeed * (1.0f - 0.5f * std::min(1.0f, std::fabs(AngleTo(to, forward)) / 30.0f));
    return SteerAt(to, forward);
}

float BusDriver::AngleTo(const engine::Vector3& to, const engine::Vector3& forward) {
    // Positive to the right: clockwise seen from above.
    const float cross = forward.z * to.x - forward.x * to.z;
    // Neither vector needs unit length, as atan2 uses only the ratio and the signs. Facing +z with
    // the aim at x 1, z 1, both terms are 1 and the angle is 45 degrees; points behind give angles
    // beyond 90.
    const float dot = forward.x * to.x + forward.z * to.z;
    return std::atan2(cross, dot) * kRadToDeg;
}

float BusDriver::SteerAt(const engine::Vector3& to, const engine::Vector3& forward) {
    return std::clamp(AngleTo(to, forward) / kFullLockAngle, -1.0f, 1.0f);
}

// Writes all three axes together, so no caller can leave an earlier throttle or brake value
// standing beside a new one.
void BusDriver::SetPedals(float throttle, float brake, float steer) {
    keys_.SetAxis("Fire2", throttle);
    keys_.SetAxis("Fire3", brake);
    keys_.SetAxis("Horizontal", steer);
}

void BusDriver::Tap(engine::KeyCode key) { keys_.Tap(key); }

void BusDriver::PrintStatus(MachineController& machine) { out_ << StatusLine(machine) << '\n'; }

std::string BusDriver::StatusLine(MachineController& machine) const {
    const float speed = machine.vController ? machine.vController->speed() : 0.0f;
    const bool frozen = machine.vBodyPause && machine.vBodyPause->PausedState();
    return fmt::format(
        "drive: {:.0f}s speed {:.1f} m/s fuel {:.1f} L gear {} | engine {}, headlamp {}, signal {}, doors {}, "
        "wipers {}, strobes {}, parking brake {}, body {}",
        time_, speed, machine.FuelLevel(), machine.gearStateForward ? "forward" : "reverse",
        machine.isEngineOn() ? "on" : "off", HeadlampName(machine.headlamp), SignalName(machine.signalStates),
        machine.isDoorsOpened() ? "open" : "closed", WiperName(machine.wiperMode), machine.isStrobesOn() ? "on" : "off",
        machine.isParkingBrakeOn() ? "on" : "off", frozen ? "frozen" : "free") + DriveInterfaceSteps::PanelStatus() + SkyStatus() + MinimapStatus();
}
