/*
 * Builds the content of the route selection page: a scrollable map with named points, the list of
 * route legs, the tabs and the detail panel with its confirm button. City points come from a fixed
 * table and track points are interpolated between them, so a city missing from the table gets no
 * point and its ways get no tracks. BuildMap gives MapMenu the holder of these points and
 * templates for the city markers, line segments and leg rows, none of which are created here. The
 * page and the map refer to each other, so the page component must exist before Build is called.
 */
#include "content/scenes/RouteMapPage.hpp"

#include <map>
#include <memory>
#include <set>

#include "content/scenes/UiBuilder.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Database.hpp"
#include "game/world/CityOnMap.hpp"
#include "game/world/LineFromImage.hpp"
#include "game/world/MapMenu.hpp"
#include "game/world/MapRouteListComponent.hpp"
#include "game/world/NewCityMapManager.hpp"
#include "game/world/RouteDetailMenu.hpp"
#include "game/world/RouteScrollView.hpp"
#include "game/world/RouteSelectionMenuV2.hpp"
#include "game/world/UILineRenderer.hpp"

namespace {
// The map window and its content both take this size, and the coordinates in CityPoints lie within
// it.
constexpr engine::Vector2 kMapSize{1600.0f, 1000.0f};
constexpr engine::Vector2 kMarkerSize{160.0f, 40.0f};
constexpr float kCityDiameter = 40.0f;
// Used for the row template and for the list's rowHeight. The two must agree, or rows would
// overlap or leave gaps.
constexpr float kRowHeight = 40.0f;
constexpr engine::Color kLineColor{0.0f, 0.693069f, 1.0f, 1.0f};
constexpr float kLineSize = 6.0f;

// The function inside describes how to build a marker on an empty root object. SwitchState(false)
// comes last, when the image, the title and the diameter are already set.
std::shared_ptr<const engine::ObjectTemplate> MarkerTemplate() {
    return std::make_shared<engine::ObjectTemplate>("RouteMap/CityMarker", [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>()->SetSizeDelta(kMarkerSize);
        auto* image = root.AddComponent<engine::Image>();
        image->sprite = "UI/CityCircle";
        auto* button = root.AddComponent<engine::Button>();
        button->targetGraphic = image;
        auto* marker = root.AddComponent<CityOnMap>();
        marker->image = image;
        marker->title = UiBuilder::Label("Title", &root.transform(), "");
        marker->cityDiameter = kCityDiameter;
        marker->SwitchState(false);
    });
}

// The picture is on a child object, apart from the root that carries LineFromImage. It takes no
// touches, so a line crossing a marker does not block it.
std::shared_ptr<const engine::ObjectTemplate> SegmentTemplate() {
    return std::make_shared<engine::ObjectTemplate>("RouteMap/LineSegment", [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>();
        auto* line = root.AddComponent<LineFromImage>();
        engine::GameObject* stretched = UiBuilder::Panel("Image", &root.transform());
        line->image = stretched->AddComponent<engine::Image>();
        line->image->raycastTarget = false;
    });
}

std::shared_ptr<const engine::ObjectTemplate> RowTemplate() {
    return std::make_shared<engine::ObjectTemplate>("RouteMap/LegRow", [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>()->SetSizeDelta({600.0f, kRowHeight});
        auto* row = root.AddComponent<MapRouteListComponent>();
        // Makes one table cell: a background box with a label inside. The background goes out
        // through the reference and the label through the return value, so one call fills both
        // fields of a column.
        const auto cell = [&root](const std::string& name, engine::Ref<engine::Image>& background) {
            engine::GameObject* box = UiBuilder::Panel("BG" + name, &root.transform());
            background = box->AddComponent<engine::Image>();
            return UiBuilder::Label(name, &box->transform(), "");
        };
        row->OriginText = cell("Origin", row->BGOrigin);
        row->DestinationText = cell("Destination", row->BGDestination);
        row->DistanceText = cell("Distance", row->BGDistance);
    });
}

// The object's name is the link to the catalogue: the mapPoint string of a city or track becomes
// the name of its point.
void MapPoint(engine::Transform& holder, const std::string& name, engine::Vector2 at) {
    engine::GameObject* point = UiBuilder::Panel(name, &holder);
    point->transform().SetLocalPosition({at.x, at.y, 0.0f});
}

/// One point per city and one per track of every way, the tracks spread along the way's line.
void BuildMapPoints(engine::Transform& holder, const Database& database) {
    std::map<std::string, engine::Vector2> cityAt;
    for (const auto& city : RouteMapPage::CityPoints()) {
        MapPoint(holder, city.mapPoint, city.at);
        cityAt[city.mapPoint] = city.at;
    }
    // The scene is still being built: the catalogue's lookups by id are not filled yet.
    std::map<std::string, std::string> pointOfCity;
    // Maps a city's id to its point name, because neighbours are given by id while the coordinates
    // are kept by point name. Null cities are skipped, and if an id occurs twice the later city
    // wins.
    for (const auto& city : database.cities) {
        if (city) pointOfCity[city->id] = city->mapPoint;
    }
    // Names of the track points made so far. A track met again, for instance when both end cities
    // list the same way, keeps its first point instead of getting a second one.
    std::set<std::string> placed;
    for (const auto& city : database.cities) {
        // A null city gives an empty list, so the body below can use city without testing it.
        for (const City::Neighbor& way : city ? city->neighbors : std::vector<City::Neighbor>{}) {
            const auto next = pointOfCity.find(way.id);
            // A way is left out if its neighbour is not in the catalogue, it has no track list, or
            // either end has no coordinates. The count checks also keep the [] lookups below from
            // adding cities at the origin.
            if (next == pointOfCity.end() || !way.tracks || cityAt.count(city->mapPoint) == 0 ||
                cityAt.count(next->second) == 0) {
                continue;
            }
            const engine::Vector2 from = cityAt[city->mapPoint];
            const engine::Vector2 to = cityAt[next->second];
            // One more than the number of tracks, so that no point lands on a city. Three tracks
            // from MapCendana (200, 500) to MapTirtapura (550, 700) give four steps and shares of
            // 0.25, 0.5 and 0.75, which puts them at (287.5, 550), (375, 600) and (462.5, 650).
            const float steps = static_cast<float>(way.tracks->size() + 1);
            for (std::size_t k = 0; k < way.tracks->size(); ++k) {
                const City::Track& track = (*way.tracks)[k];
                if (!placed.insert(track.mapPoint).second) {
                    continue;
                }
                // The share follows the track's place in the list, so a track skipped as a
                // duplicate leaves its gap and the others do not move up.
                const float share = static_cast<float>(k + 1) / steps;
                MapPoint(holder, track.mapPoint, {from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share});
            }
        }
    }
}

MapMenu* BuildMap(engine::Transform& parent, RouteSelectionMenuV2& page, const Database& database) {
    engine::GameObject* mapObject = UiBuilder::Panel("RouteMap", &parent);
    UiBuilder::Place(*mapObject, {0.0f, 0.0f}, kMapSize);
    auto* scroll = mapObject->AddComponent<engine::ScrollRect>();
    auto* map = mapObject->AddComponent<MapMenu>();
    engine::GameObject* content = UiBuilder::Panel("MapContent", &mapObject->transform());
    UiBuilder::Place(*content, {0.0f, 0.0f}, kMapSize);
    auto* picture = content->AddComponent<engine::Image>();
    picture->sprite = RouteMapPage::kMapTexture;
    // The background lets touches through, so it does not take those meant for the map.
    picture->raycastTarget = false;
    scroll->content = content->GetComponent<engine::RectTransform>();
    scroll->viewport = mapObject->GetComponent<engine::RectTransform>();
    // The points and the route line are both children of the content, so they scroll together with
    // the picture.
    engine::GameObject* holder = UiBuilder::Panel("MapPoints", &content->transform());
    BuildMapPoints(holder->transform(), database);
    engine::GameObject* line = UiBuilder::Panel("RouteLine", &content->transform());
    auto* renderer = line->AddComponent<UILineRenderer>();
    renderer->segmentTemplate = SegmentTemplate();
    renderer->color = kLineColor;
    renderer->size = kLineSize;

    // The leg list hangs on the page and not on the map content, so scrolling the map leaves it in
    // place.
    engine::GameObject* legs = UiBuilder::Panel("RouteLegs", &parent);
    auto* list = legs->AddComponent<RouteScrollView>();
    list->rowTemplate = RowTemplate();
    list->rowHeight = kRowHeight;
    list->Viewport = legs->GetComponent<engine::RectTransform>();
    list->Content = UiBuilder::Panel("Content", &legs->transform())->GetComponent<engine::RectTransform>();

    map->routeScrollView = list;
    map->routeMenu = &page;
    map->UILineRenderer = renderer;
    map->cityMarkerTemplate = MarkerTemplate();
    map->mapContent = content;
    map->PositionHolder = &holder->transform();

    auto* pointer = mapObject->AddComponent<NewCityMapManager>();
    pointer->newCity = RouteMapPage::kNewCity;
    engine::Button* pointerButton = UiBuilder::Button("NewCityButton", &mapObject->transform(), "");
    // Child 0 the arrow, child 1 the text.
    engine::GameObject* arrow = UiBuilder::Panel("Arrow", &pointerButton->gameObject().transform());
    // The button already has its caption as first child. Moving the arrow to index 0 pushes the
    // caption to index 1, where the next line looks for its Text; without the move that lookup
    // would reach the arrow.
    arrow->transform().SetSiblingIndex(0);
    pointerButton->gameObject().transform().GetChild(1)->gameObject().GetComponent<engine::Text>()->SetText("New city");
    pointer->button = &pointerButton->gameObject();
    return map;
}
}  // namespace

// The table is built on the first call and kept for the rest of the run, so the returned reference
// stays valid.
const std::vector<RouteMapPage::CityPoint>& RouteMapPage::CityPoints() {
    static const std::vector<CityPoint> points = {
        {"MapCendana", {200.0f, 500.0f}},      {"MapTirtapura", {550.0f, 700.0f}},
        {"MapWanasari", {900.0f, 650.0f}},     {"MapBatugading", {1300.0f, 700.0f}},
        {"MapKarangsegara", {300.0f, 250.0f}}, {"MapSekarwangi", {750.0f, 320.0f}},
        {"MapMojolangu", {1200.0f, 380.0f}},   {"MapPandanaran", {1100.0f, 120.0f}},
        {"MapNgarasari", {600.0f, 80.0f}},
    };
    return points;
}

void RouteMapPage::Build(engine::GameObject& root, RouteSelectionMenuV2& page, const Database& database) {
    engine::Transform& at = root.transform();
    page.mapMenu = BuildMap(at, page, database);
    engine::GameObject* tabs = UiBuilder::Panel("Tabs", &at);
    page.tabPanel = tabs->GetComponent<engine::RectTransform>();
    // The order of the labels is the order of tabButton, so index 0 is the source tab and index 2
    // the ready tab.
    for (const char* label : {"1. Source", "2. Destination", "3. Ready"}) {
        page.tabButton.emplace_back(UiBuilder::Button(std::string("Tab ") + label, &tabs->transform(), label));
    }
    page.previousTabButton = UiBuilder::Button("PreviousTabButton", &at, "Previous");
    page.nextTabButton = UiBuilder::Button("NextTabButton", &at, "Next");
    page.resetButton = UiBuilder::Button("ResetButton", &at, "Reset");
    // The panel starts hidden and holds the Ready button, which therefore cannot be pressed until
    // the panel is shown.
    engine::GameObject* detail = UiBuilder::Panel("RouteDetail", &at, false);
    auto* panel = detail->AddComponent<RouteDetailMenu>();
    UiBuilder::Label("IncomeLabel", &detail->transform(), "Expected income");
    panel->incomeText = UiBuilder::Label("Income", &detail->transform(), "-");
    engine::Button* ready = UiBuilder::Button("GoButton", &detail->transform(), "Ready");
    panel->confirmButton = ready;
    // The page and the detail panel share this one button, so a change made through either field
    // affects both.
    page.goButton = ready;
    page.detailPanel = panel;
    // The listener holds a Ref and tests it before the call, so a click that comes after the page
    // is gone does nothing.
    engine::Ref<RouteSelectionMenuV2> bound(&page);
    ready->onClick.AddListener([bound] {
        if (bound) bound->OnClickReady(false);
    });
}
