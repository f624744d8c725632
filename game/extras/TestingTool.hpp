// The developer overlay of the gameplay scene: teleport to a gate, riders straight onto the bus, an empty
// tank, and the switches of the HUD's floating button and the track's buildings and traffic.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/GameController.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/route/RouteSceneData.hpp"

namespace engine {
class Button;
class Dropdown;
class InputField;
}  // namespace engine

/// Lives beside the driving interface. Its three panels (teleport, passengers, time) start hidden;
/// the back-quote key shows and hides them. Its public operations are what the panels' buttons are
/// bound to when the scene is built.
class TestingTool : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> teleportObj;
    engine::Ref<engine::GameObject> passengerObj;
    engine::Ref<engine::GameObject> timeObj;
    /// The current track's gates, filled by Refresh.
    engine::Ref<engine::Dropdown> dropdownPortal;
    engine::Ref<engine::Button> getPortalButton;
    engine::Ref<engine::Button> goPortalButton;
    /// Parent of the passenger rows; each row is made from rowTemplate and carries a PassengerToolMenu.
    engine::Ref<engine::GameObject> itemsContainer;
    std::shared_ptr<const engine::ObjectTemplate> rowTemplate;
    /// Row key ("source-destination") to that row's count field, in the order the rows were made.
    std::vector<std::pair<std::string, engine::Ref<engine::InputField>>> inputFields;
    engine::Ref<engine::InputField> timeInput;
    engine::Ref<engine::Button> timeChangeButton;
    /// Its image shows the state of GameController::testRefresh: green while set, red while not.
    engine::Ref<engine::Button> ggRefreshButton;
    bool visible = true;
    bool hudFloatVisible = true;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void ToggleVisible();
    /// Lists the current track's gates with the bus's distance to each portal.
    void Refresh();
    /// Puts the bus, at rest, at the gate chosen in the dropdown.
    void Go();
    /// One row per unordered pair of the route's cities, the later-listed city as source.
    void ShowCityPassengers();
    /// Puts the riders typed into the rows onto the bus.
    void AddPassenger();
    void ClearPassenger();
    /// Pays the fares of the riders bound for the current track, without the drop-off sequence.
    void TriggerFarePayment();
    void ToggleGGRefresh();
    void ToggleHUDFloat();
    void ToggleBuildings();
    static void ToggleTraffic();
    /// The time panel has no behaviour.
    void ChangeTime() {}
    void EmptyFuel();

    /// The gate list found by the last Refresh; null before one found the track's data.
    RouteSceneData* sceneData() const { return _sceneData.get(); }

private:
    /// Stops at a field that holds no whole number; false then.
    bool AddRow(const std::string& key, const engine::InputField& field);

    engine::Ref<GameController> _gc;
    engine::Ref<RouteSceneController> _sceneControl;
    engine::Ref<RouteSceneData> _sceneData;
};
