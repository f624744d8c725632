/*
 * Taps two horn keys by drive time; a flag per key keeps later steps from repeating it, and one
 * late step can tap both.
 */
#include "content/DriveSounds.hpp"

#include "engine/input/InputSource.hpp"
#include "engine/input/KeyCode.hpp"

void DriveSounds::Step(float driveTime) {
    if (!hornPressed_ && driveTime >= hornAt) {
        keys_.Tap(engine::KeyCode::F12);
        hornPressed_ = true;
        out_ << "drive: horn key pressed\n";
    }
    if (!firstSlotPressed_ && driveTime >= firstSlotAt) {
        keys_.Tap(engine::KeyCode::F1);
        firstSlotPressed_ = true;
        out_ << "drive: horn 1 key pressed\n";
    }
}
