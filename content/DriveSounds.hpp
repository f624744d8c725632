// The runner's driver's sound step: one press of the horn during the drive.
#pragma once

#include <ostream>

namespace engine {
class ScriptedInputSource;
}

/// Taps the horn key (F12) once, `hornAt` seconds into the drive, so that a recorded drive has the
/// horn in it. Step is called by the driver with the seconds driven so far.
class DriveSounds {
public:
    DriveSounds(engine::ScriptedInputSource& keys, std::ostream& out) : keys_(keys), out_(out) {}

    void Step(float driveTime);
    bool hornPressed() const { return hornPressed_; }

    float hornAt = 1.5f;

private:
    engine::ScriptedInputSource& keys_;
    std::ostream& out_;
    bool hornPressed_ = false;
};
