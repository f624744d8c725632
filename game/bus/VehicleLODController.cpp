/*
 * Switches parts of the bus model on and off as the vehicle camera changes mode. Start subscribes
 * to the camera event and applies the main camera's current mode; later events take the same path,
 * from SetCameraMode through OptionsOf to SetItemsActive. Start also moves the player's bus
 * between layers, which does not depend on the mode.
 */
#include "game/bus/VehicleLODController.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/render/Camera.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"

namespace {
using O = VehicleLODController::LODOptions;
// By mode 0 .. 7: SmoothFollow, DriverView, DeckView, MouseOrbit, Cinematic_01, Flycam, FrontView, FollowTop.
constexpr O kOptions[] = {
    {true, false, true, false}, {false, true, true, false}, {false, true, true, false}, {true, false, true, false},
    {true, false, false, true}, {false, false, false, false}, {false, false, false, false}, {true, false, false, true},
};

// Descends even below objects on another layer, so a match deeper in the tree is still moved.
void MoveLayer(engine::GameObject& object, int from, int to) {
    if (object.layer() == from) object.SetLayer(to);
    for (const auto& child : object.children()) MoveLayer(*child, from, to);
}
}  // namespace

VehicleLODController::LODOptions VehicleLODController::OptionsOf(VehicleCameraMode mode) {
    const int index = static_cast<int>(mode);
    // Values 5 to 7 have a row although VehicleCameraMode names only 0 to 4. A value such as 8 or
    // -1 gets all flags false, which hides every item.
    if (index < 0 || index >= static_cast<int>(std::size(kOptions))) return {};
    return kOptions[index];
}

void VehicleLODController::Start() {
    EventManager::AddListener<GameplayEvent::VehicleCameraChanged>(this, &VehicleLODController::OnVehicleCameraChanged);
    engine::Camera* main = engine::Camera::main();
    // Without this controller the items keep their current visibility until the first camera
    // event.
    if (auto* cameraController = main ? main->GetComponent<ZORVEKVehicleCameraController>() : nullptr) {
        SetCameraMode(cameraController->mode);
    }
    SetExteriorPlayerLayer();
}

void VehicleLODController::OnDestroy() {
    // The registration holds this object's pointer, so it must not outlive the object.
    EventManager::RemoveListener<GameplayEvent::VehicleCameraChanged>(this, &VehicleLODController::OnVehicleCameraChanged);
}

void VehicleLODController::OnVehicleCameraChanged(const GameplayEvent::VehicleCameraChanged& event) {
    SetCameraMode(event.mode);
}

void VehicleLODController::SetCameraMode(VehicleCameraMode mode) { SetItemsActive(OptionsOf(mode)); }

void VehicleLODController::SetItemsActive(const LODOptions& o) {
    for (const LODItem& item : items) {
        if (!item.Object) continue;
        // In DriverView, an item marked HighExterior and LowExterior is shown through LowExterior,
        // while one marked only HighExterior is hidden. An item with no mark is hidden in every
        // mode.
        const bool shown = (item.HighExterior && o.highExterior) || (item.LowExterior && o.lowExterior) ||
                           (item.HighInterior && o.highInterior) || (item.LowInterior && o.lowInterior);
        item.Object->gameObject().SetActive(shown);
    }
}

void VehicleLODController::SetExteriorPlayerLayer() {
    const GameController* game = GameController::Instance();
    if (!game || game->playerBus.get() != &gameObject()) return;
    const int exterior = engine::LayerMask::NameToLayer("Exterior");
    const int player = engine::LayerMask::NameToLayer("Player");
    if (exterior < 0 || player < 0) return;
    // Starting at the children leaves the layer of the bus object itself unchanged.
    for (const auto& child : gameObject().children()) MoveLayer(*child, exterior, player);
}
