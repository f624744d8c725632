/*
 * Keeps track of who is aboard and what their trips pay, and runs the scripted stops where
 * passengers get on and off. Awake builds the route and restores saved riders; Init connects the
 * bus. A pickup or drop event sets eventInProgress, then the screen fades out, the bus is parked,
 * and callbacks run after the fade-in to open doors or begin the drop-off. The last boarding or
 * the payment leads to ReturnToNormalState, which frees the bus for the next stop. Fares come from
 * the trip counts, not from the figures, so riders and counts have to change together.
 */
#include "game/route/PassengerController.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <set>

#include <fmt/format.h>

#include "engine/core/Log.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/CameraFade.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/VehicleStateBody.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/bus/ZORVEKVehicleStandardInput.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/Database.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/LoadingMode.hpp"
#include "game/core/Player.hpp"
#include "game/core/UIEvent.hpp"
#include "game/route/CareerStatistics.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/PassengerAI.hpp"
#include "game/route/PassengerSpawner.hpp"
#include "game/route/RouteSceneController.hpp"

namespace {
// Used for each direction, so the two fades of a stop take about six seconds together.
constexpr float kStopFadeSeconds = 3.0f;

RouteSceneController* Route() {
    GameController* gc = GameController::Instance();
    return gc != nullptr && gc->sceneController ? gc->sceneController.get() : nullptr;
}

ZORVEKVehicleCameraController* MainVehicleCamera() {
    engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera");
    return camera != nullptr ? camera->GetComponent<ZORVEKVehicleCameraController>() : nullptr;
}

/// A non-negative decimal int filling the whole text.
bool ParseCount(std::string_view text, int& value) {
    // from_chars reports overflow as an error and stops at the first character that is not part of
    // the number, so "12x" fails on the end check. "-3" does parse and is turned away by the sign
    // check.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

/// Splits "count|income"; false for anything else, or for negative parts.
bool ParseDropped(const std::string& record, int& count, int& income) {
    const auto bar = record.find('|');
    // "12|240000" gives 12 and 240000. A second bar, as in "1|2|3", ends up in the income part and
    // makes it fail. The outputs may already be partly written when false is returned.
    return bar != std::string::npos && ParseCount(std::string_view(record).substr(0, bar), count) &&
           ParseCount(std::string_view(record).substr(bar + 1), income);
}

/// Adds a stop's fares to the player's money.
void AddCash(long long amount) {
    GameController* gc = GameController::Instance();
    if (gc == nullptr || gc->player == nullptr) {
        return;
    }
    gc->player->AddCash(std::max(0LL, amount));
}
}  // namespace

// The order matters: the path gives the cities, the cities give the trip table and the holders,
// and RestoreSaved needs all of them to check and seat riders. Without a usable path there are no
// holders, so no city counts as a destination.
void PassengerController::Awake() {
    GameController* gc = GameController::Instance();
    RouteSceneController* route = Route();
    if (gc != nullptr && gc->database != nullptr && route != nullptr && route->SourceCity() &&
        route->DestinationCity()) {
        cities = gc->database->worldMap.shortest_path(route->SourceCity()->Name(), route->DestinationCity()->Name());
        if (cities.size() < 2) {
            cities.clear();
        }
        tripInfo = RoadTripInfo(cities, gc->database->worldMap);
    }
    // The path runs from the destination back to the source, and the last entry is left out
    // because nobody rides to the city where the route starts. For C, B, A with A as the source,
    // holders exist for C and B.
    for (std::size_t i = 0; i + 1 < cities.size(); ++i) {
        engine::GameObject* holder = engine::GameObject::Create(cities[i], &transform());
        containers[cities[i]] = engine::Ref<engine::GameObject>(holder);
    }
    EventManager::AddListener<GameplayEvent::PassengerOnBoard>(this, &PassengerController::PassengerAboard);
    EventManager::AddListener<GameplayEvent::PickupArea>(this, &PassengerController::OnPickupArea);
    EventManager::AddListener<GameplayEvent::DropArea>(this, &PassengerController::OnDropArea);
    RestoreSaved();
}

// The record is checked as a whole before anything is restored, so a bad entry at the end cannot
// leave half of the riders already seated.
bool PassengerController::SavedRecordIsSound(const JsonDatabase::PassengerData& data) const {
    const auto onRoute = [this](const std::string& city) {
        return std::find(cities.begin(), cities.end(), city) != cities.end();
    };
    for (const auto& state : data.passengerStates) {
        // A rider may come from any city of the route but must be going to one with a holder, so
        // the route's source is refused as a destination. The figure's template has to load as
        // well.
        if (state.passengerName.empty() || !onRoute(state.sourceCity) || !IsDestinationArea(state.destinationCity) ||
            !engine::Resources::LoadTemplate(kPassengerResource + state.passengerName)) {
            return false;
        }
    }
    for (const auto& spawners : data.passengerSpawnerStates) {
        if (spawners.trackID.empty()) {
            return false;
        }
        for (const auto& info : spawners.spawnerInfo) {
            if (!std::all_of(info.passengerDestinations.begin(), info.passengerDestinations.end(),
                             [this](const std::string& city) { return IsDestinationArea(city); })) {
                return false;
            }
        }
    }
    for (const auto& [city, record] : data.passengerDroppedPerCity) {
        int count = 0;
        int income = 0;
        if (!IsDestinationArea(city) || !ParseDropped(record, count, income)) {
            return false;
        }
    }
    return std::all_of(data.visitedCityTerminals.begin(), data.visitedCityTerminals.end(), onRoute);
}

void PassengerController::RepairLegs(JsonDatabase::PassengerData& data) const {
    GameController* gc = GameController::Instance();
    if (gc == nullptr || gc->database == nullptr || cities.size() < 2) {
        return;
    }
    // One leg per pair of neighbouring cities of the route, source first, as a new career makes them.
    std::vector<JsonDatabase::PassengerDestination> legs;
    // Walking the list from its end puts the source first: cities C, B, A give the legs A to B and
    // then B to C.
    for (std::size_t i = cities.size() - 1; i > 0; --i) {
        JsonDatabase::PassengerDestination leg;
        leg.source = cities[i];
        leg.destination = cities[i - 1];
        leg.amount = gc->database->GetPassengerRoute(leg.source, leg.destination);
        legs.push_back(std::move(leg));
    }
    const auto& saved = data.passengerDestination;
    // The saved legs must match in number, order and cities. Their amounts may differ from the
    // catalogue's and just have to be non-negative, so counts that changed during play are kept.
    const bool fits = saved.size() == legs.size() &&
                      std::equal(saved.begin(), saved.end(), legs.begin(), [](const auto& a, const auto& b) {
                          return a.source == b.source && a.destination == b.destination && a.amount >= 0;
                      });
    if (!fits) {
        // Without its legs nobody would wait anywhere for the rest of the route.
        engine::Log::Warning("Saved passenger legs do not fit the route; they are taken from the catalogue");
        data.passengerDestination = std::move(legs);
    }
}

void PassengerController::RestoreSaved() {
    GameController* gc = GameController::Instance();
    if (gc == nullptr || gc->gameMode == nullptr) {
        return;
    }
    JsonDatabase::PassengerData& saved = gc->gameMode->LastPassengerData();
    // The repairs come before the check and edit the saved record in place. Riders beyond the seat
    // count are cut first, so a damaged entry among them no longer condemns the rest.
    RepairLegs(saved);
    SeatSavedRiders(saved, gc->playerBus.get());
    if (!SavedRecordIsSound(saved)) {
        // One damaged entry would misplace or misprice the rest; the route goes on with no
        // passengers aboard and fresh stations, and the leg amounts stay.
        engine::Log::Warning("Saved passenger record is damaged; the route continues without it");
        saved.Reset();
        return;
    }
    for (const auto& state : saved.passengerStates) {
        MakeRidingPassenger(state.passengerName, state.sourceCity, state.destinationCity);
    }
    for (const auto& state : saved.passengerSpawnerStates) {
        passengerSpawnerState[state.trackID] = state.spawnerInfo;
    }
    for (const auto& [city, record] : saved.passengerDroppedPerCity) {
        passengerDroppedInfo[city] = record;
    }
    visitedCityTerminals = saved.visitedCityTerminals;
}

void PassengerController::SeatSavedRiders(JsonDatabase::PassengerData& data, const engine::GameObject* bus) {
    const auto* effects = bus != nullptr ? bus->GetComponentInChildren<ZORVEKVehicleVisualEffects>(true) : nullptr;
    const int seats = effects != nullptr ? effects->passengerCountLimit : 0;
    auto& riders = data.passengerStates;
    // A bus without a known seat count trims nobody. With 45 saved riders and 40 seats, the last 5
    // entries are dropped.
    if (seats <= 0 || riders.size() <= static_cast<std::size_t>(seats)) {
        return;
    }
    // More riders than seats never boarded this bus: the first to board keep their seats.
    engine::Log::Warning(fmt::format("Saved riders ({}) exceed the bus's {} seats; only the first {} are restored",
                                     riders.size(), seats, seats));
    riders.resize(static_cast<std::size_t>(seats));
}

// Seats a rider without the boarding event, so the work of PassengerAboard is repeated here: the
// figure joins passengerOnBus and its trip is counted. It stays inactive under its destination's
// holder until a drop event calls it out. A null result means nothing was seated or counted.
PassengerAI* PassengerController::MakeRidingPassenger(const std::string& model, const std::string& source,
                                                      const std::string& destination) {
    auto holder = containers.find(destination);
    auto prefab = engine::Resources::LoadTemplate(kPassengerResource + model);
    if (holder == containers.end() || !holder->second || !prefab) {
        engine::Log::Warning("Cannot seat passenger " + model + " for " + destination);
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(prefab);
    auto* passenger = object->GetComponent<PassengerAI>();
    if (passenger == nullptr) {
        engine::Destroy(object);
        return nullptr;
    }
    passenger->SourceCity = source;
    passenger->DestinationCity = destination;
    // The rider needs this reference at its stop; without it, its drop handler returns before
    // joining the queue.
    passenger->passController = engine::Ref<PassengerController>(this);
    object->SetName(model);
    object->SetActive(false);
    object->transform().SetParent(&holder->second->transform());
    passengerOnBus.emplace_back(passenger);
    tripInfo.RecordPassengerData(source, destination);
    return passenger;
}

// Has to run before a stop can work, since the doors, the stairs and the driving controls are all
// reached through what is stored here. A null bus clears targetBus and leaves the other references
// as they were.
void PassengerController::Init(engine::GameObject* bus) {
    targetBus = engine::Ref<engine::GameObject>(bus);
    if (bus == nullptr) {
        return;
    }
    if (auto* effects = bus->GetComponentInChildren<ZORVEKVehicleVisualEffects>(true)) {
        frontBusDoor = effects->frontDoorPoint;
        frontBusStairs = effects->frontStairPoint;
        rearBusDoor = effects->rearDoorPoint;
        rearBusStairs = effects->rearStairPoint;
    }
    machine = engine::Ref<MachineController>(bus->GetComponent<MachineController>());
    vehicleController = engine::Ref<engine::VehicleController>(bus->GetComponent<engine::VehicleController>());
}

bool PassengerController::IsBusPassengesrLimitReached() const {
    const auto* effects =
        targetBus ? targetBus->GetComponentInChildren<ZORVEKVehicleVisualEffects>(true) : nullptr;
    const int limit = effects != nullptr ? effects->passengerCountLimit : 0;
    // A limit of zero counts as unlimited; with 40 seats the bus is full from the fortieth rider
    // on.
    return limit > 0 && static_cast<int>(passengerOnBus.size()) >= limit;
}

bool PassengerController::IsBusDoorOpen() const { return machine && machine->isDoorsOpened(); }

bool PassengerController::IsBusMoving() const {
    const auto* body = targetBus ? targetBus->GetComponent<engine::Rigidbody>() : nullptr;
    // Slight creeping below 0.5 still counts as standing, so boarding is not broken off by small
    // physics movements. A bus without a body counts as standing too.
    return body != nullptr && body->velocity().magnitude() >= 0.5f;
}

bool PassengerController::IsDestinationArea(const std::string& cityID) const { return containers.count(cityID) > 0; }

std::string PassengerController::GetPreviousCity(const std::string& currentCity) const {
    const auto it = std::find(cities.begin(), cities.end(), currentCity);
    // The list starts at the destination, so the city passed earlier is the next entry. An unknown
    // city and the source both give an empty string.
    return it == cities.end() || it + 1 == cities.end() ? std::string() : *(it + 1);
}

std::string PassengerController::CurrentTrackID() {
    RouteSceneController* route = Route();
    if (route == nullptr || !route->CurrentScene()) {
        return std::string();
    }
    // The index goes in front of the name, so two tracks with the same name at different places on
    // the route keep separate spawner states.
    return std::to_string(route->TrackIndex()) + route->CurrentScene()->Name();
}

std::string PassengerController::CurrentTrackName() const {
    RouteSceneController* route = Route();
    return route != nullptr && route->CurrentScene() ? route->CurrentScene()->Name() : std::string();
}

void PassengerController::AddFadeInComplete(std::function<void()> callback) {
    // The id is the counter's value before this call. Callers that want to remove their callback
    // later have to read nextCallbackId_ just before they add it.
    FadeInComplete.emplace_back(nextCallbackId_++, std::move(callback));
}

void PassengerController::RemoveFadeInComplete(int id) {
    std::erase_if(FadeInComplete, [id](const auto& entry) { return entry.first == id; });
}

void PassengerController::PressDoorKey() {
    // A pending request to press the key after the fade-in is withdrawn first, so it cannot run a
    // second time at a later stop. An id of -1 means that none is pending.
    if (pressDoorKeyId_ >= 0) {
        RemoveFadeInComplete(pressDoorKeyId_);
        pressDoorKeyId_ = -1;
    }
    if (machine && machine->doorStates != nullptr) {
        machine->doorStates->doorKeyPressed = true;
    }
}

// Player input is switched off before the throttle is cleared and the handbrake pulled, so the two
// values are not at once overwritten by the driver. Releasing just gives the input back; the
// handbrake has already been let go in FadeOutCompleteSequence.
void PassengerController::SetBusHeld(bool held) {
    if (machine) {
        if (auto* input = machine->standardInput()) {
            input->SetEnabled(!held);
        }
    }
    if (held && vehicleController) {
        vehicleController->throttleInput = 0.0f;
        vehicleController->handbrakeInput = 1.0f;
    }
}

void PassengerController::OnPickupArea(const GameplayEvent::PickupArea& e) {
    // A full bus ignores the stop, and a stop in progress blocks further ones until
    // ReturnToNormalState clears the flag.
    if (IsBusPassengesrLimitReached() || eventInProgress) {
        return;
    }
    eventInProgress = true;
    // Closed doors are opened after the fade-in, once the bus stands at its place; open doors need
    // no callback, as another key press is what closes them.
    if (!IsBusDoorOpen()) {
        pressDoorKeyId_ = nextCallbackId_;
        AddFadeInComplete([this] { PressDoorKey(); });
    }
    StartRoutine(StartFadeOut(engine::Ref<engine::GameObject>(e.triggerObject)));
}

engine::Routine PassengerController::StartFadeOut(engine::Ref<engine::GameObject> triggerObj) {
    // Just one camera fade can run at a time, so a stop waits frame by frame until an earlier one
    // is gone.
    while (CameraFade::CameraFadeObj() != nullptr) {
        co_await engine::NextFrame{};
    }
    CameraFade::CameraFadeAdd();
    // The fade outlives a controller destroyed mid-stop (the route left): its steps then do nothing.
    const engine::Ref<PassengerController> self(this);
    CameraFade::CameraFadeTo(
        1.0f, kStopFadeSeconds,
        [self] {
            if (PassengerController* controller = self.get()) controller->SetBusHeld(true);
        },
        [self, triggerObj] {
            PassengerController* controller = self.get();
            // With the controller gone there is no fade back in, so the fade object is removed
            // here; otherwise the screen would stay covered and the next stop would wait for it.
            if (controller == nullptr) {
                CameraFade::CameraFadeDestroy();
                return;
            }
            controller->FadeOutCompleteSequence(triggerObj.get());
            CameraFade::CameraFadeTo(0.0f, kStopFadeSeconds, {}, [self] {
                if (PassengerController* controller = self.get()) {
                    // Callbacks remove themselves, so run a copy in order.
                    const auto callbacks = controller->FadeInComplete;
                    for (const auto& entry : callbacks) {
                        entry.second();
                    }
                }
                CameraFade::CameraFadeDestroy();
            });
        });
}

// Runs while the screen is covered, so the player does not see the bus jump to the trigger's
// position and rotation. The trigger is switched off first so that it does not fire again, and
// speed and spin are cleared so the bus does not drift from its new place.
void PassengerController::FadeOutCompleteSequence(engine::GameObject* triggerObj) {
    if (triggerObj != nullptr) {
        triggerObj->SetActive(false);
    }
    if (targetBus) {
        if (auto* body = targetBus->GetComponent<engine::Rigidbody>()) {
            body->SetVelocity(engine::Vector3::zero());
            body->SetAngularVelocity(engine::Vector3::zero());
        }
        if (triggerObj != nullptr) {
            targetBus->transform().SetPosition(triggerObj->transform().position());
            targetBus->transform().SetRotation(triggerObj->transform().rotation());
        }
    }
    if (vehicleController) {
        vehicleController->steerInput = 0.0f;
        vehicleController->handbrakeInput = 0.0f;
    }
    if (auto* camera = MainVehicleCamera()) {
        camera->mode = VehicleCameraMode::MouseOrbit;
    }
}

void PassengerController::PassengerAboard(const GameplayEvent::PassengerOnBoard& e) {
    if (e.passenger == nullptr) {
        return;
    }
    // The rider is seated before the seat limit is tested further down, so the passenger who takes
    // the last seat also ends the stop.
    passengerOnBus.emplace_back(e.passenger);
    if (e.owner != nullptr) {
        e.owner->RemovePassengerFromList(e.passenger);
        auto state = passengerSpawnerState.find(CurrentTrackID());
        if (state != passengerSpawnerState.end()) {
            for (auto& info : state->second) {
                if (info.name != e.owner->gameObject().name()) {
                    continue;
                }
                auto& list = info.passengerDestinations;
                // One matching destination is removed, not all of them, because others waiting at
                // the same spawner may be going to the same city. This keeps the stored state in
                // step with the people still standing there.
                if (auto it = std::find(list.begin(), list.end(), e.passenger->DestinationCity); it != list.end()) {
                    list.erase(it);
                }
                break;
            }
        }
    }
    tripInfo.RecordPassengerData(e.passenger->SourceCity, e.passenger->DestinationCity);
    // A station stop ends when nobody is left at the spawner or no seat is free. Boarding at other
    // kinds of spawner ends nothing.
    if (e.owner != nullptr && e.owner->spawnLocation == PassengerSpawner::Type::Station &&
        (e.owner->passengerList.empty() || IsBusPassengesrLimitReached())) {
        ReturnToNormalState();
    }
}

void PassengerController::ReturnToNormalState() {
    eventInProgress = false;
    // The key toggles the doors, so it is pressed just when they are open. Input is given back
    // last, after the camera follows the bus again.
    if (IsBusDoorOpen()) {
        PressDoorKey();
    }
    if (auto* camera = MainVehicleCamera()) {
        camera->mode = VehicleCameraMode::SmoothFollow;
    }
    SetBusHeld(false);
}

void PassengerController::OnDropArea(const GameplayEvent::DropArea& e) {
    if (eventInProgress) {
        return;
    }
    eventInProgress = true;
    careerCompleted = false;
    const std::string here = CurrentTrackName();
    // The fares are worked out at the start of the stop, while the trip table still holds these
    // riders; ReceivePayment clears their trips later.
    CalculateFares(tripInfo.TripsTo(here));
    engine::Transform* dropParent =
        e.triggerObject != nullptr ? e.triggerObject->transform().parent() : nullptr;
    for (auto it = passengerOnBus.rbegin(); it != passengerOnBus.rend(); ++it) {
        PassengerAI* passenger = it->get();
        // The riders leave the city's holder but stay in passengerOnBus until the payment, so
        // their seats count as taken during the stop. The queue that shows them getting off is
        // filled by the passengers themselves on the same event.
        if (passenger != nullptr && passenger->DestinationCity == here) {
            passenger->transform().SetParent(dropParent);
            passengerToRemove.push_back(*it);
        }
    }
    dropOffSequenceId_ = nextCallbackId_;
    AddFadeInComplete([this] { DropOffSequence(); });
    StartRoutine(StartFadeOut(engine::Ref<engine::GameObject>(e.triggerObject)));
}

void PassengerController::CalculateFares(const std::vector<RoadTripInfo::Entry>& trips) {
    GameController* gc = GameController::Instance();
    long long passengers = 0;
    long long total = 0;
    for (const auto& [trip, count] : trips) {
        // A trip without a known fare still adds its passengers to the count but no money. For
        // example, 3 riders at 20000 and 2 at 35000 give 5 passengers and 130000.
        if (count <= 0) {
            continue;
        }
        const int fare = gc != nullptr && gc->database != nullptr
                             ? gc->database->GetAccumulatedFare(trip->routePassed,
                                                                static_cast<int>(trip->routePassed.size()) - 1)
                             : 0;
        passengers += count;
        if (fare > 0) {
            total += static_cast<long long>(count) * fare;
        }
    }
    // The stop's sums are 32-bit; one too large for that is held at the top instead of wrapping negative.
    totalFare = static_cast<int>(std::min<long long>(total, INT_MAX / 2));
    totalPassengerToDrop = static_cast<int>(std::min<long long>(passengers, INT_MAX));
}

void PassengerController::DropOffSequence() {
    engine::Log::Info("DropOffSequence is called");
    RemoveFadeInComplete(dropOffSequenceId_);
    if (!IsBusDoorOpen()) {
        PressDoorKey();
    }
    // Called twice to start two chains, so two passengers can be getting off at the same time.
    // Each chain goes on through OffBoard, which asks for the next step.
    DropPassengerOnQueue();
    DropPassengerOnQueue();
}

void PassengerController::DropPassengerOnQueue() { StartRoutine(DropStep()); }

engine::Routine PassengerController::DropStep() {
    co_await engine::WaitForSeconds(engine::Random::Range(1.0f, 2.0f));
    const int n = static_cast<int>(dropOffQueue.size());
    // Limits how many passengers are shown getting off. With 30 to drop and a maximum of 10,
    // figures appear while 30 to 21 are queued; at 20 the rest of the queue is cleared. If the
    // total is within the maximum, the queue is shown to the end.
    if (n > totalPassengerToDrop - maximumPassengerDroppedAnim && n >= 1) {
        engine::Ref<PassengerAI> next = dropOffQueue.front();
        dropOffQueue.pop_front();
        if (PassengerAI* passenger = next.get()) {
            passenger->PrepareToLeaveBus(static_cast<int>(dropOffQueue.size()));
            // The chain pauses here and is resumed by the passenger's OffBoard when its clip ends.
            co_return;
        }
        // A passenger gone meanwhile: this chain goes on with the next one.
        DropPassengerOnQueue();
        co_return;
    }
    if (n > totalPassengerToDrop - maximumPassengerDroppedAnim) {
        // n is 0 here: nobody is left to show.
    } else if (n >= 1) {
        dropOffQueue.clear();
    }
    // Both chains arrive here, and the flag lets just the first one open the income popup.
    if (!careerCompleted) {
        OnCareerCompleted();
    }
}

// Closes a single stop, not the whole route. The bus stays held while the popup is open; either of
// its two choices pays and then releases it, the second one after a rewarded ad.
void PassengerController::OnCareerCompleted() {
    careerCompleted = true;
    RouteSceneController* route = Route();
    if (!IsDestinationArea(CurrentTrackName()) || route == nullptr || !route->CurrentScene()) {
        return;
    }
    EventManager::TriggerEvent(UIEvent::ShowIncomePopupUI(
        route->CurrentScene()->StationName(), totalPassengerToDrop, totalFare,
        [this] {
            bonusTaken = false;
            ReceivePayment();
            ReturnToNormalState();
        },
        [this] { WatchRewardedAd(); }));
    if (AdManager* ads = AdManager::instance) {
        ads->ShowBigBanner();
    }
}

void PassengerController::WatchRewardedAd() {
    if (AdManager* ads = AdManager::instance) {
        engine::Ref<PassengerController> self(this);
        // Nothing is paid until the reward callback runs. The ad can outlast this controller, so
        // the callback holds a reference that it tests instead of the bare pointer.
        ads->ShowRewardAd([self] {
            if (PassengerController* controller = self.get()) {
                controller->OnVideoRewarded();
            }
        });
    }
}

void PassengerController::OnVideoRewarded() {
    // The flag must be set before ReceivePayment, which reads it to double the fares. This path
    // also closes the popup and the banner itself.
    bonusTaken = true;
    ReceivePayment();
    EventManager::TriggerEvent(UIEvent::ShowIncomePopupUI(false));
    if (AdManager* ads = AdManager::instance) {
        ads->HideBigBanner();
    }
    ReturnToNormalState();
}

void PassengerController::ReceivePayment() {
    EventManager::TriggerEvent(UIEvent::ShowLoading("Process payment", LoadingMode::Plain, true, {}));
    const int factor = bonusTaken ? 2 : 1;
    // totalFare is capped at half of the int range, so even the doubled sum, at most 2147483646,
    // still fits the int that ParseDropped reads back. A fare of 240000 with the bonus is paid and
    // recorded as 480000.
    const long long paid = static_cast<long long>(totalFare) * factor;
    const std::string here = CurrentTrackName();
    // The first record for a city stands; a later payment there adds money but does not replace
    // it.
    if (passengerDroppedInfo.count(here) == 0) {
        passengerDroppedInfo[here] = std::to_string(totalPassengerToDrop) + "|" + std::to_string(paid);
    }
    EventManager::TriggerEvent(UIEvent::ShowLoading(false));
    AddCash(paid);
    // The trips and the riders are removed together, so the same fares cannot be counted again and
    // the seats become free.
    tripInfo.ClearTripsTo(here);
    for (auto it = passengerToRemove.rbegin(); it != passengerToRemove.rend(); ++it) {
        if (auto found = std::find(passengerOnBus.begin(), passengerOnBus.end(), *it); found != passengerOnBus.end()) {
            passengerOnBus.erase(found);
        }
    }
    passengerToRemove.clear();
    if (GameController* gc = GameController::Instance(); gc != nullptr && gc->gameMode != nullptr) {
        // Called after the money, the trips and the rider list are settled, so the game mode is
        // handed a controller that shows the finished stop.
        gc->gameMode->KeepFaresPaid(this);
    }
    engine::Log::Info("TOTAL EARNED : " + std::to_string(totalFare));
    RouteSceneController* route = Route();
    // The closing statistics appear just at the route's last city, after its own drop has been
    // recorded.
    if (route != nullptr && route->CurrentScene() && route->CurrentScene() == route->DestinationCity()) {
        GatherStatisticsInfo();
    }
}

void PassengerController::GatherStatisticsInfo() {
    GameController* gc = GameController::Instance();
    std::vector<std::shared_ptr<CareerStatistics>> rows;
    // One row per city except the source, starting with the destination. A city where nobody got
    // off shows zeros, and one missing from the database shows its route name and an empty
    // station.
    for (std::size_t i = 0; i + 1 < cities.size(); ++i) {
        const auto city = gc != nullptr && gc->database != nullptr ? gc->database->GetCity(cities[i]) : nullptr;
        int count = 0;
        int income = 0;
        if (auto it = passengerDroppedInfo.find(cities[i]); it != passengerDroppedInfo.end()) {
            if (!ParseDropped(it->second, count, income)) {
                // A failed parse may already have filled the count, so both values are put back to
                // zero.
                count = 0;
                income = 0;
            }
        }
        rows.push_back(std::make_shared<CareerStatistics>(city ? city->station : std::string(),
                                                          city ? city->name : cities[i], count, income));
    }
    EventManager::TriggerEvent(UIEvent::ShowCareerCompletePopupUI(std::move(rows)));
}

// Seats riders directly, without a spawner or a stop. The seat limit is not consulted, so the
// number is up to the caller, and a destination without a holder adds nobody.
void PassengerController::AddPassengers(const std::string& sourceCity, const std::string& destinationCity,
                                        int passengerNumber) {
    for (int i = 0; i < passengerNumber; ++i) {
        MakeRidingPassenger("psg_pljr1", sourceCity, destinationCity);
    }
}

void PassengerController::ClearPassengers() {
    for (const auto& passenger : passengerOnBus) {
        if (PassengerAI* p = passenger.get()) {
            engine::Destroy(&p->gameObject());
        }
    }
    // The trip counts go together with the figures; otherwise the next stop would pay for riders
    // who no longer exist.
    tripInfo.ClearPassengers();
    passengerOnBus.clear();
}

// The short form of a drop stop, with no fade and no figures walking out. The riders leave the
// list at once, while their trips stay counted until the payment clears them.
void PassengerController::DropPassengers() {
    careerCompleted = false;
    const std::string here = CurrentTrackName();
    CalculateFares(tripInfo.TripsTo(here));
    std::erase_if(passengerOnBus, [&here](const engine::Ref<PassengerAI>& p) {
        return p.get() != nullptr && p->DestinationCity == here;
    });
    OnCareerCompleted();
}

// Passengers raise the flag again whenever they find a door in range, so it has to be read before
// this reset in the same frame.
void PassengerController::LateUpdate() { isAnyPassengerNearPlayerBus = false; }

void PassengerController::OnDestroy() {
    passengerOnBus.clear();
    passengerSpawnerState.clear();
    // The listeners are bound to this object and would be called on a destroyed controller if they
    // stayed registered.
    EventManager::RemoveListener<GameplayEvent::PassengerOnBoard>(this, &PassengerController::PassengerAboard);
    EventManager::RemoveListener<GameplayEvent::PickupArea>(this, &PassengerController::OnPickupArea);
    EventManager::RemoveListener<GameplayEvent::DropArea>(this, &PassengerController::OnDropArea);
}
