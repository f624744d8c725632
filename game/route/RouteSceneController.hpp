// Runs a career route inside the gameplay scene: streams its track scenes one at a time and places the bus.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/math/Vector.hpp"
#include "engine/ui/Image.hpp"
#include "game/bus/ZORVEKRigidbodyPause.hpp"
#include "game/core/CatalogueRecords.hpp"
#include "game/core/Gate.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/JsonDatabase.hpp"
#include "game/core/UIEvent.hpp"
#include "game/route/GateVisited.hpp"
#include "game/route/RestorePoint.hpp"
#include "game/route/RouteSceneData.hpp"
#include "game/world/MapMenu.hpp"

class GameController;
class LicensePlateSetter;
class LoadingListener;
class MachineController;
class MinimapController;
class TrafficController;
class ZORVEKVehicleCameraController;

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

/// An extra object added to every track: the resource "SceneObjects/<track>/<ObjectName>".
struct SceneObjectModel {
    std::string ObjectName;
    /// Loaded in the career.
    bool CareerMode = false;
};

/// The component on the gameplay scene's object tagged "SceneStreamer".
///
/// When created it takes the route's tracks from the game controller, tells a continued route from
/// a new one by the game mode's saved route and state, and records and saves the route. Once the
/// game controller has spawned the bus (`OnPlayerLoaded`) it loads the first track beside the
/// gameplay scene; a portal hit of the loaded track saves the career, fades to black, unloads the
/// track, loads the next (or previous) one, places the bus at the matching gate and fades back in.
/// Exactly one track scene is loaded at a time.
///
/// The set-up of a loaded track (gates, bus placement, labels) is in RouteSceneControllerSetup.cpp.
class RouteSceneController : public engine::Behaviour {
public:
    static constexpr const char* kTerminalGate = "S-01";
    static constexpr float kLeavingFadeSeconds = 0.7f;
    static constexpr float kArrivalFadeSeconds = 1.0f;

    /// The loading overlay; when unset, the scene's LoadingListener is taken when the bus spawns.
    engine::Ref<LoadingListener> loadingListener;
    /// Full-screen panels and bars of the first load of a route and of a switch; unset ones leave
    /// the overlay's own panel and bar in use.
    engine::Ref<engine::GameObject> firstLoadingScreen;
    engine::Ref<engine::GameObject> inBetweenLoadingScreen;
    engine::Ref<engine::Image> firstLoadingBar;
    engine::Ref<engine::Image> inBetweenLoadingBar;
    float playerMaxSpeed = 0.0f;
    /// Where the crane service puts the bus back; made when the component is created.
    std::shared_ptr<RestorePoint> restorePoint;
    std::vector<SceneObjectModel> sceneObjectsToLoad;
    /// The gate the route currently guides to.
    std::shared_ptr<Gate> destinationGate;
    /// The HUD minimap's road graph; without it the minimap steps are skipped.
    engine::Ref<MinimapController> minimapController;
    /// Invoked by the game controller when it has spawned the bus.
    std::function<void()> OnPlayerLoaded;
    /// Developer switch: raises GameplayEvent::DropArea once in the next frame.
    bool doDrop = false;
    /// The track scene's activation has been allowed.
    bool IsDoneLoading = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Takes the game controller's bus and its components and starts the route's first load.
    void PlayerLoaded();
    /// Loads the track at the active index; `indexToUnload` is the track scene to unload first, -1 for none.
    void LoadActiveScene(bool first, int indexToUnload);
    /// A portal of the loaded track was driven into: switches tracks unless a load is under way.
    void RouteSceneData_OnHit();
    void ChangeScene();
    void LoadNextScene();
    void LoadPreviousScene();
    void GameplayLoadingFinished(const UIEvent::FullScreenLoadingFinished& e);
    void StartFadeOut();
    void EndFadeOut();
    void StartFadeIn() {}
    void EndFadeIn(int indexToUnload);
    void StopGameplayOnSwitchScene();
    void DisplayAdd();
    void SetupFadeIn(int indexToUnload);
    void EndFadeInSequence();
    engine::Routine SceneLoadingRoutine(int indexToUnload);
    /// Scene-loaded handler registered while a track loads: starts the track's set-up.
    void SetupActiveScene(engine::Scene& scene, engine::LoadSceneMode mode);
    AreaType GetCurrentAreaType() const;

    // Track set-up and bus placement.
    engine::Routine IESetupActiveScene(std::string sceneName);
    /// The placement gate for an arrival through `to` after leaving through `from`.
    std::shared_ptr<Gate> GetActualGate(const std::shared_ptr<Gate>& from, const std::shared_ptr<Gate>& to,
                                        const engine::Transform& player) const;
    /// 1 when `targetDir` lies to the right of `fwd` about `up`, else -1.
    static float AngleDirection(const engine::Vector3& fwd, const engine::Vector3& targetDir,
                                const engine::Vector3& up);
    void SpawnPlayer(const Gate& point);
    /// After the bus is placed: the camera restores its mode's state and the scene's cinematic helper
    /// puts its shots on the bus.
    void HandBusToCameras();
    void SetDepartureMinimap();
    void OnPassengerDropped(const GameplayEvent::DropArea& e);

    // Labels of the route around the current track.
    std::string GetCurrentCityLabel() const;
    std::string GetCurrentCityName() const;
    std::string GetPrevCityLabel() const;
    std::string GetPrevCityName() const;
    std::string GetNextCityLabel() const;
    std::string GetNextCityName() const;
    std::string GetPrevTollLabel() const;
    std::string GetNextTollLabel() const;
    std::string GetCurrentStationLabel() const;
    std::string GetCurrentTrackLabel() const;
    /// Tracks from the current one to the nearest later / earlier city track; 0 when there is none.
    int GetDistanceToNextCity() const;
    int GetDistanceToPrevCity() const;

    bool IsLoading() const { return isLoading; }
    GateVisited& GetGateVisited() { return _gateVisited; }
    /// The route's first load is showing: from the start of the route until the first switch.
    bool isFirstLoading() const { return firstLoadingShown_; }
    int TrackIndex() const { return _activeTrackIndex; }
    void SetTrackIndex(int index) { _activeTrackIndex = index; }
    const std::vector<std::shared_ptr<MapMenu::MapTrack>>& CurrentTracks() const { return _currentTracks; }
    /// The first track of the route, or null for an empty route.
    std::shared_ptr<MapMenu::MapTrack> SourceCity() const;
    /// The last track of the route, or null for an empty route.
    std::shared_ptr<MapMenu::MapTrack> DestinationCity() const;
    /// The track at the active index, or null when the index lies outside the route.
    std::shared_ptr<MapMenu::MapTrack> CurrentScene() const;
    RouteSceneData* CurrentSceneData() const { return _currentSceneData.get(); }
    /// The traffic set-up of the tracks (the one among this object's children), or null.
    TrafficController* Traffic() const;
    /// Gives the traffic's licence plates their region codes; found in the scene when not set.
    engine::Ref<LicensePlateSetter> licensePlateSetter;
    /// The route resumes a saved one.
    bool IsContinue() const { return isContinue; }
    /// Portals may switch tracks: false from a switch's start until its arrival fade ends.
    bool StartDetectPos() const { return _startDetectPos; }
    bool IsPrevious() const { return isPrevious; }
    /// Placement data of the last load.
    const std::shared_ptr<Gate>& Target() const { return target; }
    const std::shared_ptr<Gate>& FromGate() const { return fromGate; }
    const std::shared_ptr<Gate>& ToGate() const { return toGate; }

private:
    void TakeBusComponents();
    void ShowLoadingPanel(const engine::Ref<engine::Image>& bar, const engine::Ref<engine::GameObject>& panel);
    void SetDrivingControls(bool controls, bool dashboard);
    void SaveCareer(bool withRoute);
    void CloseGatesOfSourceTrack();
    /// Writes every traffic plate's region code from the cities around the current track.
    void SetupLicensePlates();
    void CloseRoadGatesOfLastTrack();
    void ChooseTarget();
    void ChooseMinimapPath();
    /// Points the minimap from `from`'s portal to `to`'s (turned round): a new track's graph, or a new path.
    void GuideMinimap(const Gate& from, const Gate& to, bool guided, bool newTrack);
    void SetSignPostTexts(Gate& from, Gate& to) const;
    float BusLength() const;
    bool VisitedRouteStation(const std::string& trackName) const;
    int TrackIndexOfCity(int step) const;
    int TrackIndexOfArea(int step, AreaType area) const;
    std::string TrackLabelAt(int index) const;
    std::string TrackNameAt(int index) const;

    /// A track is being loaded; true from creation until the first arrival fade starts.
    bool isLoading = true;
    GateVisited _gateVisited;
    int _activeTrackIndex = 0;
    std::vector<std::shared_ptr<MapMenu::MapTrack>> _currentTracks;
    std::vector<std::string> _currentMinimaps;
    GameController* _gc = nullptr;
    engine::Ref<TrafficController> _trafficController;
    engine::Ref<RouteSceneData> _currentSceneData;
    bool isPrevious = false;
    bool isContinue = false;
    engine::Ref<engine::GameObject> _playerBus;
    engine::Ref<engine::GameObject> sceneObjectsContainer;
    engine::Ref<ZORVEKRigidbodyPause> v_rigidbodyPause;
    engine::Ref<engine::Rigidbody> v_rigidbody;
    engine::Ref<MachineController> v_machine;
    engine::Ref<ZORVEKVehicleCameraController> v_camera;
    bool _startDetectPos = false;
    JsonDatabase::GameplayRoute _gameplayRoute;
    JsonDatabase::GameplayState _gameplayState;
    std::shared_ptr<Gate> target;
    std::shared_ptr<Gate> fromGate;
    std::shared_ptr<Gate> toGate;
    engine::RoutineHandle SetupActiveSceneRoutine;
    /// The scene load or unload the loading sequence waits on.
    std::shared_ptr<engine::AsyncOperation> operation_;
    bool setupRunning_ = false;
    engine::Vector3 localVelocity = engine::Vector3::zero();
    bool firstLoadingShown_ = false;
    bool loadingFinishedRegistered_ = false;
};
