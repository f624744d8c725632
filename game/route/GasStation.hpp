// A gas station of a track: waits for the bus to rest inside, opens the fuel dialog and runs the refill.
#pragma once

#include <memory>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/physics/PhysicsCallbacks.hpp"
#include "engine/ui/Text.hpp"

class FuelMenu;
class GameController;
class MachineController;
class ZORVEKRigidbodyPause;
class ZORVEKVehicleCameraController;

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class Collider;
class Transform;
class VehicleController;
}  // namespace engine

/// On a trigger in a track scene. The first time the bus enters it after the track loaded, the
/// station waits for the bus to come to rest while the game is going and opens the driving
/// interface's fuel dialog. A payment charges the price, freezes the bus, hides the controls, flies
/// the camera to the pump, runs the counters with the pump sounds and at the end fills the tank to
/// the chosen level and gives control back.
class GasStation : public engine::Behaviour, public engine::PhysicsCallbacks {
public:
    float updateSpeed = 0.05f;
    float refillStep = 1.0f;
    float waitTime = 0.5f;
    std::shared_ptr<engine::AudioClip> beginClip, processClip, endClip;
    engine::Ref<engine::Text> totalPriceText, totalFuelText, priceTopText, priceBottomText;
    engine::Ref<engine::GameObject> zoomPosition, zoomTarget;
    bool beingProcessed = false;
    engine::Ref<engine::GameObject> bus;
    engine::Ref<engine::VehicleController> v_controller;
    engine::Ref<FuelMenu> fuelMenu;
    engine::Ref<MachineController> fuelBus;
    GameController* _gc = nullptr;
    engine::Ref<ZORVEKVehicleCameraController> camController;
    engine::Ref<ZORVEKRigidbodyPause> v_rigidbodyPause;
    float current = 0.0f;
    float _gasPrice = 0.0f;
    float _fuelFinal = 0.0f;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<engine::Camera> mainCamera;

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Preparation();
    void OnMenuClosed();
    void StartRefillAnimation(float gasPrice, float currentFuel);
    void RefillProcess();
    void UpdateGasMachine();
    void ResetGasMachine();
    void EndRefillAnimation();
    void EnableCameraController();
    void PlayClip(const std::shared_ptr<engine::AudioClip>& clip, bool loop);
    void StopClip();
    /// The refill is under way: from the payment until control is given back.
    bool Refilling() const { return refilling_; }

private:
    engine::Routine Wait();
    engine::Routine UpdateText(float total);
    void FlyCameraToPump();

    bool refilling_ = false;
    /// The litres this refill puts in the tank and charges for: those of the slider that fit.
    float litresBought_ = 0.0f;
};
