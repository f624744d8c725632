// Freezes and resumes the bus body on request; so far only the request flag.
#pragma once

#include "engine/core/Behaviour.hpp"

/// The bus body's pause. The game states, the route and the engine start write `pause`; the body
/// follows at its next physics step once the bus has a rigid body.
class ZORVEKRigidbodyPause : public engine::Behaviour {
public:
    /// Requested state: true freezes the body.
    bool pause = false;
};
