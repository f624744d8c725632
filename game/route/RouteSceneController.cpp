#include "game/route/RouteSceneController.hpp"

#include "engine/core/Transform.hpp"
#include "game/core/GameController.hpp"
#include "game/route/GameMode.hpp"

void RouteSceneController::Awake() {
    OnPlayerLoaded = [this] { PlayerLoaded(); };
    restorePoint = std::make_shared<RestorePoint>();
    _gc = GameController::Instance();
    if (_gc == nullptr) {
        return;
    }
    _currentTracks = *_gc->playerTracks;
    _currentMinimaps = *_gc->minimapIDs;
    GameMode* mode = _gc->gameMode;
    if (mode == nullptr) {
        return;
    }
    _gameplayRoute = mode->LastRoute();
    _gameplayState = mode->LastState();
    const bool savedPosition = _gameplayState.worldPosition.sqrMagnitude() >= 1e-10f;
    if (savedPosition && _gameplayRoute.trackIndex != JsonDatabase::GameplayData::EMPTY_INT) {
        _activeTrackIndex = _gameplayRoute.trackIndex;
        _gateVisited.SetGateArray(_gameplayRoute.enterGate.value_or(std::vector<std::string>{}),
                                  _gameplayRoute.exitGate.value_or(std::vector<std::string>{}));
        if (engine::Transform* point = restorePoint->Get()) {
            point->SetPosition(_gameplayState.restorePosition);
            point->SetEulerAngles(_gameplayState.restoreEulerAngles);
        }
        isContinue = true;
    }
    mode->SetRoute(this);
    mode->SaveRoute();
}

void RouteSceneController::OnDestroy() { OnPlayerLoaded = nullptr; }

void RouteSceneController::PlayerLoaded() {
    if (_gc == nullptr) {
        return;
    }
    _playerBus = _gc->playerBus;
    if (_playerBus) {
        v_rigidbodyPause = engine::Ref<ZORVEKRigidbodyPause>(_playerBus->GetComponent<ZORVEKRigidbodyPause>());
    }
}

std::shared_ptr<MapMenu::MapTrack> RouteSceneController::SourceCity() const {
    return _currentTracks.empty() ? nullptr : _currentTracks.front();
}

std::shared_ptr<MapMenu::MapTrack> RouteSceneController::DestinationCity() const {
    return _currentTracks.empty() ? nullptr : _currentTracks.back();
}

std::shared_ptr<MapMenu::MapTrack> RouteSceneController::CurrentScene() const {
    if (_activeTrackIndex < 0 || _activeTrackIndex >= static_cast<int>(_currentTracks.size())) {
        return nullptr;
    }
    return _currentTracks[static_cast<std::size_t>(_activeTrackIndex)];
}
