// Prepares every shader once when its scene starts, so the first frames do not stall on it.
#pragma once

#include "engine/core/Behaviour.hpp"

class ShaderWarm : public engine::Behaviour {
public:
    void Start() override;
};
