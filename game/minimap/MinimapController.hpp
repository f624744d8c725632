// The minimap's road graph of a track: waypoints from the lane network, the nearest one, and the search.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/packages/traffic/TSLanes.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/extras/MultiplayerEvents.hpp"
#include "game/minimap/MinimapWaypoint.hpp"

class GameController;
class MinimapCamera;
class MinimapMesh;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Builds one waypoint per point of every lane and connector of the track's lane network, linked in
/// the driving direction, and searches the graph from the destination against the driving direction
/// so that every waypoint learns its next step towards it. The guidance path is then followed from
/// the waypoint nearest to the bus, which a tracking sequence looks up every other frame.
class MinimapController : public engine::Behaviour {
public:
    static constexpr int kMaxSteps = 10000;
    static constexpr const char* kLoopError = "Dijktras pathfinding infinity loop!";

    engine::Ref<MinimapMesh> meshCreator;
    engine::Ref<MinimapCamera> minimapCamera;
    std::shared_ptr<const engine::ObjectTemplate> playerIconTemplate;
    /// Name of the lane-network object under each track's resource folder "SceneObjects/<track>/".
    std::string objectName;
    float laneResolution = 20.0f;
    float frameDelay = 10.0f;
    int chunkSize = 100;
    int maxTryGetPoint = 1;
    /// The lanes of the current track, read from its lane-network template (nothing is instantiated).
    std::shared_ptr<const engine::TSLaneData> trafficManager;
    /// Raised after every default-path change.
    engine::Event<> OnDefaultPathChanged;
    std::vector<Chunk> chunks;
    std::vector<WaypointPtr> waypoints;
    double executeTime = 0.0;

    void Awake() override;
    void OnDisable() override { trackingRunning_ = false; }
    void OnDestroy() override;

    /// Sets the minimap up for a track scene: camera, graph, road lines, default path, tracking.
    /// `destination` is only read during the call.
    void Init(const std::string& sceneName, const engine::Transform& fromGate, const engine::Transform& destination,
              bool manipulated);
    /// Searches again towards `destination` and draws the default path from the waypoint nearest `source`.
    void ChangeDefaultPath(const engine::Transform& source, const engine::Transform& destination, bool manipulated);
    /// The waypoints of the current guidance path (the display's), empty without a display.
    const std::vector<WaypointPtr>& GetPath() const;
    /// `to` and its successive `prev` waypoints, at most `maxLen`.
    std::vector<WaypointPtr> GetPath(const WaypointPtr& to, int maxLen = kMaxSteps) const;

    void Execute(const WaypointPtr& from, bool manipulated);
    void Execute(const engine::Transform& from, bool manipulated);
    /// The waypoint nearest to the transform among those running its way, in the nearest chunk whose
    /// centre lies farther than `chunkMinDistBefore` (squared metres).
    WaypointPtr GetNearestWaypoint(const engine::Transform& transform, float chunkMinDistBefore = -1.0f);
    /// The lane behind `w` lies behind the transform: `w` runs the transform's way.
    bool OnSameDirection(const engine::Transform& transform, const Waypoint& w) const;

    Chunk& GetOrAddChunkAtPosition(engine::Vector3 pos);
    WaypointPtr AddWaypoints(engine::Vector3 pos, UserData data);
    void GetWaypointData(const engine::TSLaneData& manager);

    const WaypointPtr& PlayerWaypoint() const { return nearestWaypoint; }
    engine::GameObject* PlayerIcon() const { return _playerIcon.get(); }

    /// One step of the tracking: the waypoint nearest to the bus, kept on the previous one at junctions.
    void TrackPlayer();

private:
    engine::Routine TrackingSequence();
    WaypointPtr FindWaypoint(int lane, int connector, int point) const;
    void OnPlayerSpawnedOnPortal(const GameplayEvent::PlayerSpawnedOnPortal& event);
    /// Another player's car gets a player icon of a random colour.
    void OnNetworkCarComponentSetup(const MultiplayerEvents::NetworkCarComponentSetup& event);
    engine::GameObject* PlayerBus() const;

    engine::Ref<GameController> _gc;
    WaypointPtr prevNearestWaypoint;
    WaypointPtr nearestWaypoint;
    int _numberOfTry = 0;
    engine::Ref<engine::GameObject> _playerIcon;
    engine::RoutineHandle tracking_;
    bool trackingRunning_ = false;
};
