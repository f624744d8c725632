/*
 * Reacts to accessories being fitted. WheelRegistration listens for the loaded event and, for each
 * wheel reference, finds the tyre object through the controller's containers, hangs the rim under
 * it and gives its transform to the physics wheel of the same index. TireRimLink hooks both of its
 * containers and checks the rim's type after a spawn in either, because a new tyre needs its parts
 * switched just as a new rim does. Both classes take their registrations back in OnDestroy.
 */
#include "game/garage/WheelAccessories.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/core/EventManager.hpp"
#include "game/garage/AccessoryContainer.hpp"
#include "game/garage/VehicleAccessoryController.hpp"

namespace {

// Gives null for an unknown container id, a null or empty container, and a fitted object without a
// T, so callers need a single test.
template <class T>
T* FittedComponent(const VehicleAccessoryController& controller, const std::string& containerID) {
    const auto& containers = controller.ContainerByID();
    const auto it = containers.find(containerID);
    if (it == containers.end() || !it->second || !it->second->spawnedAccessoryObject) return nullptr;
    return it->second->spawnedAccessoryObject->GetComponent<T>();
}

template <class T>
engine::GameObject* At(const std::vector<engine::Ref<T>>& list, int index) {
    // The sign is tested before the cast, because -1 converted to size_t would be a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

}  // namespace

void TireObject::ToggleParts(bool value) {
    for (auto& part : toggleParts) {
        if (part) part->SetActive(value);
    }
}

void WheelRegistration::Awake() {
    if (!vController) vController = GetComponent<engine::VehicleController>();
    EventManager::AddListener<GameplayEvent::OnAccessoriesLoaded>(this, &WheelRegistration::OnAccessoriesLoaded);
}

void WheelRegistration::OnDestroy() {
    EventManager::RemoveListener<GameplayEvent::OnAccessoriesLoaded>(this, &WheelRegistration::OnAccessoriesLoaded);
}

void WheelRegistration::OnAccessoriesLoaded(const GameplayEvent::OnAccessoriesLoaded& message) {
    if (message.accessoryController != nullptr) RegisterWheel(*message.accessoryController);
}

void WheelRegistration::RegisterWheel(VehicleAccessoryController& controller) {
    engine::VehicleController* vehicle = vController.get();
    for (std::size_t i = 0; i < wheelContainers.size(); ++i) {
        const WheelContainerReference& r = wheelContainers[i];
        auto* tire = FittedComponent<TireObject>(controller, r.tireContainerID);
        engine::GameObject* tireObject = tire != nullptr ? At(tire->tires, r.tireObjectIndex) : nullptr;
        // Without a tyre object there is nothing to hang the rim on or to drive, so the whole
        // reference is skipped and the physics wheel keeps the transform it had.
        if (tireObject == nullptr) continue;
        if (auto* velg = FittedComponent<VelgObject>(controller, r.velgContainerID)) {
            if (engine::GameObject* rim = At(velg->velgs, r.velgObjectIndex)) {
                rim->transform().SetParent(&tireObject->transform(), true);
            }
        }
        engine::Log::Info("tireTransform:" + tireObject->name());
        // More references than physics wheels: the extra ones have no wheel to drive.
        if (vehicle != nullptr && i < vehicle->wheels.size()) {
            vehicle->wheels[i].wheelTransform = &tireObject->transform();
        }
    }
}

void TireRimLink::Awake() { Link(); }

void TireRimLink::Link() {
    OnDestroy();
    if (tireContainer) tireContainer->AddOnAccessorySpawned(this, [this] { CheckRimType(); });
    if (rimContainer) rimContainer->AddOnAccessorySpawned(this, [this] { CheckRimType(); });
}

void TireRimLink::OnDestroy() {
    if (tireContainer) tireContainer->RemoveOnAccessorySpawned(this);
    if (rimContainer) rimContainer->RemoveOnAccessorySpawned(this);
}

void TireRimLink::CheckRimType() {
    const Accessory* rim = rimContainer ? rimContainer->SpawnedAccessory() : nullptr;
    // Type 17 passes false and hides the parts; another type passes true, which shows them again
    // after a wide rim is replaced. With no rim fitted the parts stay as they are.
    if (rim != nullptr) ToggleTireParts(rim->type != WideRimType);
}

void TireRimLink::ToggleTireParts(bool value) {
    // A rim can be spawned while the tyre container is still empty; the hook on the tyre container
    // repeats the check once a tyre arrives.
    if (!tireContainer || !tireContainer->spawnedAccessoryObject) return;
    if (auto* tire = tireContainer->spawnedAccessoryObject->GetComponent<TireObject>()) tire->ToggleParts(value);
}
