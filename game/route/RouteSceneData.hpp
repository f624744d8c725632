// The gate data of a track scene: its gates with their portals, and the lookups used to place the bus.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/math/Vector.hpp"
#include "game/core/Gate.hpp"

namespace engine {
class Transform;
}

/// The component on a track scene's object tagged "SceneData". The gates are shared records: the
/// route's gate history keeps the same objects as entered and exited gates.
///
/// Nothing happens when the component is created; the route scene controller calls Initialize
/// each time the track loads.
class RouteSceneData : public engine::Behaviour {
public:
    enum class Type { County = 0, City = 1 };

    Type sceneType = Type::City;
    std::vector<std::shared_ptr<Gate>> gates;
    engine::Vector3 areaMax = engine::Vector3::zero();
    engine::Vector3 areaMin = engine::Vector3::zero();
    /// Raised when any portal of the track is driven into.
    engine::Event<> OnHit;
    std::map<std::string, std::shared_ptr<Gate>> gateLookup;
    float tolerance = 5.0f;

    float xMax() const { return areaMax.x + tolerance; }
    float zMax() const { return areaMax.z + tolerance; }
    float xMin() const { return areaMin.x - tolerance; }
    float zMin() const { return areaMin.z - tolerance; }

    /// Rebuilds the lookup from the gates, copies each portal's pose into its gate, activates the
    /// portals and gives each a RouteScenePortal whose hits reach OnHit. In the career the
    /// terminal "S-01" is switched off; its sign text is "Terminal".
    void Initialize();
    /// The gate of that id; null, with the error "Gate not found in gateLookup: <id>", when the
    /// lookup lacks it.
    std::shared_ptr<Gate> GetGate(const std::string& id) const;
    /// The gates whose id is not in `exceptId`, in array order.
    std::vector<std::shared_ptr<Gate>> GetGateExcept(const std::vector<std::string>& exceptId) const;
    /// The gate nearest to the player; the earlier one on a tie; null when none is nearer than 99999.
    std::shared_ptr<Gate> GetNearestGate(const engine::Transform& player) const;
    /// The first gate flagged isEntry, or null.
    std::shared_ptr<Gate> GetEntryGate() const;
    /// The first gate whose isEntryDestScene is `destScene`, or null.
    std::shared_ptr<Gate> GetEntryGate(const std::string& destScene) const;
    /// The first open road gate: road width above 0 and a portal whose box collider is a trigger.
    std::shared_ptr<Gate> GetExitGate() const;
    /// The angles of `oldEuler` followed by a half turn about `basedOn` in the rotated frame, 0 to 360.
    static engine::Vector3 Turn180(const engine::Vector3& oldEuler, const engine::Vector3& basedOn);
    /// Raises OnHit.
    void RouteScenePortal_OnHit();

    void OnDestroy() override;

private:
    void PrepareGate(const std::shared_ptr<Gate>& gate);
};
