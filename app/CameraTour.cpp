/*
 * Taps the camera key at a steady pace and listens for the camera changes that follow. Step keeps
 * the time and sends the taps, while the event handler prints each announced mode and notes when
 * the chase camera returns. That note turns the next due tap into the screenshot key, after which
 * Step does nothing more.
 */
#include "app/CameraTour.hpp"

#include "engine/input/InputSource.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"

CameraTour::CameraTour(engine::ScriptedInputSource& keys, std::ostream& out) : keys_(keys), out_(out) {
    EventManager::AddListener<GameplayEvent::VehicleCameraChanged>(this, &CameraTour::OnVehicleCameraChanged);
}

CameraTour::~CameraTour() {
    EventManager::RemoveListener<GameplayEvent::VehicleCameraChanged>(this, &CameraTour::OnVehicleCameraChanged);
}

const char* CameraTour::ModeName(VehicleCameraMode mode) {
    switch (mode) {
        case VehicleCameraMode::SmoothFollow: return "chase (SmoothFollow)";
        case VehicleCameraMode::DriverView: return "driver seat (DriverView)";
        case VehicleCameraMode::DeckView: return "upper deck (DeckView)";
        case VehicleCameraMode::MouseOrbit: return "orbit (MouseOrbit)";
        case VehicleCameraMode::Cinematic_01: return "cinematic (Cinematic_01)";
    }
    return "unknown";
}

void CameraTour::OnVehicleCameraChanged(const GameplayEvent::VehicleCameraChanged& message) {
    out_ << "busgame: camera " << ModeName(message.mode) << '\n';
    // A SmoothFollow message that comes before the first tap does not count as a finished cycle.
    if (presses_ > 0 && message.mode == VehicleCameraMode::SmoothFollow) cycled_ = true;
}

void CameraTour::Step(float dt) {
    time_ += dt;
    GameController* gc = GameController::Instance();
    if (screenshotPressed_ || gc == nullptr || !gc->playerBus || time_ < start) return;
    // Zero means no tap is planned yet. The clock also runs while there is no bus, so a bus first
    // seen at 3 s is tapped for at 3 s, then at 4 s and 5 s with the default interval.
    if (nextPress_ == 0.0f) nextPress_ = time_;
    if (time_ < nextPress_) return;
    nextPress_ += interval;
    if (cycled_) {
        keys_.Tap(engine::KeyCode::H);
        screenshotPressed_ = true;
        out_ << "busgame: press [H] for a screenshot\n";
        return;
    }
    keys_.Tap(engine::KeyCode::C);
    ++presses_;
}
