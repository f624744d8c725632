// The bus's lamps, signals, doors, wipers and strobes as the control states drive them.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/bus/MachineController.hpp"

class VehicleState;

/// The visual effects of the bus. So far it holds what the control states set: the lit signal
/// lamps, the door request, the wiper mode, the strobes, the rear-light levels and the lamp and
/// indicator objects of the template (each optional). The lamp materials, the door animation, the
/// blink timing and the automatic signal cancel come with the lamps' own part.
class ZORVEKVehicleVisualEffects : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> nearLight;
    engine::Ref<engine::GameObject> farLight;
    engine::Ref<engine::GameObject> nearLightIndicator;
    engine::Ref<engine::GameObject> farlightIndicator;
    engine::Ref<engine::GameObject> doorIndicator;
    engine::Ref<engine::GameObject> fuelIndicator;
    engine::Ref<engine::GameObject> hazardIndicator;
    engine::Ref<engine::GameObject> parkIndicator;
    /// Time left of a running door movement; 0 when none runs.
    float doorTimer = 0.0f;

    /// Lamp states last asked for by TurnSignal.
    bool leftSignalOn = false;
    bool rightSignalOn = false;
    bool hazardOn = false;
    bool reverseLampsOn = false;
    /// Sounding TurnSignal calls so far (the signal relay's click).
    int soundedSignalCalls = 0;
    /// The open flag of the last ToggleDoors call, and how many were made.
    bool lastToggleDoorsOpen = false;
    int toggleDoorsCalls = 0;
    bool strobesOn = false;
    /// Emission level names last given: "Off", "Tail" or "On".
    std::string brakeLights = "Off";
    std::string cityLights = "Off";
    /// City light level of the numeric form (1 fully on).
    float cityLightLevel = 0.0f;
    bool collidesWithTrafficCars = true;
    /// Where passengers climb in and step off; any of them may be absent.
    engine::Ref<engine::GameObject> frontBusDoor;
    engine::Ref<engine::GameObject> frontBusStairs;
    engine::Ref<engine::GameObject> rearBusDoor;
    engine::Ref<engine::GameObject> rearBusStairs;
    /// Seats for passengers; 0 means no limit.
    int passengerCountLimit = 0;

    virtual ~ZORVEKVehicleVisualEffects() = default;

    /// `which` is SIGNAL_LEFT, SIGNAL_RIGHT, SIGNAL_HAZARD or SIGNAL_REVERSE (the reverse lamps).
    virtual void TurnSignal(VehicleState* which, bool on, bool sounding);
    /// Starts a door movement from the doors' current open flag.
    virtual void ToggleDoors(bool open);
    /// Stores the mode in the machine's wiperMode.
    virtual void SetWiperMode(MachineController::Wiper mode);
    void SetStrobes(bool on);
    void SetBrakeLights(const std::string& type);
    void SetCityLights(const std::string& type);
    void SetCityLights(float level);
    /// Shows the bus again and restores its collisions with traffic cars after a crane reset.
    void EnableColliderWithTrafficCar();
};
