// The second half of RouteSceneController: the set-up of a loaded track, the bus placement and the labels.
#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/bus/CinematicController.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/core/Database.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/TagManager.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/traffic/LicensePlate.hpp"
#include "game/traffic/TrafficController.hpp"
#include "game/route/RouteSceneData.hpp"
#include "game/route/HUDController.hpp"
#include "game/minimap/MinimapController.hpp"

namespace {
/// Share of the bus length by which the bus stands in front of the portal it arrives through.
constexpr float kPortalClearance = 0.7f;

// The track set-up calls this three times with ranges that join end to end, 50 to 80, 80 to 90 and
// 90 to 100. A step added in between needs its range cut from a neighbour's, or the bar jumps.
void RequestBar(float from, float to, const char* message) {
    EventManager::TriggerEvent(UIEvent::FullScreenLoading(from, to, message));
}

// True only for a gate with a portal and a positive road width that is not the terminal.
// SpawnPlayer sets the bus down in front of such a gate, and exactly on the point for the others.
bool IsRoadGate(const Gate& gate) { return gate.portal && gate.id != RouteSceneController::kTerminalGate && gate.roadWidth > 0.0f; }
}  // namespace

bool RouteSceneController::VisitedRouteStation(const std::string& trackName) const {
    // The game mode's record, which the station income keeps up to date during the route.
    GameMode* mode = _gc != nullptr ? _gc->gameMode : nullptr;
    // Without a game mode the route record held by this component answers instead.
    return (mode != nullptr ? mode->LastRoute() : _gameplayRoute).IsStationVisited(trackName);
}

// The steps depend on their order: ChooseTarget updates the visited gates that ChooseMinimapPath
// reads, and SpawnPlayer needs the chosen target and both direction flags. The name is taken by
// value because a coroutine's reference parameter could dangle after the first suspension. Both
// exits clear setupRunning_.
engine::Routine RouteSceneController::IESetupActiveScene(std::string sceneName) {
    // The handler goes first, so that a scene loaded later does not start this set-up again before
    // it is registered anew.
    engine::SceneManager::sceneLoaded.Remove(this, &RouteSceneController::SetupActiveScene);
    RequestBar(50.0f, 80.0f, "Setup Scene");
    engine::GameObject* holder = engine::GameObject::FindWithTag(TagManager::SceneData);
    _currentSceneData = engine::Ref<RouteSceneData>(holder != nullptr ? holder->GetComponent<RouteSceneData>() : nullptr);
    const auto track = CurrentScene();
    // The helpers below use the scene data and the current track without checking them again, so
    // the set-up ends here when either is missing. No bus is placed and SceneLoaded is not raised.
    if (!_currentSceneData || !track) {
        engine::Log::Error("No SceneData in this scene!");
        setupRunning_ = false;
        co_return;
    }
    RouteSceneData& data = *_currentSceneData;
    // Removing before adding keeps a single registration if the set-up runs again for the same
    // data; with two, one portal hit would be handled twice.
    data.OnHit.Remove(this, &RouteSceneController::RouteSceneData_OnHit);
    data.OnHit.Add(this, &RouteSceneController::RouteSceneData_OnHit);
    data.Initialize();
    if (track == SourceCity()) {
        CloseGatesOfSourceTrack();
    }
    if (VisitedRouteStation(track->Name())) {
        // Only the portal object is switched off. The gate itself can still be looked up, and
        // ChooseMinimapPath uses it as the start of the way out.
        if (auto terminal = data.GetGate(kTerminalGate); terminal && terminal->portal) {
            terminal->portal->SetActive(false);
        }
    }
    ChooseTarget();
    if (_activeTrackIndex == static_cast<int>(_currentTracks.size()) - 1) {
        CloseRoadGatesOfLastTrack();
    }
    ChooseMinimapPath();
    ZORVEKVehicleCameraController* camera = ZORVEKVehicleCameraController::Main();
    if (camera != nullptr) {
        camera->smoothFollow.dynamicFollowVelocity = camera->smoothFollow.followVelocity = false;
    }
    // The target is null when the arrival gate was not found on this track. The bus then stays
    // where it is, while the rest of the set-up still runs.
    if (target) {
        SpawnPlayer(*target);
        HandBusToCameras();
    }
    RequestBar(80.0f, 90.0f, "set player position");
    if (_trafficController) _trafficController->GetTrafficManager();
    if (_gc != nullptr) {
        _gc->isPlayerInCounty = data.sceneType == RouteSceneData::Type::County;
    }
    // The direction counts for one load only. It is cleared after SpawnPlayer, which still reads
    // it for the restore point.
    isPrevious = false;
    EventManager::TriggerEvent(GameplayEvent::SceneLoaded(sceneName));
    SetupLicensePlates();
    RequestBar(90.0f, 100.0f, "finishing");
    // From here on arrivals go by gates and no longer by the saved position. Clearing this earlier
    // would make ChooseTarget or SpawnPlayer treat a resumed route as a new arrival.
    isContinue = false;
    co_await engine::NextFrame();
    setupRunning_ = false;
}

void RouteSceneController::SetupLicensePlates() {
    if (!licensePlateSetter) return;
    const auto current = CurrentScene();
    // On a track between cities the current name is passed empty and only the neighbours count.
    // With city, road, road, city and index 1, the distances are 1 back and 2 ahead.
    const bool isCity = current && !current->IsInBetween();
    licensePlateSetter->SetupLicensePlates(GetPrevCityName(), isCity ? current->Name() : std::string(), GetNextCityName(),
                                           GetDistanceToPrevCity(), GetDistanceToNextCity());
}

void RouteSceneController::CloseGatesOfSourceTrack() {
    RouteSceneData& data = *_currentSceneData;
    // An entry gate found without naming a neighbour settles it; the world map is searched only
    // when there is none.
    if (auto entry = data.GetEntryGate()) {
        entry->Close();
        return;
    }
    const auto source = SourceCity();
    const auto destination = DestinationCity();
    Database* database = _gc != nullptr ? _gc->database : nullptr;
    if (database == nullptr || !source || !destination) {
        return;
    }
    std::vector<std::string> path = database->worldMap.shortest_path(source->Name(), destination->Name());
    std::reverse(path.begin(), path.end());
    const auto here = std::find(path.begin(), path.end(), CurrentScene()->Name());
    // The order of the tests matters: `here + 1` may be formed only when the track was found. A
    // track that is absent or last in the reversed path has no following name, and no gate is
    // closed.
    if (here == path.end() || here + 1 == path.end()) {
        return;
    }
    if (auto gate = data.GetEntryGate(*(here + 1))) {
        gate->Close();
    }
}

// Leaves open the gate the bus arrives through, the one ChooseTarget looks up by the same id on a
// forward arrival, and gates without a road width.
void RouteSceneController::CloseRoadGatesOfLastTrack() {
    const std::string& arrival = CurrentScene()->GateId();
    for (const auto& gate : _currentSceneData->gates) {
        if (gate && gate->id != arrival && gate->portal && gate->roadWidth > 0.0f) {
            gate->Close();
        }
    }
}

// Sets `target` in one of three ways: the saved pose for a resumed route, the gate the track was
// last left through when going back, or the track's own arrival gate when going forward. It must
// run while the bus still stands where it left the old track.
void RouteSceneController::ChooseTarget() {
    RouteSceneData& data = *_currentSceneData;
    if (isContinue) {
        // The gate the bus had come in by is closed, since a resumed bus is already past it. The
        // terminal is exempt.
        if (auto entered = _gateVisited.GetLastVisited(true); entered && entered->id != kTerminalGate) {
            if (auto gate = data.GetGate(entered->id)) {
                gate->Close();
            }
        }
        // This gate gets no id and no portal, so SpawnPlayer puts the bus exactly on the saved
        // position, without the clearance.
        target = std::make_shared<Gate>();
        target->position = _gameplayState.worldPosition;
        target->activeEulerAngles = _gameplayState.worldEulerAngles;
        return;
    }
    const engine::Transform& bus = _playerBus->transform();
    if (isPrevious) {
        // Going back swaps the roles. If track 1 was left through Y and track 2 entered through Z,
        // the bus now leaves by Z and arrives at Y.
        fromGate = _gateVisited.GetLastVisited(true);
        const auto exited = _gateVisited.GetLastVisited(false);
        toGate = exited ? data.GetGate(exited->id) : nullptr;
        if (fromGate) {
            // Turned half round, the gate points the way the bus was leaving. GetActualGate
            // measures the bus's side against this heading, so it has to be set first.
            fromGate->activeEulerAngles = RouteSceneData::Turn180(fromGate->eulerAngles, engine::Vector3::up());
        }
        target = GetActualGate(fromGate, toGate, bus);
        // Dropped only after both were read. The last entered gate is then the one the earlier
        // track was entered by, which ChooseMinimapPath and a further step back rely on.
        _gateVisited.RemoveLastVisited(true);
        _gateVisited.RemoveLastVisited(false);
        return;
    }
    fromGate = _gateVisited.GetLastVisited(false);
    toGate = data.GetGate(CurrentScene()->GateId());
    if (fromGate) {
        fromGate->activeEulerAngles = RouteSceneData::Turn180(fromGate->eulerAngles, engine::Vector3::up());
    }
    target = GetActualGate(fromGate, toGate, bus);
    if (toGate) {
        // Recorded as entered, so that the minimap has its start and a later step back knows where
        // to leave from.
        _gateVisited.Add(toGate, true);
    }
}

// At the source, or once the station was visited, the path runs from the terminal to the exit.
// Otherwise it starts at the entered gate and leads to the exit on a road between cities, or to
// the terminal in a city still to be served, the one case that is not guided.
void RouteSceneController::ChooseMinimapPath() {
    if (!minimapController) {
        engine::Log::Error("Minimap Controller hasn't been assigned!");
        return;
    }
    RouteSceneData& data = *_currentSceneData;
    const auto track = CurrentScene();
    // An id this track does not have gives null without asking GetGate for it.
    auto gateOf = [&data](const std::string& id) { return data.gateLookup.count(id) != 0 ? data.GetGate(id) : nullptr; };
    std::shared_ptr<Gate> from;
    std::shared_ptr<Gate> to;
    bool guided = true;
    if (track == SourceCity() || VisitedRouteStation(track->Name())) {
        from = gateOf(kTerminalGate);
        to = data.GetExitGate();
    } else {
        const auto entered = _gateVisited.GetLastVisited(true);
        from = entered ? gateOf(entered->id) : nullptr;
        guided = track->IsInBetween();
        to = guided ? data.GetExitGate() : gateOf(kTerminalGate);
    }
    // Without both gates (the destination city seen again after its station) the minimap keeps its path.
    if (!from || !to) return;
    GuideMinimap(*from, *to, guided, true);
    destinationGate = to;
    SetSignPostTexts(*from, *to);
}

// The minimap gets a temporary object as its destination, placed on the portal and turned by 180
// degrees, so a yaw of 90 becomes 270. It is destroyed right after the call, so the minimap must
// not keep its transform.
void RouteSceneController::GuideMinimap(const Gate& from, const Gate& to, bool guided, bool newTrack) {
    if (!from.portal || !to.portal) return;
    engine::GameObject* destination = engine::GameObject::Create("MinimapDestination");
    const engine::Transform& portal = to.portal->transform();
    destination->transform().SetPosition(portal.position());
    destination->transform().SetEulerAngles(portal.eulerAngles() + engine::Vector3(0.0f, 180.0f, 0.0f));
    if (newTrack) {
        minimapController->Init(CurrentScene()->Name(), from.portal->transform(), destination->transform(), guided);
    } else {
        minimapController->ChangeDefaultPath(from.portal->transform(), destination->transform(), guided);
    }
    engine::DestroyImmediate(destination);
}

// Fills only empty texts, so a text already on a gate stays, including one written here by an
// earlier call.
void RouteSceneController::SetSignPostTexts(Gate& from, Gate& to) const {
    if (to.signPostText.empty()) {
        to.signPostText = GetNextCityLabel();
    }
    if (from.signPostText.empty()) {
        from.signPostText = GetPrevCityLabel();
    }
}

std::shared_ptr<Gate> RouteSceneController::GetActualGate(const std::shared_ptr<Gate>& from,
                                                          const std::shared_ptr<Gate>& to,
                                                          const engine::Transform& player) const {
    // With either gate missing no side can be worked out, so the arrival gate is returned as it
    // is, possibly null. Otherwise the result is a new gate, and the track's own keeps its
    // position.
    if (!from || !to) {
        return to;
    }
    auto actual = std::make_shared<Gate>();
    actual->id = to->id;
    actual->roadWidth = to->roadWidth;
    actual->deadZone = to->deadZone;
    actual->portal = to->portal;
    const engine::Vector3 fromForward = engine::Quaternion::Euler(from->activeEulerAngles) * engine::Vector3::forward();
    // Both positions belong to the track just left, which is why the bus must not have been moved
    // yet. The side it left on becomes the side it arrives on.
    const float side = AngleDirection(fromForward, player.position() - from->position, engine::Vector3::up());
    // This is the middle of one half of the road beside the dead zone. With a road width of 16 and
    // a dead zone of 4 it is 2 + 12 * 0.25 = 5, halfway between 2 and 8.
    const float offset = to->deadZone * 0.5f + (to->roadWidth - to->deadZone) * 0.25f;
    const engine::Vector3 toRight = engine::Quaternion::Euler(to->activeEulerAngles) * engine::Vector3::right();
    engine::Vector3 position = to->position + toRight * (side * offset);
    // A gate that is rolled has a sloping right axis, so the height is taken back from the gate
    // itself.
    position.y = to->position.y;
    actual->position = position;
    actual->eulerAngles = to->activeEulerAngles;
    actual->activeEulerAngles = to->activeEulerAngles;
    return actual;
}

float RouteSceneController::AngleDirection(const engine::Vector3& fwd, const engine::Vector3& targetDir,
                                           const engine::Vector3& up) {
    // Forward (0,0,1) and target (1,0,0) give the cross product (0,1,0), so the result is 1 for
    // the right. A target straight ahead, behind or at zero distance gives -1.
    return engine::Vector3::Dot(engine::Vector3::Cross(fwd, targetDir), up) > 0.0f ? 1.0f : -1.0f;
}

float RouteSceneController::BusLength() const {
    // The length of the bus body's box, which is what the vehicle collider's bounds measure.
    const auto* box = _playerBus ? _playerBus->GetComponent<engine::BoxCollider>() : nullptr;
    // Without a box the length is 0, the clearance vanishes and the bus stands on the gate's
    // position.
    return box != nullptr ? box->size().z : 0.0f;
}

// Moves the spawner to the point, sets the bus on it, announces the arrival with the labels around
// the track, and then updates the restore point. The first load and a later switch treat the
// restore point differently.
void RouteSceneController::SpawnPlayer(const Gate& point) {
    if (!_playerBus || _gc == nullptr || !_gc->playerSpawner) {
        return;
    }
    const float length = BusLength();
    const bool onPortal = IsRoadGate(point);
    engine::Transform& spawner = _gc->playerSpawner->transform();
    engine::Transform& bus = _playerBus->transform();
    // A bus 12 units long stands 0.7 * 12 = 8.4 units in front of the portal.
    spawner.SetPosition(onPortal ? point.position + point.portal->transform().forward() * (kPortalClearance * length)
                                 : point.position);
    bus.SetLocalPosition(engine::Vector3::zero());
    // The spawner's rotation is cleared before the bus gets its own; with the bus beneath it,
    // turning the spawner afterwards would turn the bus too.
    spawner.SetEulerAngles(engine::Vector3::zero());
    // A portal faces into its track (the bus is set down along its forward direction), so the bus
    // takes the gate's own facing whichever way it came: turned round it would drive back out.
    bus.SetEulerAngles(point.activeEulerAngles);
    SpawnAreaProperties properties;
    properties.CurrentTrackLabel = GetCurrentTrackLabel();
    const auto entered = _gateVisited.GetLastVisited(true);
    // The target of a resumed route has no id, so the last entered gate supplies it.
    properties.PortalId = isContinue && entered ? entered->id : point.id;
    properties.CurrentCityLabel = GetCurrentCityLabel();
    properties.PrevCityLabel = GetPrevCityLabel();
    properties.NextCityLabel = GetNextCityLabel();
    properties.CurrentStationLabel = GetCurrentStationLabel();
    properties.NextTollLabel = GetNextTollLabel();
    properties.PrevTollLabel = GetPrevTollLabel();
    properties.HasGate = CurrentScene() && CurrentScene()->HasGate();
    EventManager::TriggerEvent(GameplayEvent::PlayerSpawnedOnPortal(properties));
    if (v_rigidbody) {
        // Gravity comes on only now that the bus stands at its new place.
        v_rigidbody->SetUseGravity(true);
    }
    if (isFirstLoading()) {
        engine::Transform* restore = restorePoint ? restorePoint->Get() : nullptr;
        // A position closer than 0.00001 to the world origin counts as not set yet. A restore
        // point that already holds a place is kept, as is one on a later track.
        if (_activeTrackIndex == 0 && restore != nullptr && restore->position().sqrMagnitude() < 1e-10f) {
            restorePoint->Set(bus);
        }
        UIController* ui = _gc->uiController.get();
        if (HUDController* hud = ui != nullptr ? ui->CarInput() : nullptr) {
            hud->EnableHUDFloatUnit(true);
        }
        return;
    }
    // After a switch the restore point lies in front of the arrival portal on its centre line,
    // without the sideways offset of the bus. The gate may be moved only now, because
    // GetActualGate worked from its former position.
    if (toGate && toGate->portal && restorePoint) {
        const engine::Transform& portal = toGate->portal->transform();
        toGate->position = portal.position() + portal.forward() * (kPortalClearance * length);
        if (isPrevious) {
            toGate->activeEulerAngles = portal.eulerAngles();
        }
        restorePoint->Set(*toGate);
    }
}

void RouteSceneController::HandBusToCameras() {
    if (!_playerBus) {
        return;
    }
    if (ZORVEKVehicleCameraController* camera = ZORVEKVehicleCameraController::Main()) {
        camera->RestoreStateOnEnterRoute();
    }
    if (auto* helper = engine::FindObjectOfType<CinematicHelper>()) {
        helper->AddHolderToObject(*_playerBus);
    }
}

// Until the drop the path of a city leads to its terminal; now it leads from there to the exit.
void RouteSceneController::OnPassengerDropped(const GameplayEvent::DropArea&) { SetDepartureMinimap(); }

void RouteSceneController::SetDepartureMinimap() {
    if (!_currentSceneData) {
        return;
    }
    RouteSceneData& data = *_currentSceneData;
    const auto to = data.GetExitGate();
    // A track without an exit gate ends the route, so the destination and the minimap path stay as
    // they are.
    if (!to) {
        engine::Log::Info("Arrived at final station.");
        return;
    }
    const auto from = data.gateLookup.count(kTerminalGate) != 0 ? data.GetGate(kTerminalGate) : nullptr;
    if (!minimapController) {
        engine::Log::Error("Minimap Controller hasn't been assigned!");
    } else if (from) {
        // The track's graph was already set up on arrival, so only the path changes.
        GuideMinimap(*from, *to, true, false);
    }
    // The destination moves on even when there is no minimap or no terminal gate to draw a path
    // from.
    destinationGate = to;
    if (from) {
        SetSignPostTexts(*from, *to);
    }
}

std::string RouteSceneController::TrackNameAt(int index) const {
    // The -1 of a search that found nothing lands here too, so the label and name getters can pass
    // its result on unchecked and return an empty string.
    if (index < 0 || index >= static_cast<int>(_currentTracks.size())) {
        return {};
    }
    return _currentTracks[static_cast<std::size_t>(index)]->Name();
}

std::string RouteSceneController::TrackLabelAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_currentTracks.size())) {
        return {};
    }
    return _currentTracks[static_cast<std::size_t>(index)]->Label();
}

int RouteSceneController::TrackIndexOfCity(int step) const {
    // The walk begins one step away, so the current track is never its own neighbour. For city,
    // road, road, city and index 1, step 1 finds 3 and step -1 finds 0. A step of 0 would never
    // leave a road track.
    for (int i = _activeTrackIndex + step; i >= 0 && i < static_cast<int>(_currentTracks.size()); i += step) {
        if (!_currentTracks[static_cast<std::size_t>(i)]->IsInBetween()) {
            return i;
        }
    }
    return -1;
}

int RouteSceneController::TrackIndexOfArea(int step, AreaType area) const {
    for (int i = _activeTrackIndex + step; i >= 0 && i < static_cast<int>(_currentTracks.size()); i += step) {
        if (_currentTracks[static_cast<std::size_t>(i)]->GetAreaType() == area) {
            return i;
        }
    }
    return -1;
}

std::string RouteSceneController::GetCurrentCityLabel() const {
    const auto track = CurrentScene();
    // Empty on a track between cities, unlike GetCurrentTrackLabel, which gives the label of
    // either kind.
    return track && !track->IsInBetween() ? track->Label() : std::string();
}

std::string RouteSceneController::GetCurrentCityName() const {
    const auto track = CurrentScene();
    return track && !track->IsInBetween() ? track->Name() : std::string();
}

std::string RouteSceneController::GetPrevCityLabel() const { return TrackLabelAt(TrackIndexOfCity(-1)); }
std::string RouteSceneController::GetPrevCityName() const { return TrackNameAt(TrackIndexOfCity(-1)); }
std::string RouteSceneController::GetNextCityLabel() const { return TrackLabelAt(TrackIndexOfCity(1)); }
std::string RouteSceneController::GetNextCityName() const { return TrackNameAt(TrackIndexOfCity(1)); }
std::string RouteSceneController::GetPrevTollLabel() const { return TrackLabelAt(TrackIndexOfArea(-1, AreaType::TOLL)); }
std::string RouteSceneController::GetNextTollLabel() const { return TrackLabelAt(TrackIndexOfArea(1, AreaType::TOLL)); }

std::string RouteSceneController::GetCurrentStationLabel() const {
    const auto track = CurrentScene();
    return track ? track->StationName() : std::string();
}

std::string RouteSceneController::GetCurrentTrackLabel() const { return TrackLabelAt(_activeTrackIndex); }

int RouteSceneController::GetDistanceToNextCity() const {
    const int index = TrackIndexOfCity(1);
    // A city that was found is at least one track away, so 0 can only mean that there is none.
    return index < 0 ? 0 : index - _activeTrackIndex;
}

int RouteSceneController::GetDistanceToPrevCity() const {
    const int index = TrackIndexOfCity(-1);
    // Subtracted the other way round to stay positive: index 3 with the earlier city at 1 gives 2.
    return index < 0 ? 0 : _activeTrackIndex - index;
}
