// The turn-signal states of the bus (on Old buses also the reverse lamps and the gear key).
#pragma once

#include "game/bus/VehicleState.hpp"

/// No signal. Its input handler is the fallback of every signal state: the signal keys (engine
/// on) and, on Old buses, the gear key.
class SignalOff : public VehicleState {
public:
    void Enter(MachineController& machine) override;
    void HandleInput(MachineController& machine) override;
    /// Enter with the signal sound chosen; only the reverse-lamp state does something.
    virtual void Enter(MachineController& machine, bool doSignalAudio);
    /// Cancels the signal; also called by the visual effects' automatic cancel. Nothing here.
    virtual void Reset(MachineController& machine);

protected:
    /// Right after a state's own key went down: true when it was handled by Reset.
    bool CancelOnKey(MachineController& machine, engine::KeyCode ownKey);
};

class SignalLeft final : public SignalOff {
public:
    using SignalOff::Enter;
    void Enter(MachineController& machine) override;
    void HandleInput(MachineController& machine) override;
    void Reset(MachineController& machine) override;
};

class SignalRight final : public SignalOff {
public:
    using SignalOff::Enter;
    void Enter(MachineController& machine) override;
    void HandleInput(MachineController& machine) override;
    void Reset(MachineController& machine) override;
};

class SignalHazard final : public SignalOff {
public:
    using SignalOff::Enter;
    void Enter(MachineController& machine) override;
    void HandleInput(MachineController& machine) override;
    void Reset(MachineController& machine) override;
};

/// The reverse lamps of an Old bus in reverse gear.
class SignalReverse final : public SignalOff {
public:
    void Enter(MachineController& machine) override;
    void HandleInput(MachineController& machine) override;
    void Enter(MachineController& machine, bool doSignalAudio) override;
    /// The gear key while reversing: back to forward gear.
    void Reset(MachineController& machine) override;
};
