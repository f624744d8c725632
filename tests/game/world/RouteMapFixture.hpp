// Fixture of the route map tests: a small catalogue, the persistent controller and a route page built as a scene would.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"
#include "game/route/GameMode.hpp"
#include "game/world/CityOnMap.hpp"
#include "game/world/LineFromImage.hpp"
#include "game/world/MapMenu.hpp"
#include "game/world/MapRouteListComponent.hpp"
#include "game/world/NewCityMapManager.hpp"
#include "game/world/RouteDetailMenu.hpp"
#include "game/world/RouteScrollView.hpp"
#include "game/world/RouteSelectionMenuV2.hpp"
#include "game/world/UILineRenderer.hpp"
#include "support/EngineFixture.hpp"

/// A - B - C with two tracks T1, T2 on the way from A to B (and back, in reverse order), none
/// between B and C; D joined to nobody. Fares A->B 15000 x 20 and B->C 1000 x 5.
inline constexpr const char* kRouteMapCatalogue = R"({
  "cities": [
    {"id": "A", "name": "Alpha", "station": "StA", "mapPoint": "PA", "mapId": "mA", "vehicleGroupId": "vA",
     "hasGate": true, "neighbors": [
      {"id": "B", "distance": 10, "enterFrom": "G-01", "mapId": "mAB", "tracks": [
        {"name": "T1", "label": "Track one", "enterFrom": "G-01", "mapPoint": "P1", "mapId": "m1", "areaType": 3,
         "vehicleGroupId": "v1", "hasGate": true},
        {"name": "T2", "label": "Track two", "enterFrom": "G-01", "mapPoint": "P2", "mapId": "m2", "areaType": 1,
         "vehicleGroupId": "v2"}]}]},
    {"id": "B", "name": "Beta", "station": "StB", "mapPoint": "PB", "mapId": "mB", "vehicleGroupId": "vB", "neighbors": [
      {"id": "A", "distance": 10, "enterFrom": "G-02", "mapId": "mBA", "tracks": [
        {"name": "T2", "label": "Track two", "enterFrom": "G-02", "mapPoint": "P2", "mapId": "m2", "areaType": 1},
        {"name": "T1", "label": "Track one", "enterFrom": "G-02", "mapPoint": "P1", "mapId": "m1", "areaType": 3}]},
      {"id": "C", "distance": 20, "enterFrom": "G-05", "mapId": "mBC"}]},
    {"id": "C", "name": "Gamma", "station": "StC", "mapPoint": "PC", "mapId": "mC", "neighbors": [
      {"id": "B", "distance": 20, "enterFrom": "G-06", "mapId": "mCB"}]},
    {"id": "D", "name": "Delta", "station": "StD", "mapPoint": "PD", "mapId": "mD", "neighbors": []}
  ],
  "fares": [
    {"cityID": "A", "neighbors": [ {"cityID": "B", "fare": 15000, "passengerPerRoute": 20} ]},
    {"cityID": "B", "neighbors": [ {"cityID": "C", "fare": 1000, "passengerPerRoute": 5} ]}
  ]
})";

// Tests derive from this class, call Build once and then drive the page through Tap and the page's
// own methods. The helpers read the live scene through the pointers that Build fills in, so none
// of them may be used before it. All the links between page, map, list and detail panel are made
// by hand in BuildPage.
class RouteMapFixture : public busgame::test::EngineFixture {
protected:
    // Both sizes go into the marker template, so tests can work out expected marker geometry from
    // them.
    static constexpr float kMarkerWidth = 100.0f;
    static constexpr float kDiameter = 20.0f;

    // The career mode is shared by all tests, so its state is reset here, before a test writes its
    // own saved route. Anything a test puts in it must therefore come after construction.
    RouteMapFixture() { GameMode::CAREER_MODE->ResetState(); }

    /// The controller with the catalogue, then the page; steps once so that both have started.
    void Build(const std::string& catalogue = kRouteMapCatalogue,
               std::map<std::string, engine::Vector2> points = DefaultPoints()) {
        engine::GameObject* object = engine::GameObject::Create("GameController");
        // The object is inactive while its components are added, and is switched on only once the
        // catalogue is loaded and the controller has its database and mode. Activating it earlier
        // would let the controller come alive with those fields unset.
        object->SetActive(false);
        database = object->AddComponent<Database>();
        // A failed ASSERT returns from Build alone and not from the calling test; page and map are
        // then still null.
        ASSERT_TRUE(database->LoadCatalogue(catalogue));
        controller = object->AddComponent<GameController>();
        controller->database = database;
        controller->gameMode = GameMode::CAREER_MODE;
        object->SetActive(true);
        // The template is a local used for a single Instantiate. The lambda keeps its own copy of
        // the points and reaches the fixture through `this`, which is how BuildPage can fill in
        // the page, map and pointer members.
        engine::ObjectTemplate pageTemplate("Test/RouteSelection",
                                            [this, points](engine::GameObject& root) { BuildPage(root, points); });
        engine::Instantiate(pageTemplate);
        Step();
    }

    // The keys match the mapPoint values in the catalogue. Neighbouring points on the way from A
    // to C lie on straight horizontal or vertical runs, so distances are easy to check: 100, 100
    // and 300 from A to B, then 400 on to C.
    static std::map<std::string, engine::Vector2> DefaultPoints() {
        return {{"PA", {100, 100}}, {"P1", {200, 100}}, {"P2", {300, 100}}, {"PB", {300, 400}},
                {"PC", {700, 400}}, {"PD", {900, 900}}};
    }

    // Looks the marker up by city id, not by map point, and gives null for an id that has no
    // marker. Tests compare the result with the map's chosen source and destination.
    CityOnMap* Marker(const std::string& id) const {
        const auto found = map->citiesLookup.find(id);
        return found == map->citiesLookup.end() ? nullptr : found->second.get();
    }
    // Calls the marker's handler directly instead of clicking its Button. The null check stops
    // only this helper, and reports the id that was not found.
    void Tap(const std::string& id) {
        ASSERT_NE(Marker(id), nullptr) << id;
        Marker(id)->OnTap();
    }
    /// Segments of the drawn line, not counting those that go at the end of the frame.
    int Segments() const {
        int count = 0;
        // BuildPage gives the line object no children of its own, so whatever hangs under it was
        // added later by the renderer.
        for (const auto& child : map->UILineRenderer->gameObject().children()) {
            count += child->IsDestroyQueued() ? 0 : 1;
        }
        return count;
    }
    // Reads the button's own active flag, so a button under a hidden parent still counts as shown.
    bool Shown(const engine::Ref<engine::Button>& button) const { return button->gameObject().activeSelf(); }

    // Null until Build has run. These are plain pointers to components that live on the scene's
    // objects; the fixture does not delete them.
    Database* database = nullptr;
    GameController* controller = nullptr;
    RouteSelectionMenuV2* page = nullptr;
    MapMenu* map = nullptr;
    NewCityMapManager* pointer = nullptr;

private:
    void BuildPage(engine::GameObject& root, const std::map<std::string, engine::Vector2>& points) {
        root.AddComponent<engine::RectTransform>();
        page = root.AddComponent<RouteSelectionMenuV2>();
        engine::GameObject* mapObject = Panel("RouteMap", root.transform());
        mapObject->GetComponent<engine::RectTransform>()->SetSizeDelta({1000, 1000});
        mapObject->AddComponent<engine::ScrollRect>();
        map = mapObject->AddComponent<MapMenu>();
        engine::GameObject* content = Panel("MapContent", mapObject->transform());
        content->GetComponent<engine::RectTransform>()->SetSizeDelta({1000, 1000});
        engine::GameObject* holder = Panel("MapPoints", content->transform());
        // Each point becomes an empty panel named after its key, with its position local to the
        // holder. A test can pass other points to Build to move the cities or leave some without a
        // place.
        for (const auto& [name, at] : points) {
            Panel(name, holder->transform())->transform().SetLocalPosition({at.x, at.y, 0.0f});
        }
        engine::GameObject* line = Panel("Line", content->transform());
        auto* renderer = line->AddComponent<UILineRenderer>();
        // The lambda runs for each segment made, possibly long after BuildPage has returned. It
        // captures nothing, which works because Panel is static; the row and marker templates
        // below follow the same pattern.
        renderer->segmentTemplate = std::make_shared<engine::ObjectTemplate>("Test/Segment", [](engine::GameObject& r) {
            r.AddComponent<engine::RectTransform>();
            auto* segment = r.AddComponent<LineFromImage>();
            segment->image = Panel("Image", r.transform())->AddComponent<engine::Image>();
        });
        renderer->size = 3.0f;
        engine::GameObject* legs = Panel("Legs", root.transform());
        auto* list = legs->AddComponent<RouteScrollView>();
        list->rowTemplate = std::make_shared<engine::ObjectTemplate>("Test/Row", [](engine::GameObject& r) {
            r.AddComponent<engine::RectTransform>();
            auto* row = r.AddComponent<MapRouteListComponent>();
            row->OriginText = Panel("O", r.transform())->AddComponent<engine::Text>();
            row->DestinationText = Panel("D", r.transform())->AddComponent<engine::Text>();
            row->DistanceText = Panel("K", r.transform())->AddComponent<engine::Text>();
            row->BGOrigin = Panel("BO", r.transform())->AddComponent<engine::Image>();
            row->BGDestination = Panel("BD", r.transform())->AddComponent<engine::Image>();
            row->BGDistance = Panel("BK", r.transform())->AddComponent<engine::Image>();
        });
        list->Content = Panel("Content", legs->transform())->GetComponent<engine::RectTransform>();
        // Page and map point at each other, and the map also needs the list, line, content and
        // point holder. These links must be in place before the page's first step.
        map->routeScrollView = list;
        map->routeMenu = page;
        page->mapMenu = map;
        map->UILineRenderer = renderer;
        map->mapContent = content;
        map->PositionHolder = &holder->transform();
        map->cityMarkerTemplate = std::make_shared<engine::ObjectTemplate>("Test/Marker", [](engine::GameObject& r) {
            r.AddComponent<engine::RectTransform>()->SetSizeDelta({kMarkerWidth, 30.0f});
            auto* image = r.AddComponent<engine::Image>();
            r.AddComponent<engine::Button>();
            auto* marker = r.AddComponent<CityOnMap>();
            marker->image = image;
            marker->title = Panel("Title", r.transform())->AddComponent<engine::Text>();
            marker->cityDiameter = kDiameter;
        });
        pointer = mapObject->AddComponent<NewCityMapManager>();
        // The value is copied here, so changing newCity after Build does not reach the pointer.
        pointer->newCity = newCity;
        engine::GameObject* button = Panel("Pointer", mapObject->transform());
        button->AddComponent<engine::Button>();
        button->GetComponent<engine::RectTransform>()->SetSizeDelta({80, 40});
        Panel("Arrow", button->transform())->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-30, 0});
        Panel("Text", button->transform());
        pointer->button = button;
        // The order fixes the tab numbers: Source is index 0, Destination 1 and Ready 2. Tests
        // index tabButton with the same numbers.
        for (const char* name : {"Source", "Destination", "Ready"}) {
            page->tabButton.emplace_back(Panel(name, root.transform())->AddComponent<engine::Button>());
        }
        page->nextTabButton = Panel("Next", root.transform())->AddComponent<engine::Button>();
        page->previousTabButton = Panel("Previous", root.transform())->AddComponent<engine::Button>();
        page->resetButton = Panel("Reset", root.transform())->AddComponent<engine::Button>();
        engine::GameObject* detail = Panel("Detail", root.transform());
        // The panel starts hidden, and is hidden before its component is added; tests take its
        // active flag as the sign that the Ready tab is open.
        detail->SetActive(false);
        auto* panel = detail->AddComponent<RouteDetailMenu>();
        panel->incomeText = Panel("Income", detail->transform())->AddComponent<engine::Text>();
        page->goButton = Panel("Go", detail->transform())->AddComponent<engine::Button>();
        // Page and panel share one button, so its interactable state reads the same through either
        // of them.
        panel->confirmButton = page->goButton;
        page->detailPanel = panel;
    }

    // Creates a child that already has a RectTransform, which is why the GetComponent calls in
    // BuildPage can be used without a null check. The page root is not made here and adds its own.
    static engine::GameObject* Panel(const std::string& name, engine::Transform& parent) {
        engine::GameObject* object = engine::GameObject::Create(name, &parent);
        object->AddComponent<engine::RectTransform>();
        return object;
    }

protected:
    /// The new city the pointer watches; set before Build.
    std::string newCity;
};
