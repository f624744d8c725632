#include "content/DriveSounds.hpp"

#include "engine/input/InputSource.hpp"
#include "engine/input/KeyCode.hpp"

void DriveSounds::Step(float driveTime) {
    if (hornPressed_ || driveTime < hornAt) return;
    keys_.Tap(engine::KeyCode::F12);
    hornPressed_ = true;
    out_ << "drive: horn key pressed\n";
}
