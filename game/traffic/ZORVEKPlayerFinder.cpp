// Keeps track of the lane point nearest to the player's bus on the current track's lane network.
#include "game/traffic/ZORVEKPlayerFinder.hpp"

#include <limits>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"

namespace {
// Finds the nearest lane point in two ways that share the three found indices. Scene load, crane
// moves and restore points fetch the manager anew and search the whole network; Update then only
// compares the found point with its listed neighbours. Distances are compared squared, which keeps
// their order and saves the root. Only the neighbour step calls onPointChanged, so a listener has
// to read the indices itself after a full search.
float SqrDistance(engine::Vector3 a, engine::Vector3 b) { return (a - b).sqrMagnitude(); }
}  // namespace

void ZORVEKPlayerFinder::Awake() {
    EventManager::AddListener<GameplayEvent::SceneLoaded>(this, &ZORVEKPlayerFinder::OnSceneLoaded);
    EventManager::AddListener<GameplayEvent::CranePlayerToPosition>(this, &ZORVEKPlayerFinder::OnCrane);
    EventManager::AddListener<GameplayEvent::HitRestorePoint>(this, &ZORVEKPlayerFinder::OnRestorePoint);
}

void ZORVEKPlayerFinder::OnDestroy() {
    EventManager::RemoveListener<GameplayEvent::SceneLoaded>(this, &ZORVEKPlayerFinder::OnSceneLoaded);
    EventManager::RemoveListener<GameplayEvent::CranePlayerToPosition>(this, &ZORVEKPlayerFinder::OnCrane);
    EventManager::RemoveListener<GameplayEvent::HitRestorePoint>(this, &ZORVEKPlayerFinder::OnRestorePoint);
}

void ZORVEKPlayerFinder::OnSceneLoaded(const GameplayEvent::SceneLoaded&) { TakeManagerAndSearch(); }
void ZORVEKPlayerFinder::OnCrane(const GameplayEvent::CranePlayerToPosition&) { TakeManagerAndSearch(); }
void ZORVEKPlayerFinder::OnRestorePoint(const GameplayEvent::HitRestorePoint&) { TakeManagerAndSearch(); }

void ZORVEKPlayerFinder::TakeManagerAndSearch() {
    // A track switch brings another network, so the reference is looked up each time. If none is
    // found it becomes empty, and currentPoint gives nullptr although the old indices remain.
    manager = engine::Ref<engine::TSMainManager>(engine::FindObjectOfType<engine::TSMainManager>());
    if (manager) GetNearestPointBruteSearch();
}

void ZORVEKPlayerFinder::SetTSManager(engine::TSMainManager* value) { manager = engine::Ref<engine::TSMainManager>(value); }

engine::Vector3 ZORVEKPlayerFinder::SearchedPosition() const {
    return myTransform ? myTransform->position() : transform().position();
}

const engine::TSPoints* ZORVEKPlayerFinder::currentPoint() const {
    if (!manager) return nullptr;
    return manager->Point({laneFound, connectorFound, pointFound});
}

void ZORVEKPlayerFinder::GetNearestPointBruteSearch() {
    if (!manager) return;
    const engine::Vector3 at = SearchedPosition();
    float best = std::numeric_limits<float>::max();
    const auto& lanes = manager->Lanes();
    auto consider = [&](const std::vector<engine::TSPoints>& points, int lane, int connector) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const float d = SqrDistance(points[i].point, at);
            // The strict comparison keeps the first point found on a tie, so a lane's own point
            // wins over a connector point at the same place.
            if (d < best) {
                best = d;
                laneFound = lane;
                connectorFound = connector;
                pointFound = static_cast<int>(i);
            }
        }
    };
    for (std::size_t l = 0; l < lanes.size(); ++l) {
        // Connector -1 means the lane's own points; 0 and up index its connectors.
        consider(lanes[l].points, static_cast<int>(l), -1);
        for (std::size_t c = 0; c < lanes[l].connectors.size(); ++c) {
            consider(lanes[l].connectors[c].points, static_cast<int>(l), static_cast<int>(c));
        }
    }
}

void ZORVEKPlayerFinder::Update() {
    if (manager) FindNearestPoint();
}

void ZORVEKPlayerFinder::FindNearestPoint() {
    const engine::TSPoints* current = currentPoint();
    if (current == nullptr) return;
    float best = SqrDistance(current->point, SearchedPosition());
    // The list is copied: a subscriber may not change the network, but the point is read by reference.
    const std::vector<engine::TSConnectorOtherPoints> nearby = current->nearbyPoints;
    // The neighbours are those of the point the frame began with, so the result moves at most one
    // neighbourhood per frame; a longer jump needs the full search.
    for (const engine::TSConnectorOtherPoints& entry : nearby) {
        // The best distance is carried along, so each report is nearer than the last: from 25,
        // neighbours at 16, 20 and 9 give two reports, for 16 and 9.
        best = GetNewDistance(entry.lane, entry.connector, entry.pointIndex, best);
    }
}

float ZORVEKPlayerFinder::GetNewDistance(int lane, int connector, int pointIndex, float currentPDistance) {
    const engine::TSPoints* candidate = manager ? manager->Point({lane, connector, pointIndex}) : nullptr;
    if (candidate == nullptr) return currentPDistance;
    const float d = SqrDistance(candidate->point, SearchedPosition());
    if (d >= currentPDistance) return currentPDistance;
    // The indices are stored before the callback, so a listener that reads the finder sees the new
    // point.
    laneFound = lane;
    connectorFound = connector;
    pointFound = pointIndex;
    if (onPointChanged) onPointChanged(lane, connector, pointIndex);
    return d;
}
