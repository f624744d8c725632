// Strobe and beacon accessories: they join their bus's strobe controller and bring their animations.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"
#include "game/bus/StrobeSystem.hpp"

namespace engine {
class Texture2D;
}
class StrobesController;

/// A strobe lamp accessory of one group. Its colours are the group's: two strobes of one group share
/// whatever colours were set last.
class Strobe : public engine::Behaviour {
public:
    StrobeSystem::GroupId groupId = StrobeSystem::GroupId::FrontMain;
    std::shared_ptr<engine::Texture2D> animationTex;
    std::string defaultColor = "Red Green Blue";
    StrobeSystem::Group* group = nullptr;
    engine::Ref<StrobesController> controller;

    StrobeSystem::Group* GetGroup() const;
    /// Stores the colours in the group and asks for a rebuild; nothing without a group.
    void SetColor(engine::Color color1, engine::Color color2, engine::Color color3);
    void SetDefaultColor();
    void SupportColors(const std::function<void(bool, bool, bool)>& callback) const;

    void Awake() override;
};

/// A beacon accessory: its animation is the one of the data asset's beacons.
class StrobeBeacon : public engine::Behaviour {
public:
    engine::Ref<StrobesController> controller;
    void Awake() override;
};
