// Test fixture of the bus tests: a headless engine, a game controller in the career mode and a bus
// object with the control state machine and its neighbours (optionally on a physics body and wheels).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/VehicleState.hpp"
#include "game/bus/VehicleStateBody.hpp"
#include "game/bus/VehicleStateEngine.hpp"
#include "game/bus/VehicleStateGear.hpp"
#include "game/bus/VehicleStateLamps.hpp"
#include "game/bus/VehicleStateRear.hpp"
#include "game/bus/VehicleStateSignal.hpp"
#include "game/bus/ZORVEKRigidbodyPause.hpp"
#include "game/bus/ZORVEKVehicleAudio.hpp"
#include "game/bus/ZORVEKVehicleStandardInput.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/Player.hpp"
#include "game/core/UIEvent.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/GameState.hpp"
#include "support/EngineFixture.hpp"

namespace busgame::test {

/// The shared state objects keep latches across tests (they live for the whole run); each test
/// starts from the values the states are made with.
inline void ResetSharedStateLatches() {
    for (VehicleState* state : {static_cast<VehicleState*>(VehicleState::REAR_BRAKE),
                                static_cast<VehicleState*>(VehicleState::REAR_CITY),
                                static_cast<VehicleState*>(VehicleState::REAR_OFF)}) {
        static_cast<RearLight*>(state)->m_prevBrakes = false;
    }
    for (DoorClose* door : {static_cast<DoorClose*>(VehicleState::DOOR_CLOSE),
                            static_cast<DoorClose*>(VehicleState::DOOR_OPEN)}) {
        door->doorKeyPressed = false;
    }
}

class BusRig : public EngineFixture {
protected:
    BusRig() {
        ResetSharedStateLatches();
        GameMode::CAREER_MODE->ResetState();
        GameState::NOT_STARTED->Clear();
        engine::GameObject* holder = engine::GameObject::Create("GameController");
        player = holder->AddComponent<Player>();
        controller = holder->AddComponent<GameController>();
        controller->player = player;
        controller->gameMode = GameMode::CAREER_MODE;
        EventManager::AddListener<GameplayEvent::HUDChanged>(
            ListenerIdentity::Of(this), [this](const GameplayEvent::HUDChanged&) { ++hudReports; });
        EventManager::AddListener<GameplayEvent::GiveDim>(
            ListenerIdentity::Of(this), [this](const GameplayEvent::GiveDim& e) { dims.push_back(e.IsOn); });
        EventManager::AddListener<UIEvent::ShowPopup>(
            ListenerIdentity::Of(this), [this](const UIEvent::ShowPopup& e) { popups.push_back(e.parameter); });
        EventManager::AddListener<UIEvent::ShowLoading>(
            ListenerIdentity::Of(this), [this](const UIEvent::ShowLoading& e) { loadings.push_back(e.show); });
    }

    ~BusRig() override {
        EventManager::RemoveListener<GameplayEvent::HUDChanged>(ListenerIdentity::Of(this));
        EventManager::RemoveListener<GameplayEvent::GiveDim>(ListenerIdentity::Of(this));
        EventManager::RemoveListener<UIEvent::ShowPopup>(ListenerIdentity::Of(this));
        EventManager::RemoveListener<UIEvent::ShowLoading>(ListenerIdentity::Of(this));
    }

    /// A bus of the given series on a body without gravity or wheels (its speed is whatever velocity
    /// a test gives it), with the lamp and indicator objects. It starts at the next frame.
    MachineController* MakeBus(MachineController::Series series = MachineController::Series::Old) {
        bus = engine::GameObject::Create("Bus");
        // Built inactive, as a template instance is: every component wakes once all are there.
        bus->SetActive(false);
        body = bus->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetMass(10000.0f);
        vehicle = bus->AddComponent<engine::VehicleController>();
        input = bus->AddComponent<ZORVEKVehicleStandardInput>();
        audio = bus->AddComponent<ZORVEKVehicleAudio>();
        GiveSounds();
        effects = bus->AddComponent<ZORVEKVehicleVisualEffects>();
        pause = bus->AddComponent<ZORVEKRigidbodyPause>();
        effects->nearLight = Lamp("NearLight");
        effects->farLight = Lamp("FarLight");
        effects->doorIndicator = Lamp("DoorIndicator");
        effects->fuelIndicator = Lamp("FuelIndicator");
        effects->hazardIndicator = Lamp("HazardIndicator");
        effects->parkIndicator = Lamp("ParkIndicator");
        machine = bus->AddComponent<MachineController>();
        machine->busSeries = series;
        machine->meterPerLiter = 2.0f;
        machine->updateInSeconds = 0.5f;
        bus->SetActive(true);
        return machine;
    }

    /// Ten seconds of silence named `name`: long enough that a cue is still sounding when a test looks.
    static std::shared_ptr<engine::AudioClip> Cue(const char* name) {
        return engine::AudioClip::Create(name, std::vector<float>(80000, 0.0f), 1, 8000);
    }

    /// The engine and transmission loops (off until the start sequence) and the cues' clips.
    void GiveSounds() {
        auto loopSource = [this](const char* name) {
            engine::GameObject* object = engine::GameObject::Create(name, &bus->transform());
            auto* source = object->AddComponent<engine::AudioSource>();
            source->SetClip(Cue(name));
            source->SetEnabled(false);
            return engine::Ref<engine::AudioSource>(source);
        };
        audio->engine.audioSource = loopSource("EngineLoop");
        audio->engineExtras.transmissionAudioSource = loopSource("TransmissionLoop");
        audio->engine.stopAudioClip = Cue("stop");
        audio->gearChangeClip = Cue("gear");
        audio->dimmer.dimmerClip = Cue("dimmer");
        audio->airBrake.brakeAudioClip = Cue("airbrake");
        audio->handbrake.handbrakeClip = Cue("handbrake");
    }

    /// One-shots of the clip `name` sounding now on the bus.
    int Sounding(const std::string& name) const {
        int count = 0;
        for (engine::AudioSource* source : bus->GetComponentsInChildren<engine::AudioSource>()) {
            if (source->clip() && source->clip()->name() == name && source->isPlaying()) ++count;
        }
        return count;
    }

    engine::GameObject* Lamp(const char* name) {
        engine::GameObject* lamp = engine::GameObject::Create(name, &bus->transform());
        lamp->SetActive(false);
        return lamp;
    }

    /// Taps a key: runs the frame that sees it go down and the one that sees it go up, so that the
    /// next press is a new one.
    void Press(engine::KeyCode key) {
        keys().Tap(key);
        Step(2);
    }

    /// Starts the bus's engine and waits for the end of the start sequence.
    void StartEngine() {
        Press(machine->turnEngineKey);
        StepSeconds(2.6f);
    }

    Player* player = nullptr;
    GameController* controller = nullptr;
    engine::GameObject* bus = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::VehicleController* vehicle = nullptr;
    ZORVEKVehicleStandardInput* input = nullptr;
    ZORVEKVehicleAudio* audio = nullptr;
    ZORVEKVehicleVisualEffects* effects = nullptr;
    ZORVEKRigidbodyPause* pause = nullptr;
    MachineController* machine = nullptr;

    int hudReports = 0;
    std::vector<bool> dims;
    std::vector<std::shared_ptr<PopupParam>> popups;
    std::vector<bool> loadings;
};

}  // namespace busgame::test
