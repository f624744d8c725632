/*
 * Keeps a career's progress in the stored settings so that it can be continued later. The Set
 * methods copy the live scene into records in memory, and the Save methods write those records out
 * under their keys, so a capture has to come before its save. On the way back LoadGameplayState
 * fills the records, and Enter takes the saved time and average as the base for the new drive. The
 * popups lead either to OnContinue or, after a confirmation, to ResetState. CareerMode adds the
 * passengers by extending the same steps, calling the base first.
 */
#include "game/route/GameMode.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/serialization/Json.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "game/bus/BusSpeedAnalyzer.hpp"
#include "game/bus/MachineController.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/Database.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/Popups.hpp"
#include "game/core/UIEvent.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/route/GameState.hpp"
#include "game/route/PassengerAI.hpp"
#include "game/route/PassengerController.hpp"
#include "game/route/RestorePoint.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/world/DayNightController.hpp"
#include "game/world/RainGenerator.hpp"

namespace {
// Lives as long as the program, so the popup actions that capture it stay valid after the popup is
// shown.
CareerMode careerMode;

constexpr float kGateClearance = 15.0f;

/// Where the bus stands while a track loads: just beyond the portal it left by. False when there
/// is no exited gate, or it has no portal.
bool PositionBeyondLastExit(RouteSceneController& sceneControl, engine::Vector3& position) {
    const auto gate = sceneControl.GetGateVisited().GetLastVisited(false);
    // On failure the position is left untouched, and the callers so keep the one recorded before.
    if (!gate || !gate->portal) {
        return false;
    }
    // Measured along the portal's forward direction: a gate at (100, 0, 200) facing (0, 0, 1)
    // gives (100, 0, 215).
    position = gate->position + gate->portal->transform().forward() * kGateClearance;
    return true;
}

void ShowBanner(bool show) {
    if (AdManager* ads = AdManager::instance) {
        show ? ads->ShowBigBanner() : ads->HideBigBanner();
    }
}

/// The title screen's menu holder goes back one page.
void MenuGoback() {
    TitleScreenController* title = TitleScreenController::Instance();
    if (title != nullptr && title->menuHolder) {
        title->menuHolder->Goback();
    }
}

void MenuGobackAndHideBanner() {
    MenuGoback();
    ShowBanner(false);
}

/// A popup button as the saved-career popups make them: leaves the game state, normal size,
/// default colour, no image, translated label.
PopupAction CareerButton(const std::string& key, std::function<void()> action) {
    return PopupAction(key, std::move(action), false, false, std::nullopt, std::nullopt, true);
}

/// Reads the record stored under key; false (after a warning) when the key holds no such record.
template <class Record>
bool ReadJsonKey(const std::string& key, Record& record) {
    // A missing key is a career not yet saved, not an error: the record keeps its values and the
    // read counts as good.
    if (!engine::StoredSettings::HasKey(key)) {
        return true;
    }
    if (auto parsed = engine::JsonUtility::FromJson<Record>(engine::StoredSettings::GetString(key))) {
        // Replaced only after the whole text has parsed, so a failed read leaves no half-filled
        // record.
        record = std::move(*parsed);
        return true;
    }
    engine::Log::Warning("Saved career record is unreadable: " + key);
    return false;
}
}  // namespace

CareerMode* const GameMode::CAREER_MODE = &careerMode;

bool GameMode::IsFinished() {
    // A bus within 0.00001 units of the world's origin, or an empty track index, means that no
    // drive was saved. Either alone is enough, since continuing needs both a place and a track.
    return _lastState.worldPosition.sqrMagnitude() < 1e-10f ||
           _lastRoute.trackIndex == JsonDatabase::GameplayData::EMPTY_INT;
}

void GameMode::LoadGameplayState() {
    if (engine::StoredSettings::HasKey(_fuelKey)) {
        const float stored = engine::StoredSettings::GetFloat(_fuelKey, JsonDatabase::GameplayData::EMPTY_FLOAT);
        // A level that is no amount of fuel would start an empty or an endless tank: it counts as none.
        const bool real = std::isfinite(stored) && stored >= 0.0f;
        // The empty mark is an ordinary value here, stored when there was no fuel figure, so it
        // gives no warning.
        if (!real && stored != JsonDatabase::GameplayData::EMPTY_FLOAT) {
            engine::Log::Warning("Saved career record is unreadable: " + _fuelKey);
        }
        _lastFuel = real ? stored : JsonDatabase::GameplayData::EMPTY_FLOAT;
    }
    // Both records are read before the decision below, so that each unreadable one gets its own
    // warning.
    const bool routeRead = ReadJsonKey(_routeKey, _lastRoute);
    const bool stateRead = ReadJsonKey(_stateKey, _lastState);
    // The result is not used: a career can go on without its rain record, which then keeps its
    // values.
    ReadJsonKey(_rainKey, _lastRainData);
    if (!routeRead || !stateRead) {
        // Without its route or its bus state the career cannot be continued, and the next route
        // would be a new one that inherits its riders, spawners and fuel: it goes whole, every key
        // of it (the passenger record included, which the career then finds absent).
        engine::Log::Warning("The saved career is dropped: it cannot be continued");
        ResetState();
    }
}

// Fixes the base figures of the drive about to begin. It has to run after the load and before the
// first SetState, which overwrites the same fields of _lastState with totals.
void GameMode::Enter() {
    // A stored figure that is no time or speed (empty, negative, not finite) counts as none.
    const bool saved = !IsFinished();
    const float travel = _lastState.travelDur;
    _travelBefore = saved && std::isfinite(travel) && travel > 0.0f ? travel : 0.0f;
    const float average = _lastState.avgSpeed;
    // A saved average of 0 is a real figure and counts in the mean; only the empty mark leaves it
    // out.
    _avgBefore = saved && std::isfinite(average) && average >= 0.0f ? average : JsonDatabase::GameplayData::EMPTY_FLOAT;
}

// Earlier time plus the time since the scene loaded: 600 s saved and 120 s driven give 720.
float GameMode::TravelTime() const { return _travelBefore + engine::Time::timeSinceLevelLoad(); }

float GameMode::AverageSpeed(float average) const {
    // The saved average and this drive's weigh the same, whatever their lengths: 60 before and 40
    // now give 50. With nothing saved, the drive's own average stands.
    return _avgBefore == JsonDatabase::GameplayData::EMPTY_FLOAT ? average : (_avgBefore + average) * 0.5f;
}

void GameMode::KeepFuel(float litres) {
    _lastFuel = litres;
    // Written at once, so the new level does not wait for the next SaveState.
    Save(_fuelKey);
}

void GameMode::KeepMoney() {
    GameController* controller = GameController::Instance();
    if (controller != nullptr && controller->player != nullptr) {
        controller->player->SaveToPlayerPref();
    }
}

// The base mode has no passenger record, so the money is all there is to keep.
void GameMode::KeepFaresPaid(PassengerController*) { KeepMoney(); }

void GameMode::KeepGatePaid(const std::string& gateId) {
    // A gate is listed once however often it is reported; the route is written either way.
    if (!IsGatePaid(gateId)) {
        _lastRoute.paidGates.push_back(gateId);
    }
    SaveRoute();
}

bool GameMode::IsGatePaid(const std::string& gateId) const {
    const auto& paid = _lastRoute.paidGates;
    return std::find(paid.begin(), paid.end(), gateId) != paid.end();
}

void GameMode::ForgetGatesPaid() { _lastRoute.paidGates.clear(); }

void GameMode::Exit() {
    if (GameController* controller = GameController::Instance()) {
        controller->SetGameState(GameState::NOT_STARTED);
    }
    // Writes the records as last captured, without a new capture. The route is not among them;
    // SaveRoute writes it.
    SaveState();
}

void GameMode::SetState(RouteSceneController* sceneControl, engine::GameObject* bus, DayNightController* tod,
                        PassengerController*) {
    // Without a bus nothing is captured, and the earlier records stay whole.
    if (bus == nullptr) {
        return;
    }
    const engine::Transform& transform = bus->transform();
    if (sceneControl != nullptr && sceneControl->IsLoading()) {
        // During a load the bus's own position is not used; the spot beyond the last exit is
        // recorded in its place. If there is none, the previous position stays.
        PositionBeyondLastExit(*sceneControl, _lastState.worldPosition);
    } else {
        _lastState.worldPosition = transform.position();
    }
    _lastState.worldEulerAngles = transform.eulerAngles();
    if (tod != nullptr) {
        // The sky's hour is preferred, and the controller's own time serves only when there is no
        // sky.
        _lastState.hourTime = tod->sky != nullptr ? tod->sky->Cycle.Hour : tod->currentTime;
    }
    if (GameController* controller = GameController::Instance(); controller && controller->player) {
        _lastState.vehicleId = controller->player->selectedBusID;
    }
    if (const auto* machine = bus->GetComponent<MachineController>()) {
        // A bus without a machine keeps the last known fuel level.
        _lastFuel = machine->FuelLevel();
    }
    // Every capture of one drive starts again from the figures saved before it, so saving often
    // neither counts the drive's time twice nor waters down the earlier average.
    _lastState.travelDur = TravelTime();
    if (const auto* analyzer = bus->GetComponent<BusSpeedAnalyzer>()) {
        // The saved top speed takes part in the maximum, so it can only rise, and repeated
        // captures do no harm.
        _lastState.maxSpeed = std::max(analyzer->MaxSpeed(), _lastState.maxSpeed);
        // Built on the average fixed in Enter: with 60 before and 40 now, each capture gives 50.
        // Built on the field itself, a second capture would give 45.
        _lastState.avgSpeed = AverageSpeed(analyzer->AverageSpeed());
    }
}

void GameMode::SetRestorePoint(RouteSceneController* sceneControl, engine::GameObject* bus, RestorePoint* point) {
    if (sceneControl != nullptr && sceneControl->IsLoading()) {
        // The same rule as in SetState, applied to the restore pose, so a restore during a load
        // also lands beyond the gate. The given point is ignored in that case.
        PositionBeyondLastExit(*sceneControl, _lastState.restorePosition);
        if (bus != nullptr) {
            _lastState.restoreEulerAngles = bus->transform().eulerAngles();
        }
        return;
    }
    if (point != nullptr) {
        // A point without a pose leaves the earlier restore pose in place.
        if (const engine::Transform* pose = point->Get()) {
            _lastState.restorePosition = pose->position();
            _lastState.restoreEulerAngles = pose->eulerAngles();
        }
    }
}

// Writes the one record that belongs to the key. A key it does not know is passed over silently,
// which lets CareerMode::Save call it first and then handle its own key.
void GameMode::Save(const std::string& key) {
    if (key == _fuelKey) {
        engine::StoredSettings::SetFloat(key, _lastFuel);
    } else if (key == _routeKey) {
        engine::StoredSettings::SetString(key, engine::JsonUtility::ToJson(_lastRoute));
    } else if (key == _stateKey) {
        engine::StoredSettings::SetString(key, engine::JsonUtility::ToJson(_lastState));
    } else if (key == _rainKey) {
        const std::string json = engine::JsonUtility::ToJson(_lastRainData);
        GameController* controller = GameController::Instance();
        // The rain record goes through the database when there is one, and straight to the
        // settings otherwise.
        if (controller != nullptr && controller->database != nullptr) {
            controller->database->SetJsonToPlayerPrefs(key, json);
        } else {
            engine::StoredSettings::SetString(key, json);
        }
    }
}

void GameMode::SaveState() {
    Save(_fuelKey);
    Save(_stateKey);
    Save(_rainKey);
}

void GameMode::SaveRoute() { Save(_routeKey); }

void GameMode::ShowContinueGamePopup() {
    // With nothing to continue no popup is shown, and OnContinue is not called.
    if (IsFinished()) {
        return;
    }
    auto param = std::make_shared<PopupParam>();
    param->mode = PopupMode::Notification;
    param->title = "fbwarning_title";
    param->message = popupNotice;
    param->actions.push_back(CareerButton("popup_contCareer", [this] {
        // Looked up when the button is pressed, so a handler set after the popup was built still
        // runs.
        if (OnContinue) {
            OnContinue();
        }
    }));
    // Restarting erases nothing yet; it opens the confirmation first.
    param->actions.push_back(CareerButton("popup_restartCareer", [this] { ShowConfirm(); }));
    param->showCloseButton = true;
    param->closeAction = MenuGobackAndHideBanner;
    EventManager::TriggerEvent(UIEvent::ShowPopup(param));
    ShowBanner(true);
}

void GameMode::ShowConfirm() {
    auto param = std::make_shared<PopupParam>();
    param->mode = PopupMode::Notification;
    param->title = "confirmationdialogue_areyousure";
    param->message = "popup_resethistory";
    // ResetState hides the banner itself, so this button needs no further step. It does not move
    // the menu back a page, unlike the other button and the close button.
    param->actions.push_back(CareerButton("popup_yes", [this] { ResetState(); }));
    param->actions.push_back(CareerButton("popup_no", MenuGobackAndHideBanner));
    param->showCloseButton = true;
    param->closeAction = MenuGobackAndHideBanner;
    EventManager::TriggerEvent(UIEvent::ShowPopup(param));
}

// Clears both the stored keys and the records in memory. Deleting the keys alone would not be
// enough, as the next save would write the old values back.
void GameMode::ResetState() {
    for (const std::string* key : {&_fuelKey, &_routeKey, &_stateKey, &_rainKey}) {
        engine::StoredSettings::DeleteKey(*key);
    }
    _lastFuel = JsonDatabase::GameplayData::EMPTY_FLOAT;
    // The base figures go too, so the erased drives add nothing to the time and average of a new
    // one.
    _travelBefore = 0.0f;
    _avgBefore = JsonDatabase::GameplayData::EMPTY_FLOAT;
    _lastRoute.Reset();
    _lastState.Reset();
    _lastRainData.Reset();
    ShowBanner(false);
}

// The base mode starts nothing: the arguments are ignored and neither callback is called.
void GameMode::StartGame(bool, std::function<void()>, std::function<void()>) {}

void GameMode::SetRoute(RouteSceneController* sceneControl) {
    if (sceneControl == nullptr) {
        return;
    }
    const auto source = sceneControl->SourceCity();
    const auto destination = sceneControl->DestinationCity();
    // A city that is not known is stored as an empty name, replacing an earlier one. The paid
    // gates are not touched here, so they outlast a change of route until ForgetGatesPaid clears
    // them.
    _lastRoute.sourceCity = source ? source->Name() : std::string();
    _lastRoute.destinationCity = destination ? destination->Name() : std::string();
    _lastRoute.trackIndex = sceneControl->TrackIndex();
    _lastRoute.enterGate = sceneControl->GetGateVisited().GetEnterGateArray();
    _lastRoute.exitGate = sceneControl->GetGateVisited().GetExitGateArray();
}

void GameMode::SetRain(const RainGenerator* generator) {
    // A schedule that never started (the rain setting is off) has nothing to keep: the record stays.
    if (generator == nullptr || !generator->Scheduled()) {
        return;
    }
    // The index is cast directly, so the generator's numbering of states has to match the values
    // of RainLevel.
    _lastRainData.targetState = static_cast<RainLevel>(generator->targetStateIndex);
    _lastRainData.currentState = generator->state;
    _lastRainData.timeToRain = generator->timeToRain;
    _lastRainData.timeToChange = generator->timeToChange;
    _lastRainData.rainDuration = generator->rainDuration;
    _lastRainData.isStorm = generator->isStorm();
}

CareerMode::CareerMode() {
    // These names are the link to careers already on the device: with a name changed, the old
    // record is no longer found. They must also differ from each other, because Save picks the
    // record by comparing keys.
    _routeKey = "cRoute";
    _stateKey = "cState";
    _fuelKey = "cFuelSecure";
    _rainKey = "cRain";
    _passengerDataKey = "cPassengerData";
    popupNotice = "warning_contCareer";
}

void CareerMode::LoadGameplayState() {
    // The base goes first: if it drops an unusable career, the passenger key is deleted as well,
    // and the check below finds nothing to read.
    GameMode::LoadGameplayState();
    engine::Log::Info("::: load passengers state...");
    if (!engine::StoredSettings::HasKey(_passengerDataKey)) {
        return;
    }
    const std::string text = engine::StoredSettings::GetString(_passengerDataKey);
    if (auto parsed = engine::JsonConvert::DeserializeObject<JsonDatabase::PassengerData>(text)) {
        // An unreadable passenger record only gives a warning and leaves the list as it was; the
        // career is still continued.
        _lastPassengerData = std::move(*parsed);
    } else {
        engine::Log::Warning("Saved career record is unreadable: " + _passengerDataKey);
    }
}

void CareerMode::Exit() {
    // The records are written before the controller is told to clear what is left of the game.
    GameMode::Exit();
    if (GameController* controller = GameController::Instance()) {
        controller->ClearGameResidue();
    }
}

void CareerMode::SetState(RouteSceneController* sceneControl, engine::GameObject* bus, DayNightController* tod,
                          PassengerController* passengerController) {
    GameMode::SetState(sceneControl, bus, tod, passengerController);
    // Runs even when the base returned early for want of a bus, since the passengers are read from
    // their own controller.
    CapturePassengers(passengerController);
}

void CareerMode::KeepFaresPaid(PassengerController* passengerController) {
    // The passengers are captured and written in the same call as the money, so the stored cash
    // and the stored riders come from the same moment.
    CapturePassengers(passengerController);
    Save(_passengerDataKey);
    KeepMoney();
}

void CareerMode::CapturePassengers(PassengerController* passengerController) {
    // Each capture is rebuilt from nothing; otherwise riders who got off would stay in the record
    // and the lists would grow with every save. Without a controller the record is left empty.
    _lastPassengerData.passengerStates.clear();
    _lastPassengerData.passengerSpawnerStates.clear();
    _lastPassengerData.passengerDroppedPerCity.clear();
    _lastPassengerData.visitedCityTerminals.clear();
    if (passengerController == nullptr) {
        return;
    }
    for (const auto& riding : passengerController->passengerOnBus) {
        // An entry whose passenger no longer exists is skipped, so the record can hold fewer
        // riders than the list.
        if (const PassengerAI* passenger = riding.get()) {
            JsonDatabase::PassengerState state;
            state.passengerName = passenger->gameObject().name();
            state.sourceCity = passenger->SourceCity;
            state.destinationCity = passenger->DestinationCity;
            _lastPassengerData.passengerStates.push_back(std::move(state));
        }
    }
    // The spawner's map is stored as a list of entries, each carrying its track's id.
    for (const auto& [trackID, spawnerInfo] : passengerController->passengerSpawnerState) {
        JsonDatabase::PassengerSpawnerState state;
        state.trackID = trackID;
        state.spawnerInfo = spawnerInfo;
        _lastPassengerData.passengerSpawnerStates.push_back(std::move(state));
    }
    for (const auto& [city, record] : passengerController->passengerDroppedInfo) {
        _lastPassengerData.passengerDroppedPerCity[city] = record;
        // The same cities as in the map above, in the order in which passengerDroppedInfo is
        // walked.
        _lastPassengerData.visitedCityTerminals.push_back(city);
    }
}

void CareerMode::Save(const std::string& key) {
    // The base ignores the passenger key, and the test below ignores the base's keys, so exactly
    // one record is written for a known key.
    GameMode::Save(key);
    if (key == _passengerDataKey) {
        engine::StoredSettings::SetString(key, engine::JsonConvert::SerializeObject(_lastPassengerData));
    }
}

void CareerMode::SaveState() {
    GameMode::SaveState();
    Save(_passengerDataKey);
}

void CareerMode::ShowContinueGamePopup() {
    const GameController* controller = GameController::Instance();
    const std::string selected =
        controller != nullptr && controller->player != nullptr ? controller->player->selectedBusID : std::string();
    // A career belongs to the vehicle it was driven with: one saved with another bus than the
    // selected one can only be reset here, not continued. A record without a vehicle gets the
    // usual popup. With no player the selection is empty, so a named vehicle counts as another
    // one.
    if (!_lastState.vehicleId.empty() && _lastState.vehicleId != selected) {
        Popups::ResetCareerAsAnotherModVehicleSwitched([this] { ShowConfirm(); }, MenuGoback);
        return;
    }
    GameMode::ShowContinueGamePopup();
}

void CareerMode::ResetState() {
    GameMode::ResetState();
    engine::StoredSettings::DeleteKey(_passengerDataKey);
    // The record in memory is emptied along with its key, for the same reason as in the base.
    _lastPassengerData.Reset();
}

void CareerMode::StartGame(bool isContinue, std::function<void()> onStart, std::function<void()> onError) {
    // The title screen does the starting and takes over both callbacks; without it nothing starts
    // and neither is called.
    if (TitleScreenController* title = TitleScreenController::Instance()) {
        title->StartCareerMode(isContinue, std::move(onStart), std::move(onError));
    }
}
