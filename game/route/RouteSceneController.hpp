// Runs a career route inside the gameplay scene; so far its creation, the bus hand-over and the route queries.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/bus/ZORVEKRigidbodyPause.hpp"
#include "game/core/JsonDatabase.hpp"
#include "game/route/GateVisited.hpp"
#include "game/route/RestorePoint.hpp"
#include "game/world/MapMenu.hpp"

class GameController;

/// The component on the gameplay scene's object tagged "SceneStreamer".
///
/// When created it takes the route's tracks from the game controller, tells a continued route
/// from a new one by the game mode's saved route and state, and records and saves the route.
/// The game controller invokes `OnPlayerLoaded` once it has spawned the bus. Loading the
/// route's track scenes waits for the track scenes themselves.
class RouteSceneController : public engine::Behaviour {
public:
    /// Where the crane service puts the bus back; made when the component is created.
    std::shared_ptr<RestorePoint> restorePoint;
    /// Invoked by the game controller when it has spawned the bus.
    std::function<void()> OnPlayerLoaded;

    void Awake() override;
    void OnDestroy() override;

    /// Takes the game controller's bus and its components.
    void PlayerLoaded();

    bool IsLoading() const { return isLoading; }
    GateVisited& GetGateVisited() { return _gateVisited; }
    int TrackIndex() const { return _activeTrackIndex; }
    void SetTrackIndex(int index) { _activeTrackIndex = index; }
    const std::vector<std::shared_ptr<MapMenu::MapTrack>>& CurrentTracks() const { return _currentTracks; }
    /// The first track of the route, or null for an empty route.
    std::shared_ptr<MapMenu::MapTrack> SourceCity() const;
    /// The last track of the route, or null for an empty route.
    std::shared_ptr<MapMenu::MapTrack> DestinationCity() const;
    /// The track at the active index, or null when the index lies outside the route.
    std::shared_ptr<MapMenu::MapTrack> CurrentScene() const;
    /// The route resumes a saved one.
    bool IsContinue() const { return isContinue; }

private:
    /// A track is being loaded; true from creation until the first arrival.
    bool isLoading = true;
    GateVisited _gateVisited;
    int _activeTrackIndex = 0;
    std::vector<std::shared_ptr<MapMenu::MapTrack>> _currentTracks;
    std::vector<std::string> _currentMinimaps;
    GameController* _gc = nullptr;
    bool isContinue = false;
    engine::Ref<engine::GameObject> _playerBus;
    engine::Ref<ZORVEKRigidbodyPause> v_rigidbodyPause;
    JsonDatabase::GameplayRoute _gameplayRoute;
    JsonDatabase::GameplayState _gameplayState;
};
