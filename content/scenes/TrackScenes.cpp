#include "content/scenes/TrackScenes.hpp"

#include <memory>

#include "content/scenes/TrackSignPosts.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "game/core/Gate.hpp"
#include "game/core/TagManager.hpp"
#include "game/route/RouteSceneData.hpp"

namespace {
constexpr float kSlabThickness = 1.0f;
constexpr float kRoadLength = 200.0f;
constexpr float kPortalHeight = 6.0f;
/// Where the terminal lies: on the sample road a little past its start, so a bus placed there is
/// never at the world origin (which a saved career reads as "no position").
constexpr engine::Vector3 kTerminalPosition{0.0f, 0.0f, 5.0f};
/// The road gates' places and facings, in the order of a track's road gates.
constexpr engine::Vector3 kGatePositions[] = {{TrackScenes::kRoadX, 0.0f, 20.0f}, {TrackScenes::kRoadX, 0.0f, 180.0f}};
constexpr float kGateYaws[] = {0.0f, 180.0f};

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

const std::vector<TrackScenes::TrackSpec>& TrackScenes::Tracks() {
    // Gate ids as the catalogue's "enterFrom" names them: a city's gate towards a neighbour is the
    // one the neighbour's way enters it by; a road's gates are named from the city at each end.
    static const std::vector<TrackSpec> tracks = {
        {"Cendana", true, {{"G-01", "Tirtapura"}, {"G-02", "Karangsegara"}}},
        {"Tirtapura", true, {{"G-01", "Wanasari"}, {"G-02", "Cendana"}}},
        {"Wanasari", true, {{"G-01", "Batugading"}, {"G-02", "Tirtapura"}}},
        {"Batugading", true, {{"G-01", ""}}},
        {"Karangsegara", true, {{"G-02", ""}}},
        {"Cendana_Tirtapura_01", false, {{"G-01", ""}, {"G-02", ""}}},
        {"Cendana_Tirtapura_02", false, {{"G-01", ""}, {"G-02", ""}}},
        {"Port_Cendana_Karangsegara", false, {{"G-02", ""}, {"G-01", ""}}},
        {"Tirtapura_Wanasari_01", false, {{"G-01", ""}, {"G-02", ""}}},
        {"Toll_Wanasari_Batugading", false, {{"G-01", ""}, {"G-02", ""}}},
    };
    return tracks;
}

void TrackScenes::Register() {
    for (const TrackSpec& track : Tracks()) {
        engine::SceneManager::RegisterScene(track.name, [&track](engine::Scene&) { Build(track); });
    }
}

void TrackScenes::Build(const TrackSpec& track) {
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
    for (std::size_t i = 0; i < track.roadGates.size() && i < std::size(kGatePositions); ++i) {
        const GateSpec& gateSpec = track.roadGates[i];
        engine::GameObject* portal =
            Portal("Portal " + gateSpec.id, parent, kGatePositions[i], kGateYaws[i], kRoadWidth);
        auto gate = MakeGate(gateSpec.id, portal, kRoadWidth, kDeadZone);
        gate->isEntryDestScene = gateSpec.isEntryDestScene;
        data->gates.push_back(std::move(gate));
        TrackSignPosts::AtGate(parent, gateSpec.id, kGatePositions[i], kGateYaws[i]);
    }
    TrackSignPosts::Welcome(parent, kGatePositions[0]);
    BuildRoad(parent);
    BuildRestorePoint(parent);
}
