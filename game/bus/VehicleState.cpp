/*
 * Owns the one object of each control state and publishes it through the constants of
 * VehicleState, so machines can switch state by assigning a pointer and compare states by address.
 * It also holds the default behaviour and the helpers that the concrete states share: key queries,
 * the HUD event, the gear flip and the dashboard lamps. The helpers take the machine as an
 * argument, because a state object belongs to no particular bus.
 */
#include "game/bus/VehicleState.hpp"

#include "engine/input/Input.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/VehicleStateBody.hpp"
#include "game/bus/VehicleStateEngine.hpp"
#include "game/bus/VehicleStateGear.hpp"
#include "game/bus/VehicleStateLamps.hpp"
#include "game/bus/VehicleStateRear.hpp"
#include "game/bus/VehicleStateSignal.hpp"
#include "game/bus/ZORVEKVehicleAudio.hpp"
#include "game/bus/ZORVEKVehicleStandardInput.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"

namespace {
// One object of each state for the whole run, made before main like the game states.
EngineOff engineOff;
EngineOn engineOn;
HeadlampOff headlampOff;
HeadlampNear headlampNear;
HeadlampFar headlampFar;
HeadlampDim headlampDim;
StrobesOff strobesOff;
StrobesOn strobesOn;
SignalOff signalOff;
SignalLeft signalLeft;
SignalRight signalRight;
SignalHazard signalHazard;
SignalReverse signalReverse;
RearBrake rearBrake;
RearCity rearCity;
RearOff rearOff;
BlinkingState blinking;
DoorOpen doorOpen;
DoorClose doorClose;
WiperOff wiperOff;
WiperIntermittent wiperIntermittent;
WiperMedium wiperMedium;
ReverseOff reverseOff;
ReverseOn reverseOn;
ParkingOff parkingOff;
ParkingOn parkingOn;
}  // namespace

// These constants are plain addresses of static objects, so they are set before any dynamic
// initialisation runs and are never null, even for code that runs before main.
EngineOff* const VehicleState::ENGINE_OFF = &engineOff;
EngineOn* const VehicleState::ENGINE_ON = &engineOn;
HeadlampOff* const VehicleState::HEADLAMP_OFF = &headlampOff;
HeadlampNear* const VehicleState::HEADLAMP_NEAR = &headlampNear;
HeadlampFar* const VehicleState::HEADLAMP_FAR = &headlampFar;
HeadlampDim* const VehicleState::HEADLAMP_DIM = &headlampDim;
StrobesOff* const VehicleState::STROBES_OFF = &strobesOff;
StrobesOn* const VehicleState::STROBES_ON = &strobesOn;
SignalOff* const VehicleState::SIGNAL_OFF = &signalOff;
SignalLeft* const VehicleState::SIGNAL_LEFT = &signalLeft;
SignalRight* const VehicleState::SIGNAL_RIGHT = &signalRight;
SignalHazard* const VehicleState::SIGNAL_HAZARD = &signalHazard;
SignalReverse* const VehicleState::SIGNAL_REVERSE = &signalReverse;
RearBrake* const VehicleState::REAR_BRAKE = &rearBrake;
RearCity* const VehicleState::REAR_CITY = &rearCity;
RearOff* const VehicleState::REAR_OFF = &rearOff;
BlinkingState* const VehicleState::BLINKING = &blinking;
DoorOpen* const VehicleState::DOOR_OPEN = &doorOpen;
DoorClose* const VehicleState::DOOR_CLOSE = &doorClose;
WiperOff* const VehicleState::WIPER_OFF = &wiperOff;
WiperIntermittent* const VehicleState::WIPER_INTERMITTENT = &wiperIntermittent;
WiperMedium* const VehicleState::WIPER_MEDIUM = &wiperMedium;
ReverseOff* const VehicleState::REVERSE_OFF = &reverseOff;
ReverseOn* const VehicleState::REVERSE_ON = &reverseOn;
ParkingOff* const VehicleState::PARKING_OFF = &parkingOff;
ParkingOn* const VehicleState::PARKING_ON = &parkingOn;

const std::array<VehicleState*, 26>& VehicleState::States() {
    // Built on the first call. The size is part of the type: with a state too many this does not
    // compile, but with one too few the last element would silently be null, so a new state needs
    // the count changed here and in the header.
    static const std::array<VehicleState*, 26> states{
        ENGINE_OFF,    ENGINE_ON,   HEADLAMP_OFF,       HEADLAMP_NEAR, HEADLAMP_FAR,   HEADLAMP_DIM, STROBES_OFF,
        STROBES_ON,    SIGNAL_OFF,  SIGNAL_LEFT,        SIGNAL_RIGHT,  SIGNAL_HAZARD,  SIGNAL_REVERSE, REAR_BRAKE,
        REAR_CITY,     REAR_OFF,    BLINKING,           DOOR_OPEN,     DOOR_CLOSE,     WIPER_OFF,
        WIPER_INTERMITTENT, WIPER_MEDIUM, REVERSE_OFF,  REVERSE_ON,    PARKING_OFF,    PARKING_ON};
    return states;
}

void VehicleState::Enter(MachineController&) {}

// Repeats the effects of Enter on each call, so a state whose Enter must run only once per change
// has to override this, as the engine, door and wiper states do.
void VehicleState::HandleInput(MachineController& machine) { Enter(machine); }

void VehicleState::TriggerHUDChanged(MachineController& machine) {
    // A machine that is not controllable still changes its states, but without announcing them to
    // the HUD.
    if (machine.IsControllable()) {
        EventManager::TriggerEvent(GameplayEvent::HUDChanged(&machine));
    }
}

bool VehicleState::KeyDown(engine::KeyCode key) { return engine::Input::GetKeyDown(key); }

bool VehicleState::KeyUp(engine::KeyCode key) { return engine::Input::GetKeyUp(key); }

void VehicleState::FlipGear(MachineController& machine) {
    // EngineOn::Enter reads this flag to choose the reverse state, so a flip made while the engine
    // is off takes effect there at the next start.
    machine.gearStateForward = !machine.gearStateForward;
    // Audio is optional; without it the gear still flips and the axes are still synchronised.
    if (machine.vAudio) {
        machine.vAudio->DoGearChangeAudio();
    }
    // Comes after the flip so that the axes are matched to the new direction, not the old one.
    machine.SyncAxisScale();
}

void VehicleState::SetIndicator(MachineController& machine, Indicator which, bool show) {
    ZORVEKVehicleVisualEffects* effects = machine.vVisualEffects.get();
    if (effects == nullptr) {
        return;
    }
    // Points at the reference inside the effects rather than at the object, so one check after the
    // switch covers all four lamps. It stays null for a value outside the enumerators.
    engine::Ref<engine::GameObject>* lamp = nullptr;
    switch (which) {
        case Indicator::Door: lamp = &effects->doorIndicator; break;
        case Indicator::Fuel: lamp = &effects->fuelIndicator; break;
        case Indicator::Hazard: lamp = &effects->hazardIndicator; break;
        case Indicator::Park: lamp = &effects->parkIndicator; break;
    }
    // The first test covers the pointer, the second the reference it points to, which is empty
    // when the bus has no such lamp.
    if (lamp != nullptr && *lamp) {
        (*lamp)->SetActive(show);
    }
}
