// Small components left on scene objects by hand: a child counter, a mover and a few without behaviour.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"

namespace engine {
class Material;
class Transform;
}  // namespace engine

/// Counts the children of `trans` every frame (0 without one).
class ChildCounter : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> trans;
    int childs = 0;

    void Update() override;
};

/// Moves its object along its own forward axis at `speed` units per second.
class ObjectTest : public engine::Behaviour {
public:
    float speed = 0.0f;

    void Update() override;
};

class tst : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Material>> materials;
};

class ExampleVariable : public engine::Behaviour {
public:
    engine::Color ExampleColor1, ExampleColor2;
};

class FarCameraController : public engine::Behaviour {};

/// In the editor it hides itself and keeps its object at the origin; at run time it does nothing.
class NotEditable : public engine::Behaviour {};
