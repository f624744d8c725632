/*
 * Moves the bus along the route's list of tracks by unloading the scene being left and loading the
 * next one additively. A gate hit leads to ChangeScene, which picks the direction, and to
 * LoadActiveScene, which stops the bus and fades the camera; EndFadeIn then starts the loading
 * routine. The loaded scene starts the set-up routine, and the loading-finished event starts the
 * arrival fade, whose end gives control back to the driver. The active track index is already the
 * new one during all of this, so the index to unload is passed along separately. The loading flag
 * and the detection flag together decide whether a gate hit counts.
 */
#include "game/route/RouteSceneController.hpp"

#include <fmt/format.h>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/bus/CameraFade.hpp"
#include "game/traffic/LicensePlate.hpp"
#include "game/traffic/TrafficController.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/VehicleState.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/LoadingListener.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/GameState.hpp"
#include "game/route/RouteSceneData.hpp"
#include "game/world/DayNightController.hpp"
#include "game/world/RainGenerator.hpp"

namespace {
constexpr const char* kContainerName = "SceneObjContainer";
// Load progress at which a scene whose activation is held back counts as ready to be activated.
constexpr float kActivationHeld = 0.9f;

void SetActiveIfPresent(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}
}  // namespace

// The drop listener, the player callback and the restore point are set up before the early
// returns, so they exist even without a game controller or a game mode.
void RouteSceneController::Awake() {
    EventManager::AddListener<GameplayEvent::DropArea>(this, &RouteSceneController::OnPassengerDropped);
    OnPlayerLoaded = [this] { PlayerLoaded(); };
    restorePoint = std::make_shared<RestorePoint>();
    _gc = GameController::Instance();
    _trafficController = engine::Ref<TrafficController>(gameObject().GetComponentInChildren<TrafficController>(true));
    if (_trafficController) _trafficController->routeSceneController = engine::Ref<RouteSceneController>(this);
    if (!licensePlateSetter) {
        licensePlateSetter = engine::Ref<LicensePlateSetter>(engine::FindObjectOfType<LicensePlateSetter>());
    }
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
    // The squared length is compared, so a saved position within 0.00001 of the world origin
    // counts as no saved position and the route starts afresh.
    const bool savedPosition = _gameplayState.worldPosition.sqrMagnitude() >= 1e-10f;
    // Both a position and a track index must have been saved; otherwise the track index, the
    // visited gates and the restore point keep their initial values.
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
    // The mode takes the route from this controller only now, after the saved index and gates have
    // been restored into it; done earlier, it would be handed the initial values instead.
    mode->SetRoute(this);
    mode->SaveRoute();
}

void RouteSceneController::Update() {
    if (doDrop) {
        // Cleared before the event goes out, so one request sends one event and a listener may set
        // the flag again for the next frame.
        doDrop = false;
        EventManager::TriggerEvent(GameplayEvent::DropArea(&gameObject(), 0));
    }
}

void RouteSceneController::OnDestroy() {
    // This listener and the scene callback may still be registered if the object goes in the
    // middle of a load, so both are removed here along with the drop listener.
    EventManager::RemoveListener<UIEvent::FullScreenLoadingFinished>(this,
                                                                     &RouteSceneController::GameplayLoadingFinished);
    EventManager::RemoveListener<GameplayEvent::DropArea>(this, &RouteSceneController::OnPassengerDropped);
    engine::SceneManager::sceneLoaded.Remove(this, &RouteSceneController::SetupActiveScene);
    OnPlayerLoaded = nullptr;
}

void RouteSceneController::PlayerLoaded() {
    if (_gc == nullptr) {
        return;
    }
    TakeBusComponents();
    if (v_rigidbody) {
        // With gravity off, the bus does not fall while no track is loaded under it.
        v_rigidbody->SetUseGravity(false);
    }
    // The index -1 means that there is no earlier track to unload.
    LoadActiveScene(true, -1);
}

// Needs a game controller, which PlayerLoaded has checked. The loading listener is looked up
// before the test for a bus, so the loading panels can be set even when there is none.
void RouteSceneController::TakeBusComponents() {
    _playerBus = _gc->playerBus;
    if (!loadingListener) {
        loadingListener = engine::Ref<LoadingListener>(engine::FindObjectOfType<LoadingListener>());
    }
    if (!_playerBus) {
        return;
    }
    v_rigidbodyPause = engine::Ref<ZORVEKRigidbodyPause>(_playerBus->GetComponent<ZORVEKRigidbodyPause>());
    v_rigidbody = engine::Ref<engine::Rigidbody>(_playerBus->GetComponent<engine::Rigidbody>());
    v_machine = engine::Ref<MachineController>(_playerBus->GetComponent<MachineController>());
    engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera");
    v_camera = engine::Ref<ZORVEKVehicleCameraController>(
        camera != nullptr ? camera->GetComponent<ZORVEKVehicleCameraController>() : nullptr);
}

void RouteSceneController::LoadActiveScene(bool first, int indexToUnload) {
    // GameplayLoadingFinished removes the listener again, so each load registers it anew; the flag
    // keeps it from being registered twice, which would run the arrival twice.
    if (!loadingFinishedRegistered_) {
        EventManager::AddListener<UIEvent::FullScreenLoadingFinished>(this,
                                                                      &RouteSceneController::GameplayLoadingFinished);
        loadingFinishedRegistered_ = true;
    }
    // Stays set until StartFadeOut, and gate hits are ignored for that time.
    isLoading = true;
    // The first load has no track to leave, so it skips the stop and the fade and goes straight to
    // the step that a leaving fade ends with.
    if (first) {
        ShowLoadingPanel(firstLoadingBar, firstLoadingScreen);
        firstLoadingShown_ = true;
        EndFadeIn(indexToUnload);
        return;
    }
    StopGameplayOnSwitchScene();
    DisplayAdd();
    SetupFadeIn(indexToUnload);
    ShowLoadingPanel(inBetweenLoadingBar, inBetweenLoadingScreen);
    firstLoadingShown_ = false;
}

// An unset bar or panel leaves the listener's present one in place.
void RouteSceneController::ShowLoadingPanel(const engine::Ref<engine::Image>& bar,
                                            const engine::Ref<engine::GameObject>& panel) {
    if (!loadingListener) {
        return;
    }
    if (bar) {
        loadingListener->FullScreenBar = bar;
    }
    if (panel) {
        loadingListener->FullScreenLoading = panel;
    }
}

void RouteSceneController::SetDrivingControls(bool controls, bool dashboard) {
    UIController* ui = _gc != nullptr ? _gc->uiController.get() : nullptr;
    if (ui == nullptr) {
        return;
    }
    SetActiveIfPresent(ui->controllerRig, controls);
    SetActiveIfPresent(ui->dashboardCanvas, dashboard);
}

void RouteSceneController::StopGameplayOnSwitchScene() {
    SetDrivingControls(false, false);
    if (!_playerBus) {
        return;
    }
    engine::Transform& bus = _playerBus->transform();
    if (v_rigidbodyPause) {
        v_rigidbodyPause->m_eulerAngles = bus.eulerAngles();
        v_rigidbodyPause->SetPause(true);
    }
    if (v_rigidbody) {
        v_rigidbody->SetUseGravity(false);
        // Kept in the bus's own frame, because the bus may face another way on the next track: a
        // speed of 10 along its nose is still 10 along its nose after EndFadeOut turns it back
        // into world space. It has to be taken before EndFadeIn sets the velocity to zero.
        localVelocity = bus.InverseTransformDirection(v_rigidbody->velocity());
    }
}

void RouteSceneController::DisplayAdd() {
    if (AdManager* ads = AdManager::instance) {
        ads->ShowInterstitial();
    }
}

void RouteSceneController::SetupFadeIn(int indexToUnload) {
    CameraFade::CameraFadeAdd();
    // The loading waits for the second callback. The index is captured by value, since the active
    // track index already names the track to be loaded.
    CameraFade::CameraFadeTo(1.0f, kLeavingFadeSeconds, [this] { StartFadeIn(); },
                             [this, indexToUnload] { EndFadeIn(indexToUnload); });
}

void RouteSceneController::EndFadeIn(int indexToUnload) {
    if (v_rigidbody) {
        // Motion left over from the old track is cleared here; the part to be given back is
        // already in localVelocity.
        v_rigidbody->SetVelocity(engine::Vector3::zero());
        v_rigidbody->SetAngularVelocity(engine::Vector3::zero());
    }
    if (ZORVEKVehicleCameraController* camera = ZORVEKVehicleCameraController::Main()) {
        camera->SaveStateOnExitRoute();
    }
    EndFadeInSequence();
    StartRoutine(SceneLoadingRoutine(indexToUnload));
}

void RouteSceneController::EndFadeInSequence() {
    EventManager::TriggerEvent(UIEvent::FullScreenLoading(0.0f, 50.0f, "Loading Scene"));
    if (_trafficController) _trafficController->DropTrafficManager();
    // Sound stays paused through the whole load, until EndFadeOut.
    engine::AudioListener::SetPause(true);
}

// Unloads the old track, waits for that to end, then loads the current one in steps. It runs
// across many frames, and the operation is kept in a member so that the wait conditions can read
// it.
engine::Routine RouteSceneController::SceneLoadingRoutine(int indexToUnload) {
    // A negative index, as on the first load, skips the unloading.
    if (indexToUnload >= 0) {
        if (sceneObjectsContainer) {
            // The extra objects belong to the track being left and go with it; a new container is
            // made for the next track below.
            engine::Destroy(sceneObjectsContainer.get());
        }
        engine::Log::Info(fmt::format("Unload:{}", indexToUnload));
        operation_ = engine::SceneManager::UnloadSceneAsync(TrackNameAt(indexToUnload));
        // When no unload operation is returned there is nothing to wait for, and the load goes on
        // at once.
        if (operation_) {
            co_await engine::WaitUntil([this] { return operation_->isDone(); });
        }
    }
    sceneObjectsContainer = engine::Ref<engine::GameObject>(engine::GameObject::Create(kContainerName));
    const auto track = CurrentScene();
    if (!track) {
        engine::Log::Error(fmt::format("No track at index {} of the route", _activeTrackIndex));
        co_return;
    }
    const bool career = _gc != nullptr && _gc->gameMode == GameMode::CAREER_MODE;
    for (const SceneObjectModel& entry : sceneObjectsToLoad) {
        // Only entries marked for career mode are created, and only while that mode is played.
        if (!career || !entry.CareerMode) {
            continue;
        }
        if (auto object = engine::Resources::LoadTemplate("SceneObjects/" + track->Name() + "/" + entry.ObjectName)) {
            engine::Instantiate(object, &sceneObjectsContainer->transform());
        }
    }
    // Added before the load starts, so that the callback cannot be missed.
    engine::SceneManager::sceneLoaded.Add(this, &RouteSceneController::SetupActiveScene);
    operation_ = engine::SceneManager::LoadSceneAsync(track->Name(), engine::LoadSceneMode::Additive);
    if (!operation_) {
        // No scene will arrive from this request, so the callback is taken back; left in place, it
        // would answer to some other scene.
        engine::SceneManager::sceneLoaded.Remove(this, &RouteSceneController::SetupActiveScene);
        co_return;
    }
    // Activation is held until the progress reaches 0.9 and then released; only after that does
    // the routine wait for the operation to be done.
    operation_->SetAllowSceneActivation(false);
    co_await engine::WaitUntil([this] { return operation_->progress() >= kActivationHeld; });
    operation_->SetAllowSceneActivation(true);
    IsDoneLoading = true;
    co_await engine::WaitUntil([this] { return operation_->isDone(); });
    operation_.reset();
    if (engine::Scene* scene = engine::SceneManager::GetSceneByName(track->Name())) {
        // The scene was loaded additively, so it is made the active one explicitly, and only once
        // the load is done.
        engine::SceneManager::SetActiveScene(*scene);
    }
}

void RouteSceneController::SetupActiveScene(engine::Scene& scene, engine::LoadSceneMode) {
    // If another scene arrives while a set-up is still marked as running, the earlier routine is
    // stopped, so that two do not work on the track at the same time.
    if (setupRunning_) {
        StopRoutine(SetupActiveSceneRoutine);
    }
    setupRunning_ = true;
    SetupActiveSceneRoutine = StartRoutine(IESetupActiveScene(scene.name()));
}

void RouteSceneController::GameplayLoadingFinished(const UIEvent::FullScreenLoadingFinished&) {
    // The listener serves one load only; the flag is reset with it so that LoadActiveScene can
    // register it again.
    EventManager::RemoveListener<UIEvent::FullScreenLoadingFinished>(this,
                                                                     &RouteSceneController::GameplayLoadingFinished);
    loadingFinishedRegistered_ = false;
    if (_gc != nullptr) {
        _gc->SetGameState(GameState::ON_GOING);
    }
    CameraFade::CameraFadeAdd();
    CameraFade::CameraFadeTo(0.0f, kArrivalFadeSeconds, [this] { StartFadeOut(); }, [this] { EndFadeOut(); });
}

// Hands the current values to the mode first and saves afterwards. Without the route only the
// state is written, and the route saved at the last arrival stays as it is.
void RouteSceneController::SaveCareer(bool withRoute) {
    GameMode* mode = _gc != nullptr ? _gc->gameMode : nullptr;
    if (mode == nullptr) {
        return;
    }
    if (withRoute) {
        mode->SetRoute(this);
    }
    mode->SetState(this, _playerBus.get(), _gc->todController.get(), _gc->passengerController.get());
    mode->SetRestorePoint(this, _playerBus.get(), restorePoint.get());
    // The rain schedule goes with the career, so a continued drive goes on with the same weather.
    mode->SetRain(_gc->todController ? _gc->todController->rainGenerator.get() : nullptr);
    if (withRoute) {
        mode->SaveRoute();
    }
    mode->SaveState();
}

void RouteSceneController::StartFadeOut() {
    // Gate hits still do not count after this, because detection is switched on only in
    // EndFadeOut.
    isLoading = false;
    if (ZORVEKVehicleCameraController* camera = ZORVEKVehicleCameraController::Main()) {
        camera->smoothFollow.dynamicFollowVelocity = true;
    }
    // Gates paid count for one stay on a track; only a continued route's first arrival comes back to
    // a stay already begun.
    if (!isFirstLoading() && _gc != nullptr && _gc->gameMode != nullptr) {
        _gc->gameMode->ForgetGatesPaid();
    }
    // Saved after the paid gates have been forgotten, so a new stay is recorded without those of
    // the track before.
    SaveCareer(true);
    EventManager::TriggerEvent(GameplayEvent::RouteSceneStartFadeOut{});
}

void RouteSceneController::EndFadeOut() {
    MachineController* machine = v_machine.get();
    if (machine != nullptr && machine->isEngineOn() &&
        GetCurrentAreaType() != AreaType::PORT && v_rigidbody && _playerBus) {
        // The bus rolls on at the speed it left with, turned to its present heading. With the
        // engine off or in a port no speed is given back.
        v_rigidbody->SetVelocity(_playerBus->transform().TransformDirection(localVelocity));
    }
    const bool atGasStation = machine != nullptr && machine->inSPBU;
    UIController* ui = _gc != nullptr ? _gc->uiController.get() : nullptr;
    // At a gas station the driving controls stay as they are, while the dashboard is shown in
    // either case.
    if (ui != nullptr && !atGasStation) {
        SetActiveIfPresent(ui->controllerRig, true);
    }
    engine::Log::Info("routescene wait hide float");
    if (ui != nullptr) {
        SetActiveIfPresent(ui->dashboardCanvas, true);
    }
    engine::AudioListener::SetPause(false);
    // The first arrival starts the freshly spawned bus's engine; the switch is a toggle, so an
    // engine the driver has already started during the fade is left running.
    if (isFirstLoading() && machine != nullptr && !atGasStation && !machine->isEngineOn()) {
        machine->SwitchEngine();
    }
    CameraFade::CameraFadeDestroy();
    // From here on a gate hit can start the next change of track.
    _startDetectPos = true;
    EventManager::TriggerEvent(GameplayEvent::RouteSceneEndFadeOut{});
}

void RouteSceneController::RouteSceneData_OnHit() {
    // A hit counts only when no load is running, the scene's data is present and the arrival has
    // fully ended.
    if (!isLoading && _currentSceneData && _startDetectPos) {
        ChangeScene();
    }
}

void RouteSceneController::ChangeScene() {
    // Cleared first, so that further hits during the same crossing do not start a second change.
    _startDetectPos = false;
    if (!_playerBus) {
        return;
    }
    const auto nearest = _currentSceneData->GetNearestGate(_playerBus->transform());
    const auto lastEntered = _gateVisited.GetLastVisited(true);
    // Saved while the active index still names the track being left; LoadNextScene and
    // LoadPreviousScene change it right away.
    SaveCareer(false);
    // Having come in by gate A, a bus nearest to A goes back to the previous track, and one
    // nearest to B goes on to the next. With no nearest gate, or no entered gate on record, it
    // also goes on.
    if (nearest && lastEntered && nearest->id == lastEntered->id) {
        // Leaving by the gate it came in by: the entered record takes the scene's data.
        lastEntered->activeEulerAngles = nearest->activeEulerAngles;
        lastEntered->deadZone = nearest->deadZone;
        lastEntered->portal = nearest->portal;
        lastEntered->roadWidth = nearest->roadWidth;
        lastEntered->eulerAngles = nearest->eulerAngles;
        lastEntered->position = nearest->position;
        LoadPreviousScene();
        return;
    }
    if (nearest) {
        // The gate is recorded as an exit; entered gates are the ones read with true above.
        _gateVisited.Add(nearest, false);
    }
    LoadNextScene();
}

void RouteSceneController::LoadNextScene() {
    // From track 2 this keeps 2 as the index to unload and makes 3 the active one.
    const int old = _activeTrackIndex++;
    LoadActiveScene(false, old);
    engine::Log::Info("go to next scene");
}

void RouteSceneController::LoadPreviousScene() {
    // Set before the load begins, so that the code that runs during the load can tell a way back
    // from a way forward.
    isPrevious = true;
    const int old = _activeTrackIndex--;
    LoadActiveScene(false, old);
    engine::Log::Info("go to previous scene");
}

AreaType RouteSceneController::GetCurrentAreaType() const {
    const auto track = CurrentScene();
    // An index outside the route counts as an in-between track, so callers need no null test.
    return track ? track->GetAreaType() : AreaType::INBETWEEN;
}

TrafficController* RouteSceneController::Traffic() const { return _trafficController.get(); }

std::shared_ptr<MapMenu::MapTrack> RouteSceneController::SourceCity() const {
    // The tracks are stored in driving order, so the source is at the front and LoadNextScene
    // moves towards the destination at the back.
    return _currentTracks.empty() ? nullptr : _currentTracks.front();
}

std::shared_ptr<MapMenu::MapTrack> RouteSceneController::DestinationCity() const {
    return _currentTracks.empty() ? nullptr : _currentTracks.back();
}

std::shared_ptr<MapMenu::MapTrack> RouteSceneController::CurrentScene() const {
    // With three tracks the indexes 0 to 2 are valid; -1 and 3 give null, which callers have to
    // test for.
    if (_activeTrackIndex < 0 || _activeTrackIndex >= static_cast<int>(_currentTracks.size())) {
        return nullptr;
    }
    return _currentTracks[static_cast<std::size_t>(_activeTrackIndex)];
}
