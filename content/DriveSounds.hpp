// The runner's driver's sound step: one press of the horn and one of the first horn slot.
#pragma once

#include <ostream>

namespace engine {
class ScriptedInputSource;
}

/// Taps the horn key (F12) once, `hornAt` seconds into the drive, and the first horn slot's key
/// (F1: the player's own horn when one is applied in the garage) once at `firstSlotAt`, so that a
/// recorded drive has both in it. Step is called by the driver with the seconds driven so far.
class DriveSounds {
public:
    DriveSounds(engine::ScriptedInputSource& keys, std::ostream& out) : keys_(keys), out_(out) {}

    void Step(float driveTime);
    bool hornPressed() const { return hornPressed_; }

    float hornAt = 1.5f;
    float firstSlotAt = 4.0f;

private:
    engine::ScriptedInputSource& keys_;
    std::ostream& out_;
    bool hornPressed_ = false;
    bool firstSlotPressed_ = false;
};
