/*
 * Turns a track's lanes into a graph of waypoints, searches it outwards from the destination and
 * keeps the guidance path running from the bus. Init loads the lanes, builds the graph, has the
 * roads drawn and then searches, in that order, since the later steps read what the earlier ones
 * stored. A search leaves in the waypoints it reaches a weak link to the next one towards the
 * destination. A routine then alternates between finding the waypoint nearest to the bus and
 * having the path drawn from it.
 */
#include "game/minimap/MinimapController.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/render/Renderer.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/minimap/MinimapCamera.hpp"
#include "game/minimap/MinimapIcon.hpp"
#include "game/minimap/MinimapMesh.hpp"

namespace {
/// Chunk indices count from this far out, so that every position above it gives positive cells.
constexpr float kChunkOrigin = 100000.0f;
// Largest finite float, the cost of a step off the permitted lanes. It stays below infinity, so
// such a waypoint is still reached, but only after those with ordinary costs.
constexpr float kMaxFinite = 3.4028235e38f;
constexpr int kBusBit = engine::VehicleTypeBit(engine::TSVehicleType::Bus);
constexpr int kGuidedBit = engine::VehicleTypeBit(engine::TSVehicleType::Train);

float SqrDistance(engine::Vector3 a, engine::Vector3 b) { return (a - b).sqrMagnitude(); }

/// Heading of a direction on the ground, degrees clockwise from +z in [0, 360).
float Heading(engine::Vector3 direction) {
    return engine::Mathf::Repeat(std::atan2(direction.x, direction.z) * engine::Mathf::Rad2Deg, 360.0f);
}

/// `degrees` reduced to (-180, 180].
float Signed(float degrees) {
    const float d = engine::Mathf::Repeat(degrees, 360.0f);
    // 270 becomes -90, while 180 stays 180.
    return d > 180.0f ? d - 360.0f : d;
}
}  // namespace

void MinimapController::Awake() {
    _gc = engine::Ref<GameController>(GameController::Instance());
    EventManager::AddListener<GameplayEvent::PlayerSpawnedOnPortal>(this, &MinimapController::OnPlayerSpawnedOnPortal);
    EventManager::AddListener<MultiplayerEvents::NetworkCarComponentSetup>(this,
                                                                          &MinimapController::OnNetworkCarComponentSetup);
}

void MinimapController::OnDestroy() {
    EventManager::RemoveListener<GameplayEvent::PlayerSpawnedOnPortal>(this,
                                                                       &MinimapController::OnPlayerSpawnedOnPortal);
    EventManager::RemoveListener<MultiplayerEvents::NetworkCarComponentSetup>(
        this, &MinimapController::OnNetworkCarComponentSetup);
}

engine::GameObject* MinimapController::PlayerBus() const {
    GameController* gc = GameController::Instance();
    return gc != nullptr ? gc->playerBus.get() : nullptr;
}

void MinimapController::Init(const std::string& sceneName, const engine::Transform& fromGate,
                             const engine::Transform& destination, bool manipulated) {
    if (minimapCamera) {
        engine::GameObject* bus = PlayerBus();
        minimapCamera->Reset(bus != nullptr ? &bus->transform() : nullptr);
    } else {
        engine::Log::Error("Minimap Camera reference has not been assigned to Minimap Controller!");
    }
    auto lanes = engine::TSMainManager::ReadTemplate("SceneObjects/" + sceneName + "/" + objectName);
    // Without lanes the method returns before touching the graph, so the previous waypoints and
    // path stay in place.
    if (!lanes) {
        engine::Log::Error(objectName + " not found!");
        return;
    }
    trafficManager = std::move(lanes);
    GetWaypointData(*trafficManager);
    if (meshCreator) {
        meshCreator->Init(*this);
    } else {
        engine::Log::Error("Minimap Mesh Creator has not been assigned!");
    }
    ChangeDefaultPath(fromGate, destination, manipulated);
    // One tracking sequence per minimap: a later track keeps the running one, which reads the new graph.
    if (!trackingRunning_) {
        // Raised before the start, so that a sequence ending inside StartRoutine can still lower
        // it; raised afterwards, it would stay up and block later starts.
        trackingRunning_ = true;
        tracking_ = StartRoutine(TrackingSequence());
        if (!tracking_) trackingRunning_ = false;
    }
}

void MinimapController::ChangeDefaultPath(const engine::Transform& source, const engine::Transform& destination,
                                          bool manipulated) {
    // Both searches overwrite len and ready, but each clears and fills only its own links, so the
    // manipulated chain survives the plain search that follows.
    if (manipulated) Execute(GetNearestWaypoint(destination), true);
    Execute(GetNearestWaypoint(destination), false);
    if (meshCreator) meshCreator->DrawDefaultPath(GetNearestWaypoint(source), manipulated);
    OnDefaultPathChanged();
}

const std::vector<WaypointPtr>& MinimapController::GetPath() const {
    static const std::vector<WaypointPtr> kNone;
    return meshCreator ? meshCreator->activePath : kNone;
}

std::vector<WaypointPtr> MinimapController::GetPath(const WaypointPtr& to, int maxLen) const {
    std::vector<WaypointPtr> path;
    for (WaypointPtr w = to; w; w = w->prev.lock()) {
        // Only the cap of kMaxSteps counts as a loop: with maxLen 5 the path ends silently after
        // five waypoints, while by default a waypoint after the 10000th logs the error.
        if (static_cast<int>(path.size()) >= std::min(maxLen, kMaxSteps)) {
            if (maxLen >= kMaxSteps) engine::Log::Error(kLoopError);
            break;
        }
        path.push_back(w);
    }
    return path;
}

void MinimapController::Execute(const engine::Transform& from, bool manipulated) {
    Execute(GetNearestWaypoint(from), manipulated);
}

// Dijkstra's search: the reached waypoint with the lowest cost is settled next, until none is
// left. Each one is found by scanning the whole list, so time grows with the square of the
// waypoint count.
void MinimapController::Execute(const WaypointPtr& from, bool manipulated) {
    const auto started = std::chrono::steady_clock::now();
    // Infinity marks a waypoint as not reached. Old links must go, or a waypoint that this search
    // misses would still lead to the former destination.
    for (const WaypointPtr& w : waypoints) {
        w->len = std::numeric_limits<float>::infinity();
        w->ready = false;
        (manipulated ? w->prevManipulated : w->prev).reset();
    }
    if (!from) return;
    const std::vector<engine::TSLane>* lanes = trafficManager ? &trafficManager->lanes : nullptr;
    // Connector waypoints carry the index of the lane they leave, so they take its mask. An index
    // out of range gives 0, which matches neither bit.
    auto maskOf = [lanes](const Waypoint& w) {
        const int lane = w.userData.laneIndex;
        return lanes != nullptr && lane >= 0 && lane < static_cast<int>(lanes->size()) ? (*lanes)[lane].vehicleType : 0;
    };
    from->len = 0.0f;
    WaypointPtr current = from;
    std::vector<Link> links;
    for (int settled = 0; current && !current->ready; ++settled) {
        if (settled >= kMaxSteps) {
            engine::Log::Error(kLoopError);
            break;
        }
        // Sorted as a copy, because OnSameDirection walks connectedTo in its own order.
        links = current->connectedTo;
        std::stable_sort(links.begin(), links.end(), [](const Link& a, const Link& b) { return a.length < b.length; });
        for (const Link& link : links) {
            Waypoint& t = *link.target;
            if (t.ready) continue;
            const int mask = maskOf(t);
            // The lane of the waypoint being entered sets the price. From a cost of 100 over a
            // link of 20, a bus lane gives 120; a manipulated search makes that 140 if the lane is
            // also guided and kMaxFinite if it is not. A guided lane without the bus bit stays at
            // kMaxFinite.
            float cost = (mask & kBusBit) != 0 ? current->len + link.length : kMaxFinite;
            if (manipulated) {
                // The guided route counts its steps twice; off it every step costs the largest value.
                cost = (mask & kGuidedBit) != 0 ? (cost < kMaxFinite ? cost + link.length : cost) : kMaxFinite;
            }
            // On equal cost the first predecessor stays. Even kMaxFinite is below the initial
            // infinity, so waypoints off the bus lanes get a link too.
            if (cost < t.len) {
                t.len = cost;
                (manipulated ? t.prevManipulated : t.prev) = current;
            }
        }
        current->ready = true;
        WaypointPtr next;
        for (const WaypointPtr& w : waypoints) {
            if (!w->ready && w->len < std::numeric_limits<float>::infinity() && (!next || w->len < next->len)) next = w;
        }
        current = std::move(next);
    }
    executeTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

bool MinimapController::OnSameDirection(const engine::Transform& transform, const Waypoint& w) const {
    const float yaw = transform.localEulerAngles().y;
    for (const Link& link : w.connectedTo) {
        const Waypoint& t = *link.target;
        if (SqrDistance(t.pos, w.pos) < 1e-10f) return false;
        // Links lead back along the road, so a neighbour behind the transform means the same way.
        // With yaw 0, w at z 10 and its neighbour at z 0, the heading is 180, more than 90 off,
        // and w matches.
        const float delta = Signed(Heading(t.pos - w.pos) - yaw);
        if (delta > 90.0f || delta < -90.0f) return true;
    }
    return false;
}

WaypointPtr MinimapController::GetNearestWaypoint(const engine::Transform& transform, float chunkMinDistBefore) {
    const engine::Vector3 p = transform.position();
    const float half = static_cast<float>(chunkSize) * 0.5f;
    const Chunk* chosen = nullptr;
    float chosenDistance = 0.0f;
    // Chunks are ranked by their centres; pos is the low corner, hence the half size added. The
    // bound is exclusive: -1 admits every chunk, and the last distance skips those already tried.
    for (const Chunk& chunk : chunks) {
        const float d = SqrDistance(p, chunk.pos + engine::Vector3(half, 0.0f, half));
        if (d > chunkMinDistBefore && (chosen == nullptr || d < chosenDistance)) {
            chosen = &chunk;
            chosenDistance = d;
        }
    }
    if (chosen == nullptr) {
        _numberOfTry = 0;
        return nullptr;
    }
    WaypointPtr nearest, nearestSameWay;
    float best = 0.0f, bestSameWay = 0.0f;
    for (const WaypointPtr& w : chosen->waypoints) {
        const engine::Vector3 d = w->pos - p;
        // Height counts tenfold, which favours roads on the bus's own level: a waypoint 3 straight
        // overhead scores 900, one 20 away on the level scores 400 and wins.
        const float e = d.x * d.x + (10.0f * d.y) * (10.0f * d.y) + d.z * d.z;
        if (!nearest || e < best) {
            nearest = w;
            best = e;
        }
        if ((!nearestSameWay || e < bestSameWay) && OnSameDirection(transform, *w)) {
            nearestSameWay = w;
            bestSameWay = e;
        }
    }
    WaypointPtr result = nearestSameWay;
    if (!result) {
        // With maxTryGetPoint 1, one further chunk is searched. If it has no waypoint running the
        // right way either, the limit is reached and its nearest one is taken whatever the
        // direction.
        if (_numberOfTry < maxTryGetPoint) {
            ++_numberOfTry;
            result = GetNearestWaypoint(transform, chosenDistance);
        } else {
            result = nearest;
        }
    }
    _numberOfTry = 0;
    // Beyond half a chunk, 50 at the default size, the graph's own waypoint is marked as a
    // connector point, which makes TrackPlayer keep the previous one.
    if (result && std::sqrt(SqrDistance(p, result->pos)) > half) result->userData.connectorIndex = 0;
    return result;
}

Chunk& MinimapController::GetOrAddChunkAtPosition(engine::Vector3 pos) {
    // The cast cuts towards zero, so without the offset x -50 and x 50 would share cell 0. With it
    // and size 100 they fall in cells 999 and 1000, whose corners lie at -100 and 0.
    const auto i = static_cast<std::int32_t>((pos.x + kChunkOrigin) / static_cast<float>(chunkSize));
    const auto j = static_cast<std::int32_t>((pos.z + kChunkOrigin) / static_cast<float>(chunkSize));
    for (Chunk& chunk : chunks) {
        if (chunk.i == i && chunk.j == j) return chunk;
    }
    Chunk chunk;
    chunk.i = i;
    chunk.j = j;
    chunk.pos = {static_cast<float>(i * chunkSize) - kChunkOrigin, 0.0f,
                 static_cast<float>(j * chunkSize) - kChunkOrigin};
    chunks.push_back(std::move(chunk));
    return chunks.back();
}

WaypointPtr MinimapController::AddWaypoints(engine::Vector3 pos, UserData data) {
    auto w = std::make_shared<Waypoint>(pos, data);
    waypoints.push_back(w);
    GetOrAddChunkAtPosition(pos).waypoints.push_back(w);
    return w;
}

WaypointPtr MinimapController::FindWaypoint(int lane, int connector, int point) const {
    for (const WaypointPtr& w : waypoints) {
        if (w->userData.laneIndex == lane && w->userData.connectorIndex == connector &&
            w->userData.pointIndex == point) {
            return w;
        }
    }
    return nullptr;
}

void MinimapController::GetWaypointData(const engine::TSLaneData& manager) {
    waypoints.clear();
    chunks.clear();
    const auto& lanes = manager.lanes;
    for (int i = 0; i < static_cast<int>(lanes.size()); ++i) {
        const engine::TSLane& lane = lanes[static_cast<std::size_t>(i)];
        WaypointPtr pending;
        for (int j = 0; j < static_cast<int>(lane.points.size()); ++j) {
            const engine::TSPoints& point = lane.points[static_cast<std::size_t>(j)];
            if (j == 0) {
                // A connector of an earlier lane may have created this first waypoint already;
                // reusing it makes connector and lane meet in one node.
                pending = FindWaypoint(i, -1, 0);
                if (!pending) AddWaypoints(point.point, {i, -1, 0});
                continue;
            }
            // A reused first waypoint is not at the end of the list, so the second point must link
            // from pending; otherwise the point links from the one just added.
            WaypointPtr before = pending ? pending : waypoints.back();
            WaypointPtr added = AddWaypoints(point.point, {i, -1, j});
            before->AddLink(*added, point.distanceToNextPoint);
            pending.reset();
        }
        if (waypoints.empty()) continue;
        // Taken before the connectors add points of their own, so that they all branch from the
        // same waypoint.
        const WaypointPtr laneEnd = waypoints.back();
        for (int c = 0; c < static_cast<int>(lane.connectors.size()); ++c) {
            const engine::TSLaneConnector& connector = lane.connectors[static_cast<std::size_t>(c)];
            WaypointPtr before = laneEnd;
            for (int k = 0; k < static_cast<int>(connector.points.size()); ++k) {
                const engine::TSPoints& point = connector.points[static_cast<std::size_t>(k)];
                WaypointPtr added = AddWaypoints(point.point, {i, c, k});
                before->AddLink(*added, point.distanceToNextPoint);
                before = added;
            }
            const int next = connector.nextLane;
            if (next < 0 || next >= static_cast<int>(lanes.size()) ||
                lanes[static_cast<std::size_t>(next)].points.empty()) {
                continue;  // a connector into nowhere ends the road
            }
            WaypointPtr entry = FindWaypoint(next, -1, 0);
            if (!entry) entry = AddWaypoints(lanes[static_cast<std::size_t>(next)].points.front().point, {next, -1, 0});
            before->AddLink(*entry, 0.0f);
        }
    }
}

void MinimapController::TrackPlayer() {
    engine::GameObject* bus = PlayerBus();
    if (bus == nullptr) return;
    WaypointPtr found = GetNearestWaypoint(bus->transform());
    nearestWaypoint = found;
    // The previous waypoint is kept on connectors and where no link leads on, which includes the
    // destination itself. The first lookup is accepted as it is; a null result clears both, so the
    // next is accepted too.
    if (prevNearestWaypoint && found && (found->userData.connectorIndex >= 0 || found->prev.expired())) {
        nearestWaypoint = prevNearestWaypoint;
    } else {
        prevNearestWaypoint = found;
    }
}

engine::Routine MinimapController::TrackingSequence() {
    // Checked once per round of two frames. When the bus or the lanes are gone the flag drops, and
    // a later Init can start a new sequence.
    while (trafficManager && PlayerBus() != nullptr) {
        TrackPlayer();
        co_await engine::NextFrame();
        if (meshCreator) meshCreator->DrawPath(nearestWaypoint);
        co_await engine::NextFrame();
    }
    trackingRunning_ = false;
}

void MinimapController::OnPlayerSpawnedOnPortal(const GameplayEvent::PlayerSpawnedOnPortal&) {
    engine::GameObject* bus = PlayerBus();
    if (_playerIcon || bus == nullptr || !playerIconTemplate) return;
    _playerIcon = engine::Ref<engine::GameObject>(engine::Instantiate(playerIconTemplate, &bus->transform()));
}

void MinimapController::OnNetworkCarComponentSetup(const MultiplayerEvents::NetworkCarComponentSetup& event) {
    if (!event.carObject || !playerIconTemplate) return;
    engine::GameObject* icon = engine::Instantiate(playerIconTemplate, &event.carObject->transform());
    auto* minimapIcon = icon->GetComponent<MinimapIcon>();
    // Without the component the icon stays, in the template's own colour.
    if (minimapIcon == nullptr) return;
    // The icon's own start has not run yet: it takes its renderer here, so that the colour lands on it.
    if (!minimapIcon->meshRender) {
        minimapIcon->meshRender = engine::Ref<engine::MeshRenderer>(icon->GetComponent<engine::MeshRenderer>());
    }
    minimapIcon->RandomColor();
}
