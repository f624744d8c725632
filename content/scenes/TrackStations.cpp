/*
 * Lays out where passengers wait and where the bus stops for them. Place adds the spawner
 * controller and then branches: a city gets a station for each gate with a portal, a toll road
 * gets nothing more, and any other road gets street spawners for both directions. A station is
 * aligned to the straight line from its gate to the track's middle, and its StationStops component
 * refers to the spawner and the trigger boxes. After the scene-loaded event that component waits
 * for its next Update, then switches off the points that do not belong to the gate the bus came in
 * by.
 */
#include "content/scenes/TrackStations.hpp"

#include <cmath>

#include "content/scenes/TrackScenes.hpp"
#include "content/templates/PassengerTemplates.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/Gate.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/TagManager.hpp"
#include "game/route/PassengerSpawner.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/route/RouteSceneData.hpp"

namespace {
constexpr engine::Vector3 kTrackMiddle{TrackScenes::kRoadX, 0.0f, 100.0f};
/// The terminal's lead-in: the bus leaves the terminal straight ahead this far before it turns.
constexpr float kTerminalLeadIn = 20.0f;
constexpr float kStopDepth = 4.0f;
constexpr float kStopHeight = 4.0f;
// Both sizes are across, up and along the stop's facing; the yaw is applied to the object, not to
// the box.
constexpr engine::Vector3 kStationBox{3.0f, 1.0f, 8.0f};
constexpr engine::Vector3 kStreetBox{3.0f, 1.0f, 5.0f};
constexpr float kRadToDeg = 57.29578f;

engine::GameObject* StopTrigger(const std::string& name, const char* tag, engine::Transform& parent,
                                engine::Vector3 at, float yaw) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    object->SetTag(tag);
    object->transform().SetPosition(at);
    object->transform().SetEulerAngles({0.0f, yaw, 0.0f});
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize({TrackScenes::kRoadWidth, kStopHeight, kStopDepth});
    // Raising the centre by half the height stands the box on its object's origin, so it spans 0
    // to 4 metres upwards.
    box->SetCenter({0.0f, kStopHeight * 0.5f, 0.0f});
    box->SetIsTrigger(true);
    return object;
}

PassengerSpawner* Spawner(const std::string& name, engine::Transform& parent, engine::Vector3 at, float yaw,
                          engine::Vector3 size, PassengerSpawner::Type type, const std::string& gateId) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    object->transform().SetPosition(at);
    object->transform().SetEulerAngles({0.0f, yaw, 0.0f});
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter({0.0f, size.y * 0.5f, 0.0f});
    // Only its shape is read: a trigger, so that the track's dressing does not take it for a road.
    box->SetIsTrigger(true);
    auto* spawner = object->AddComponent<PassengerSpawner>();
    spawner->spawnLocation = type;
    spawner->gates = {gateId};
    spawner->minDistPassengers = 0.8f;
    for (const std::string& model : PassengerTemplates::ModelNames()) {
        // A model whose template does not load is left out, so the spawner's list can be shorter
        // than the list of names, or even empty.
        if (auto figure = engine::Resources::LoadTemplate("Passenger/" + model)) {
            spawner->passengerTemplates.push_back(std::move(figure));
        }
    }
    return spawner;
}

/// Left of a facing `yaw` (degrees clockwise from +z), on the ground.
engine::Vector3 LeftOf(float yaw) {
    // Yaw 0 gives (-1, 0, 0), yaw 90 gives (0, 0, 1) and yaw 180 gives (1, 0, 0), so opposite
    // driving directions get opposite kerbs.
    const float r = yaw / kRadToDeg;
    return {-std::cos(r), 0.0f, std::sin(r)};
}

// The gate must have a portal, since it is dereferenced at once; Place checks this before calling.
void PlaceStation(engine::Transform& parent, engine::Transform& drops, const Gate& gate) {
    const engine::Transform& portal = gate.portal->transform();
    const bool terminal = gate.id == RouteSceneController::kTerminalGate;
    engine::Vector3 from = terminal ? portal.position() + portal.forward() * kTerminalLeadIn : portal.position();
    // Both ends of the line now lie at height 0, so the portal's own height changes neither the
    // yaw nor the distances along the line.
    from.y = 0.0f;
    engine::Vector3 way = kTrackMiddle - from;
    // Scaling to unit length lets the distances below count in metres. The start must not coincide
    // with kTrackMiddle, or the length divided by would be zero.
    way = way * (1.0f / way.magnitude());
    // Passing x before z gives degrees clockwise from +z, as SetEulerAngles and LeftOf use them
    // here: a way of (1, 0, 0) yields 90.
    const float yaw = std::atan2(way.x, way.z) * kRadToDeg;
    engine::GameObject* holder = engine::GameObject::Create("Station " + gate.id, &parent);
    auto* stops = holder->AddComponent<StationStops>();
    stops->gateId = gate.id;
    // The pickup lies 50 metres along the line and the drop point 30, so an arriving bus reaches
    // the drop point first.
    const engine::Vector3 pickup = from + way * TrackStations::kPickupDistance;
    // The waiting area lies 8 metres left of the pickup trigger and 2 metres further along.
    PassengerSpawner* spawner = Spawner("StationSpawner " + gate.id, holder->transform(),
                                        pickup + LeftOf(yaw) * TrackStations::kKerbOffset + way * 2.0f, yaw,
                                        kStationBox, PassengerSpawner::Type::Station, gate.id);
    stops->spawner = engine::Ref<PassengerSpawner>(spawner);
    // Under the spawner, so that it goes with the spawner where no one waits (the destination).
    stops->pickupPoint = engine::Ref<engine::GameObject>(
        StopTrigger("PickupPoint " + gate.id, TagManager::PickupPoint, spawner->transform(), pickup, yaw));
    // The terminal is only ever a route's start, where no one gets off.
    if (!terminal) {
        // The drop point hangs under the shared drops object, so it does not depend on the spawner
        // staying active. For the terminal the reference stays empty, which Update tests for.
        stops->dropPoint = engine::Ref<engine::GameObject>(StopTrigger(
            "DropPoint " + gate.id, TagManager::DropPoint, drops, from + way * TrackStations::kDropDistance, yaw));
    }
}

void PlaceStreetSpawners(engine::Transform& parent, const std::string& gateId) {
    const bool northbound = gateId == "G-01";
    const float yaw = northbound ? 0.0f : 180.0f;
    int n = 0;
    for (float z : TrackStations::StreetSpots(gateId)) {
        // Spawners for G-01 stand 8 metres to the -x side of the road's line, and those for G-02 8
        // metres to the +x side.
        const engine::Vector3 at = engine::Vector3{TrackScenes::kRoadX, 0.0f, z} + LeftOf(yaw) * TrackStations::kKerbOffset;
        Spawner("StreetSpawner " + gateId + " " + std::to_string(++n), parent, at, yaw, kStreetBox,
                PassengerSpawner::Type::Street, gateId);
    }
}
}  // namespace

void StationStops::Awake() {
    // The registration refers to this object, so OnDestroy has to remove it with the same event
    // and method.
    EventManager::AddListener<GameplayEvent::SceneLoaded>(this, &StationStops::OnTrackSetUp);
}

void StationStops::OnDestroy() {
    EventManager::RemoveListener<GameplayEvent::SceneLoaded>(this, &StationStops::OnTrackSetUp);
}

void StationStops::OnTrackSetUp(const GameplayEvent::SceneLoaded&) { pending_ = true; }

void StationStops::Update() {
    // Decided a frame after the set-up, once the spawner controller has filled the station; never
    // again, since a stop switches its own point off when it has served.
    if (!pending_) return;
    // Clearing the flag first means one decision per set-up; several events before the same Update
    // also lead to just one.
    pending_ = false;
    GameController* gc = GameController::Instance();
    RouteSceneController* route = gc != nullptr && gc->sceneController ? gc->sceneController.get() : nullptr;
    const auto entered = route != nullptr ? route->GetGateVisited().GetLastVisited(true) : nullptr;
    // Without a game controller, a route or a visited gate this is false, and both points go off.
    const bool ours = entered && entered->id == gateId;
    if (dropPoint && !ours) dropPoint->SetActive(false);
    // The order of the tests matters: the spawner reference is checked before its passenger list
    // is read.
    if (pickupPoint && (!ours || !spawner || spawner->passengerList.empty())) pickupPoint->SetActive(false);
}

// The lists are function statics, so the returned reference stays valid after the call. An unknown
// gate id gets the empty list.
const std::vector<float>& TrackStations::StreetSpots(const std::string& gateId) {
    // Clear of the gas station (z 61 to 69) and of a toll or port gate's paying area (z 80 to 120).
    static const std::vector<float> northbound{45.0f, 135.0f, 155.0f};
    // Listed in driving order, so z falls and spawner 1 is the first that a bus from G-02 passes.
    static const std::vector<float> southbound{155.0f, 50.0f, 35.0f};
    static const std::vector<float> none;
    return gateId == "G-01" ? northbound : gateId == "G-02" ? southbound : none;
}

void TrackStations::Place(engine::GameObject& root, const std::string& trackName, bool isCity) {
    engine::Transform& parent = root.transform();
    engine::GameObject* drops = engine::GameObject::Create("DropPoints", &parent);
    auto* controller = root.AddComponent<PassengerSpawnerController>();
    controller->dropArea = engine::Ref<engine::GameObject>(drops);
    if (isCity) {
        const auto* data = root.GetComponent<RouteSceneData>();
        // The conditional yields a temporary vector that lives for the whole loop. Without a
        // RouteSceneData it is empty and no station is placed; null gates and gates without a
        // portal are skipped.
        for (const auto& gate : data != nullptr ? data->gates : std::vector<std::shared_ptr<Gate>>{}) {
            if (gate && gate->portal) PlaceStation(parent, drops->transform(), *gate);
        }
        return;
    }
    // People do not wait for buses on a toll road.
    if (trackName.starts_with("Toll_")) return;
    for (const char* gate : {"G-01", "G-02"}) PlaceStreetSpawners(parent, gate);
}
