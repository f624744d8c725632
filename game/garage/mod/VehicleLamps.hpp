// The lamps of a mod vehicle: groups of lamp renderers whose glow follows the switches, the driving
// inputs and a free-running turn-signal relay.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "game/garage/mod/VehiclePart.hpp"

class VehicleLamps : public VehiclePart {
public:
    /// The switch states that drive the groups, all off at first.
    struct IsOn {
        bool headlightNear = false;
        bool headlightFar = false;
        /// Hazard warning.
        bool alarm = false;
        bool leftSignal = false;
        bool rightSignal = false;
        bool doors = false;
        bool fuel = false;
        bool parking = false;
        /// Headlight flash.
        bool dim = false;
    };

    /// One lamp group: its renderers and the glow level last applied to them.
    class Lamps {
    public:
        explicit Lamps(VehicleLamps* owner = nullptr) : parent(owner) {}
        VehicleLamps* parent;
        std::shared_ptr<const engine::MaterialPropertyBlock> currentBlock;
        std::vector<engine::Ref<engine::MeshRenderer>> renderers;

        /// Adds every mesh renderer under the object (inactive ones too) and makes its materials lamps.
        void RegisterObject(engine::GameObject* object);
        /// Applies a glow level, unless it is the one applied last; destroyed renderers are dropped.
        void SetBlock(const std::shared_ptr<const engine::MaterialPropertyBlock>& block);
    };

    /// The three glow levels: "_glowTexMultiply" 0, 1 and 2; each new VehicleLamps makes them anew.
    static std::shared_ptr<const engine::MaterialPropertyBlock> blockOff, blockMid, blockOn;
    /// Half a period of the turn-signal relay.
    static constexpr float turnRelayInterval = 0.25f;

    Lamps cityLight{this}, brake{this}, frontReverse{this}, backReverse{this}, frontHazard{this}, rearHazard{this},
        signalTurnLeft{this}, signalTurnRight{this}, indFuel{this}, indAlarm{this}, indParking{this}, indDoors{this},
        indNearLight{this}, indFarLight{this};
    /// Every material of a registered lamp; filled, not read.
    std::set<std::shared_ptr<engine::Material>> usedMaterials;
    IsOn isOn;
    float turnRelayTime = 0.0f;
    bool turnRelayIsOn = false;
    bool TurnRelayIsOn() const { return turnRelayIsOn; }
    /// Not read.
    bool triggerTurnsOff = false;
    float wasSteerInput = 0.0f;

    VehicleLamps();
    /// A copy's groups are its own and start empty.
    VehicleLamps(const VehicleLamps& other);
    VehicleLamps& operator=(const VehicleLamps&) = delete;

    /// Adds the object's renderers to the group of a lamp part type; other types are ignored.
    void RegisterLamp(engine::GameObject* object, PartType lampType);
    /// The group a part type lights, or nullptr.
    Lamps* GroupOf(PartType lampType);

    void Update() override;

    bool IsPredefined() const override { return true; }
    bool HideInSceneTree() const override { return true; }
    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }

private:
    void UpdateRelay(float dt);
    bool MovedBackwards() const;
    /// The vehicle's place last frame, for the reverse lamps.
    engine::Vector3 lastPosition_;
    bool hasLastPosition_ = false;
};
