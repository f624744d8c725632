// The touch-input rig as a component of the interface's control object.
#pragma once

// This component only holds the input module's plain rig and switches the active rig; it is
// defined inline here because the core library, which Behaviour comes from, itself builds on input.
#include "engine/core/Behaviour.hpp"
#include "engine/input/InputRig.hpp"

namespace engine {

/// The touch-input rig of a control layer: active while its behaviour is enabled and its object active.
/// Other components find it with GetComponent and configure `rig` (axes, buttons, wheels, switches).
class TouchInputRig : public Behaviour {
public:
    InputRig rig;

    void OnEnable() override { InputRig::SetActive(&rig); }
    void OnDisable() override {
        if (InputRig::active() == &rig) InputRig::SetActive(nullptr);
    }
};

}  // namespace engine
