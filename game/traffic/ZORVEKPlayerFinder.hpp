// Keeps track of the lane point nearest to the player's bus on the current track's lane network.
#pragma once

#include <functional>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/packages/traffic/TSLanes.hpp"
#include "game/core/GameplayEvent.hpp"

namespace engine {
class TSMainManager;
class Transform;
}  // namespace engine

/// A full search over every point when a track is ready, after a crane move and at a restore point;
/// every frame one step toward a nearer neighbour, each improvement reported through onPointChanged.
/// Points are held as positions (lane, connector, point), read through the manager when needed.
class ZORVEKPlayerFinder : public engine::Behaviour {
public:
    engine::Ref<engine::TSMainManager> manager;
    int laneFound = -1;
    int connectorFound = -1;
    int pointFound = -1;
    /// The transform searched for; the bus's own when not set.
    engine::Ref<engine::Transform> myTransform;
    std::function<void(int lane, int connector, int point)> onPointChanged;

    /// The point found, or nullptr before the first search.
    const engine::TSPoints* currentPoint() const;
    void GetNearestPointBruteSearch();
    void FindNearestPoint();
    void SetTSManager(engine::TSMainManager* value);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    float GetNewDistance(int lane, int connector, int pointIndex, float currentPDistance);
    engine::Vector3 SearchedPosition() const;
    void TakeManagerAndSearch();
    void OnSceneLoaded(const GameplayEvent::SceneLoaded& e);
    void OnCrane(const GameplayEvent::CranePlayerToPosition& e);
    void OnRestorePoint(const GameplayEvent::HitRestorePoint& e);
};
