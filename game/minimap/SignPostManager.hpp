// Junction sign boards: one slot per road leaving a junction, filled from the lane network and the route.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/packages/traffic/TSLanes.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/route/SignPostController.hpp"
#include "game/traffic/TSTrafficLight.hpp"

class GameController;
class MinimapController;
class RouteSceneController;
struct Gate;

/// A junction board: its slots and the templates giving the labels their placement.
class SignPostSlotsHolder_v2 : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> IconSlotTemplate, LabelWithoutIconTemplate, LabelWithIconTemplate;
    std::vector<SignSlot> Slots;

    /// Every slot's icon off and its label empty.
    void Awake() override;
    /// Writes one slot: the text in upper case, the arrow turned for the connector direction (left 0,
    /// right 1, straight 2). Nothing for a position beyond the slots.
    void SetSlot(int position, int direction, const std::string& text);
};

/// The sign boards before one junction of a track. The exits are connectors of the lane approaching
/// the junction; each is labelled with the gate it leads to, and the exit the minimap's guidance path
/// takes with the route's destination gate. Refilled after every change of the minimap's default path.
class SignPostManager : public engine::Behaviour {
public:
    using PointReference = TSTrafficLight::TSPointReference;
    /// Label of an exit that no gate claims.
    static constexpr const char* kDefaultLabel = "Kota";

    std::vector<engine::Ref<SignPostSlotsHolder_v2>> signBoards;
    float refreshMinVal = 2.0f;
    float refreshMaxVal = 10.0f;
    float signRange = 250.0f;
    /// The junction's exits: the approach lane (the same for all), connector, point.
    std::vector<PointReference> pointsReference;

    void Awake() override;
    void OnDestroy() override;

    void SetDirty();
    /// The exit the minimap path takes, or none.
    std::optional<PointReference> GetSelectedConnector() const;
    void Setup(const PointReference& selected);
    std::vector<PointReference> FilterPointReferences() const;
    SignPostSlotsHolder_v2* GetSuitableHolder(int requiredSlotNum);
    /// The scene's gates ordered by distance from the end of the selected exit's lane, the destination first.
    std::vector<std::shared_ptr<Gate>> SortGates(const std::vector<std::shared_ptr<Gate>>& gates,
                                                 const PointReference& selected) const;
    /// The destination gate's exit: the selected one when it is still among `exits`.
    static std::optional<PointReference> GetNearestConnector(const Gate& gate, const PointReference& selected,
                                                             const std::vector<PointReference>& exits);
    /// Another gate's exit: the one whose connector ends nearest to the gate.
    std::optional<PointReference> GetNearestConnector(const Gate& gate, const std::vector<PointReference>& exits) const;

    bool filled() const { return _filled; }

private:
    engine::Routine TryToSetup();
    const std::vector<engine::TSLane>* Lanes() const;
    const engine::TSLaneConnector* ConnectorOf(const PointReference& exit) const;
    bool IsDestination(const Gate& gate) const;

    bool _filled = false;
    engine::Ref<GameController> _gc;
    engine::Ref<MinimapController> _minimap;
    engine::Ref<RouteSceneController> _sceneControl;
};
