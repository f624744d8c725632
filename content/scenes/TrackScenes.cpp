#include "content/scenes/TrackScenes.hpp"

#include "content/scenes/SceneDressing.hpp"
#include "content/scenes/TrackLanes.hpp"
#include "content/scenes/TrackJunctionSigns.hpp"
#include "content/scenes/TrackMinimapTile.hpp"

#include <cmath>
#include <memory>
#include <optional>

#include "content/scenes/TrackServices.hpp"
#include "content/scenes/TrackWeather.hpp"
#include "content/scenes/TrackSignPosts.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "game/core/Gate.hpp"
#include "game/core/TagManager.hpp"
#include "game/extras/SceneTestingTool.hpp"
#include "game/route/RouteSceneData.hpp"

namespace {
constexpr float kSlabThickness = 1.0f;
constexpr float kRoadLength = 200.0f;
constexpr float kPortalHeight = 6.0f;
/// Where the terminal lies: on the sample road a little past its start, so a bus placed there is
/// never at the world origin (which a saved career reads as "no position").
constexpr engine::Vector3 kTerminalPosition{0.0f, 0.0f, 5.0f};
/// Road gates lie on a circle round the track's middle, each facing into the track: "G-01" at the
/// near end of the straight road, "G-02" at its far end, "G-03" to the left of the near end (clear
/// of the way in from the terminal, which comes from the right).
constexpr engine::Vector3 kTrackMiddle{TrackScenes::kRoadX, 0.0f, 100.0f};
constexpr float kGateCircle = 80.0f;
constexpr float kDegToRad = 0.017453292f;

/// Bearing of a gate from the track's middle, degrees clockwise from +z; none for an unknown id.
std::optional<float> GateBearing(const std::string& id) {
    if (id == "G-01") return 180.0f;
    if (id == "G-02") return 0.0f;
    if (id == "G-03") return 240.0f;
    return std::nullopt;
}

/// A portal object at `position` facing `yaw`, with a trigger box across the road.
engine::GameObject* Portal(const std::string& name, engine::Transform& parent, engine::Vector3 position, float yaw,
                           float width) {
    engine::GameObject* portal = engine::GameObject::Create(name, &parent);
    portal->transform().SetPosition(position);
    portal->transform().SetEulerAngles({0.0f, yaw, 0.0f});
    auto* box = portal->AddComponent<engine::BoxCollider>();
    box->SetSize({width, kPortalHeight, 1.0f});
    box->SetCenter({0.0f, kPortalHeight * 0.5f, 0.0f});
    box->SetIsTrigger(true);
    return portal;
}

std::shared_ptr<Gate> MakeGate(const std::string& id, engine::GameObject* portal, float roadWidth, float deadZone) {
    auto gate = std::make_shared<Gate>();
    gate->id = id;
    gate->portal = engine::Ref<engine::GameObject>(portal);
    gate->roadWidth = roadWidth;
    gate->deadZone = deadZone;
    return gate;
}

void BuildRoad(engine::Transform& parent) {
    engine::GameObject* road = engine::GameObject::Create("TrackRoad", &parent);
    road->transform().SetPosition({TrackScenes::kRoadX, -kSlabThickness * 0.5f, kRoadLength * 0.5f});
    road->AddComponent<engine::BoxCollider>()->SetSize({TrackScenes::kRoadWidth + 2.0f, kSlabThickness, kRoadLength});
}

/// The developer switch of the track's buildings: every roadside house the dressing put up.
void PlaceTestingTool(engine::GameObject& root) {
    auto* tool = engine::GameObject::Create("SceneTestingTool", &root.transform())->AddComponent<SceneTestingTool>();
    for (engine::Transform* t : root.GetComponentsInChildren<engine::Transform>(true)) {
        if (t->gameObject().name() == SceneDressing::kRoadsideName && t->Find("Wall") != nullptr) {
            tool->Buildings.emplace_back(&t->gameObject());
        }
    }
}

void BuildRestorePoint(engine::Transform& parent) {
    engine::GameObject* point = engine::GameObject::Create("RestorePointTrigger", &parent);
    point->SetTag(TagManager::RestorePoint);
    point->transform().SetPosition({TrackScenes::kRoadX, 0.0f, kRoadLength * 0.5f});
    auto* box = point->AddComponent<engine::BoxCollider>();
    box->SetSize({TrackScenes::kRoadWidth, 4.0f, 4.0f});
    box->SetCenter({0.0f, 2.0f, 0.0f});
    box->SetIsTrigger(true);
}
}  // namespace

const std::vector<TrackScenes::TrackLayout>& TrackScenes::Tracks() {
    // Gate ids as the catalogue's "enterFrom" names them: a city's gate towards a neighbour is the
    // one the neighbour's way enters it by; a road's gates are named from the city at each end.
    static const std::vector<TrackLayout> tracks = {
        {"Cendana", true, {{"G-01", "Tirtapura"}, {"G-02", "Karangsegara"}}},
        {"Tirtapura", true, {{"G-01", "Wanasari"}, {"G-02", "Cendana"}}},
        {"Wanasari", true, {{"G-01", ""}, {"G-02", ""}, {"G-03", ""}}},
        {"Batugading", true, {{"G-01", "Mojolangu"}, {"G-02", "Wanasari"}}},
        {"Karangsegara", true, {{"G-01", ""}, {"G-02", ""}, {"G-03", ""}}},
        {"Sekarwangi", true, {{"G-01", ""}, {"G-02", ""}, {"G-03", ""}}},
        {"Mojolangu", true, {{"G-01", ""}, {"G-02", ""}, {"G-03", ""}}},
        {"Pandanaran", true, {{"G-01", "Ngarasari"}, {"G-02", "Mojolangu"}}},
        {"Ngarasari", true, {{"G-01", "Karangsegara"}, {"G-02", "Pandanaran"}}},
        {"Cendana_Tirtapura_01", false, {{"G-01", ""}, {"G-02", ""}}},
        {"Cendana_Tirtapura_02", false, {{"G-01", ""}, {"G-02", ""}}},
        {"Port_Cendana_Karangsegara", false, {{"G-02", ""}, {"G-01", ""}}},
        {"Tirtapura_Wanasari_01", false, {{"G-01", ""}, {"G-02", ""}}},
        {"Toll_Wanasari_Batugading", false, {{"G-01", ""}, {"G-02", ""}}},
        {"Karangsegara_Sekarwangi_01", false, {{"G-01", ""}, {"G-02", ""}}},
        {"Sekarwangi_Wanasari_01", false, {{"G-01", ""}, {"G-02", ""}}},
        {"Sekarwangi_Wanasari_02", false, {{"G-01", ""}, {"G-02", ""}}},
        {"Batugading_Mojolangu_01", false, {{"G-01", ""}, {"G-02", ""}}},
        {"Toll_Sekarwangi_Mojolangu_01", false, {{"G-01", ""}, {"G-02", ""}}},
        {"Mojolangu_Pandanaran_01", false, {{"G-01", ""}, {"G-02", ""}}},
        {"Pandanaran_Ngarasari_01", false, {{"G-01", ""}, {"G-02", ""}}},
        {"Port_Ngarasari_Karangsegara_01", false, {{"G-01", ""}, {"G-02", ""}}},
    };
    return tracks;
}

void TrackScenes::Register() {
    for (const TrackLayout& track : Tracks()) {
        engine::SceneManager::RegisterScene(track.name, [&track](engine::Scene&) { Build(track); });
    }
}

void TrackScenes::Build(const TrackLayout& track) {
    engine::GameObject* root = engine::GameObject::Create("SceneData");
    root->SetTag(TagManager::SceneData);
    auto* data = root->AddComponent<RouteSceneData>();
    data->sceneType = track.isCity ? RouteSceneData::Type::City : RouteSceneData::Type::County;
    data->areaMin = {kRoadX - 50.0f, 0.0f, -10.0f};
    data->areaMax = {kRoadX + 50.0f, 0.0f, kRoadLength + 10.0f};
    engine::Transform& parent = root->transform();
    if (track.isCity) {
        engine::GameObject* terminal = Portal("Portal S-01", parent, kTerminalPosition, 0.0f, kRoadWidth);
        data->gates.push_back(MakeGate("S-01", terminal, 0.0f, 0.0f));
    }
    std::optional<engine::Vector3> firstGate;
    for (const GateLayout& gateLayout : track.roadGates) {
        const std::optional<float> bearing = GateBearing(gateLayout.id);
        if (!bearing) {
            continue;
        }
        const engine::Vector3 at{kTrackMiddle.x + kGateCircle * std::sin(*bearing * kDegToRad), 0.0f,
                                 kTrackMiddle.z + kGateCircle * std::cos(*bearing * kDegToRad)};
        engine::GameObject* portal = Portal("Portal " + gateLayout.id, parent, at, *bearing + 180.0f, kRoadWidth);
        auto gate = MakeGate(gateLayout.id, portal, kRoadWidth, kDeadZone);
        gate->isEntryDestScene = gateLayout.isEntryDestScene;
        data->gates.push_back(std::move(gate));
        TrackSignPosts::AtGate(parent, gateLayout.id, at, *bearing + 180.0f);
        if (!firstGate) firstGate = at;
    }
    TrackSignPosts::Welcome(parent, firstGate.value_or(kTerminalPosition));
    BuildRoad(parent);
    BuildRestorePoint(parent);
    TrackLanes::Build(parent);
    TrackJunctionSigns::Place(parent, track.name);
    TrackServices::Place(parent, track.name, track.isCity);
    SceneDressing::Dress(*root);
    PlaceTestingTool(*root);
    root->AddComponent<TrackMinimapTile>()->track = track.name;
    TrackWeather::Place(parent, track.name, track.isCity);
}
