/*
 * Plays a fixed timetable of key taps on the bus and prints what the bus shows after them. The
 * constructor fills the timetable, and Step walks it in order, one entry at a time: a tap on one
 * call, its report on a later one. The small functions above the class read the state to report or
 * look up the key to tap.
 */
#include "content/VisualDriveSteps.hpp"

#include <fmt/format.h>

#include "engine/input/InputSource.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"

namespace {
/// A press is reported this long after it, once the states and the effects have taken it.
constexpr float kReportAfter = 0.2f;

const char* OnOff(bool on) { return on ? "on" : "off"; }

std::string Signals(MachineController& m) {
    const ZORVEKVehicleVisualEffects* fx = m.vVisualEffects.get();
    // A bus without visual effects gets a line saying so, since the signal states are read from
    // the effects.
    if (!fx) return "drive: no visual effects on the bus";
    return fmt::format("drive: signals left {} right {} hazard {}", OnOff(fx->leftSignalOn), OnOff(fx->rightSignalOn),
                       OnOff(fx->hazardOn));
}

std::string Lamps(MachineController& m) {
    static const char* kNames[] = {"off", "near", "far", "dim"};
    const ZORVEKVehicleVisualEffects* fx = m.vVisualEffects.get();
    // The mask keeps the index within the four names, so 5 would read as "near".
    return fmt::format("drive: headlamps {} (city lights {})", kNames[static_cast<int>(m.headlamp) & 3],
                       fx ? fx->cityLights : "?");
}

std::string Wipers(MachineController& m) {
    static const char* kModes[] = {"off", "intermittent", "medium"};
    return fmt::format("drive: wipers {}", kModes[static_cast<int>(m.wiperMode) % 3]);
}

std::string Doors(MachineController& m) {
    const ZORVEKVehicleVisualEffects* fx = m.vVisualEffects.get();
    return fmt::format("drive: doors {}{}", m.isDoorsOpened() ? "opening" : "closing",
                       fx && fx->DoorTimer() > 0.0f ? ", leaves moving" : "");
}

// These are plain functions because the timetable stores function pointers; the key is looked up
// at the tap, not when the timetable is built.
engine::KeyCode LeftKey(const MachineController& m) { return m.leftSignalKey; }
engine::KeyCode RightKey(const MachineController& m) { return m.rightSignalKey; }
engine::KeyCode HazardKey(const MachineController& m) { return m.hazardSignalKey; }
engine::KeyCode LampKey(const MachineController& m) { return m.headlampKey; }
engine::KeyCode WiperKey(const MachineController& m) { return m.wiperKey; }
engine::KeyCode DoorKey(const MachineController& m) { return m.toggleDoorKey; }
}  // namespace

VisualDriveSteps::VisualDriveSteps(engine::ScriptedInputSource& keys, std::ostream& out) : keys_(keys), out_(out) {
    // The doors open and close while the bus still stands; the rest while it drives off.
    steps_ = {
        {0.3f, DoorKey, Doors},     {1.6f, DoorKey, Doors},     {2.0f, LampKey, Lamps},     {2.3f, LampKey, Lamps},
        {2.6f, LampKey, Lamps},     {2.9f, LeftKey, Signals},   {3.3f, LeftKey, Signals},   {3.6f, RightKey, Signals},
        {4.0f, RightKey, Signals},  {4.3f, HazardKey, Signals}, {4.7f, HazardKey, Signals}, {5.0f, WiperKey, Wipers},
        {5.3f, WiperKey, Wipers},   {5.6f, WiperKey, Wipers},
    };
}

void VisualDriveSteps::Step(MachineController& machine, float dt) {
    time_ += dt;
    if (done()) return;
    const Action& action = steps_[next_];
    // Tap and report are exclusive branches, so at least one frame lies between them even when a
    // long dt covers both. The lamp entry at 2.0 s reports from 2.2 s, before the next tap is due
    // at 2.3 s.
    if (!pressed_ && time_ >= action.at) {
        keys_.Tap(action.key(machine));
        pressed_ = true;
    } else if (pressed_ && time_ >= action.at + kReportAfter) {
        out_ << action.report(machine) << '\n';
        pressed_ = false;
        ++next_;
    }
}
