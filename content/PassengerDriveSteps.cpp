/*
 * Plays the passenger side of a career route by polling the game. Once per frame Step looks up the
 * live controllers, works out whether the bus must stand or creep, and answers doors and menus
 * with key presses and button clicks. Pickup and drop events only note the kind of the coming
 * stop; the controller's eventInProgress flag decides when it begins and ends. A running station
 * stop suspends the handling of people by the road. Flags such as stopRunning_ and incomeOpen_
 * turn states that last many frames into one log line at the start and one at the end.
 */
#include "content/PassengerDriveSteps.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <fmt/format.h>

#include "content/BusDriver.hpp"
#include "content/RouteDrive.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/BusSpeedAnalyzer.hpp"
#include "game/bus/MachineController.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/TagManager.hpp"
#include "game/core/MultilanguageText.hpp"
#include "game/core/Player.hpp"
#include "game/route/CareerInfoMenuContainer.hpp"
#include "game/route/CompleteMenuContainer.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/PassengerAI.hpp"
#include "game/route/PassengerController.hpp"
#include "game/route/PassengerSpawner.hpp"
#include "game/route/RouteSceneController.hpp"

namespace {
// The timers add this fixed step per call and read no clock, so the 40 seconds of street patience
// are about 2400 calls of Step, however long those really take.
constexpr float kFrame = 1.0f / 60.0f;
/// Metres ahead where waiting people make the bus slow down, and from the front door where it halts.
constexpr float kSlowDistance = 35.0f;
// Compared with a flat distance, so it is a circle round the door: someone 5 m ahead and 5 m aside
// is about 7.1 m away and makes the bus halt, while 6 m and 6 m give about 8.5 m and do not.
constexpr float kHaltDistance = 8.0f;
// The doors are tapped at or below this speed; waiting for exactly zero could miss a bus that
// still rolls a little.
constexpr float kStandingSpeed = 0.3f;
/// Seconds the bus waits by the road for people who do not come (held up, or out of reach).
constexpr float kStreetPatience = 40.0f;
/// Seconds an advertisement may take before the fare is taken without it.
constexpr float kAdPatience = 15.0f;

// Leaves out y, so a height difference between door and pavement does not count as distance.
float Flat(const engine::Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Signed distance along the bus's heading, negative behind it. With the bus at the origin facing
// +z, a point at x 3, z 20 gives 20; the sideways 3 does not enter.
float Ahead(const engine::Transform& bus, engine::Vector3 at) {
    const engine::Vector3 d = at - bus.position();
    const engine::Vector3 f = bus.forward();
    return d.x * f.x + d.z * f.z;
}

int Riders(const PassengerController& pc) { return static_cast<int>(pc.passengerOnBus.size()); }

int Cash() {
    const GameController* gc = GameController::Instance();
    return gc != nullptr && gc->player != nullptr ? gc->player->cash : 0;
}

// A missing label or text component gives an empty string, so the printing code can pass any label
// without checking it.
std::string TextOf(const engine::Ref<MultilanguageText>& label) {
    const MultilanguageText* text = label.get();
    return text != nullptr && text->textComp ? text->textComp->text() : std::string();
}

// Counts only references that still resolve to a passenger, so the result can be smaller than the
// list.
int Waiting(const PassengerSpawner& spawner) {
    return static_cast<int>(std::count_if(spawner.passengerList.begin(), spawner.passengerList.end(),
                                          [](const engine::Ref<PassengerAI>& p) { return static_cast<bool>(p); }));
}
}  // namespace

// Registers this very object's address with the event manager, which is why the class cannot be
// copied and why the destructor has to undo both registrations.
PassengerDriveSteps::PassengerDriveSteps(BusDriver& driver, std::ostream& out, bool doubleOnce)
    : driver_(driver), out_(out), doubleOnce_(doubleOnce) {
    EventManager::AddListener<GameplayEvent::PickupArea>(this, &PassengerDriveSteps::OnPickupArea);
    EventManager::AddListener<GameplayEvent::DropArea>(this, &PassengerDriveSteps::OnDropArea);
}

// The removals must mirror the constructor's pairs of event and method, or an event raised later
// would call into a destroyed object.
PassengerDriveSteps::~PassengerDriveSteps() {
    EventManager::RemoveListener<GameplayEvent::PickupArea>(this, &PassengerDriveSteps::OnPickupArea);
    EventManager::RemoveListener<GameplayEvent::DropArea>(this, &PassengerDriveSteps::OnDropArea);
}

// The kind is frozen while a stop runs, because StationStop reads it again at the end to choose
// between the boarded and the got-off tally.
void PassengerDriveSteps::OnPickupArea(const GameplayEvent::PickupArea&) {
    if (!stopRunning_) stopKind_ = "pickup";
}

// StationStop compares against exactly this text and treats every other value as a pickup, so the
// two spellings must stay in step.
void PassengerDriveSteps::OnDropArea(const GameplayEvent::DropArea&) {
    if (!stopRunning_) stopKind_ = "drop-off";
}

// One branch of the conditional is a temporary, so the whole expression yields one; binding it to
// a const reference keeps it alive until the function returns.
std::string PassengerDriveSteps::TrackName() const {
    const GameController* gc = GameController::Instance();
    const auto& route = gc != nullptr ? gc->sceneController : engine::Ref<RouteSceneController>();
    return route && route->CurrentScene() ? route->CurrentScene()->Name() : std::string();
}

// Plans from the bus's present position and heading, so it has to run after the stop has set the
// bus down, not before. Without a route or a bus the driver keeps the road it has.
void PassengerDriveSteps::DriveOn() {
    GameController* gc = GameController::Instance();
    if (gc == nullptr || !gc->sceneController || !gc->playerBus) return;
    const engine::Transform& bus = gc->playerBus->transform();
    driver_.FollowRoad(RouteDrive::RoadThrough(*gc->sceneController, bus.position(), bus.forward()));
}

// Follows one stop over many calls: the first frame with eventInProgress records the riders, the
// frames between only hold the bus, and the first frame without it books the difference and asks
// for a new road.
void PassengerDriveSteps::StationStop(PassengerController& pc) {
    if (pc.eventInProgress && !stopRunning_) {
        stopRunning_ = true;
        ridersAtStop_ = Riders(pc);
        if (stopKind_ == "drop-off") {
            out_ << fmt::format("career: drop-off stop at {}: {} of {} on board get off\n", TrackName(),
                                pc.passengerToRemove.size(), ridersAtStop_);
        } else {
            out_ << fmt::format("career: pickup stop at {}: {} on board, doors open until boarding ends\n",
                                TrackName(), ridersAtStop_);
        }
    }
    if (!stopRunning_) return;
    // Set before the check for the end, so the bus is still held in the frame in which the stop
    // ends and DriveOn replaces its road.
    hold_ = true;
    if (pc.eventInProgress) return;
    stopRunning_ = false;
    const int riders = Riders(pc);
    if (stopKind_ == "drop-off") {
        // With 12 riders at the start and 9 now, 3 are added. The clamp keeps the tally from
        // shrinking should the number on board have risen meanwhile; the log line prints the
        // unclamped difference.
        dropped_ += std::max(0, ridersAtStop_ - riders);
        out_ << fmt::format("career: {} got off at {}, {} on board\n", ridersAtStop_ - riders, TrackName(), riders);
    } else {
        boarded_ += std::max(0, riders - ridersAtStop_);
        out_ << fmt::format("career: {} boarded at {}, {} on board\n", riders - ridersAtStop_, TrackName(), riders);
    }
    // Emptied so that this stop's kind cannot label the next one.
    stopKind_.clear();
    DriveOn();
}

void PassengerDriveSteps::ApproachStops(const engine::Transform& bus) {
    constexpr float kBayAside = 10.0f;
    for (const char* tag : {TagManager::PickupPoint, TagManager::DropPoint}) {
        for (engine::GameObject* bay : engine::GameObject::FindGameObjectsWithTag(tag)) {
            const engine::Vector3 at = bay->transform().position();
            const float ahead = Ahead(bus, at);
            // Sideways distance by Pythagoras: a bay 20 m ahead at a flat distance of about 20.9 m
            // has 436 - 400 = 36, so it lies 6 m aside and counts. Rounding can push the
            // difference just below zero for a bay straight ahead, and the clamp keeps the square
            // root from giving NaN.
            const float aside = std::sqrt(std::max(0.0f, Flat(at - bus.position()) * Flat(at - bus.position()) - ahead * ahead));
            // The lower bound of -3 keeps the bus creeping until the bay is 3 m behind its
            // position. The flag is only ever raised here, so one bay out of range cannot cancel
            // another.
            slow_ = slow_ || (ahead > -3.0f && ahead < kSlowDistance && aside < kBayAside);
        }
    }
}

// Runs in two phases. With no spawner chosen it searches for waiting people and returns if none
// are near enough; with one chosen it holds the bus, opens the doors, waits, closes them and books
// the result, a little on each call.
void PassengerDriveSteps::StreetStop(PassengerController& pc, MachineController& machine) {
    const engine::Transform& bus = machine.transform();
    const engine::Vector3 door = pc.frontBusDoor ? pc.frontBusDoor->transform().position() : bus.position();
    if (streetSpawner_ == nullptr) {
        for (PassengerAI* passenger : engine::FindObjectsOfType<PassengerAI>()) {
            const PassengerSpawner* spawner = passenger->passSpawner.get();
            // Spawners already served are skipped; otherwise people left behind after the patience
            // ran out would halt the bus again at once.
            if (spawner == nullptr || spawner->spawnLocation != PassengerSpawner::Type::Street ||
                passenger->passengerPhase != PassengerAI::Phase::PickedUp || streetDone_.count(spawner) != 0) {
                continue;
            }
            const engine::Vector3 at = passenger->transform().position();
            const float ahead = Ahead(bus, at);
            slow_ = slow_ || (ahead > -3.0f && ahead < kSlowDistance);
            if (Flat(at - door) < kHaltDistance) {
                streetSpawner_ = spawner;
                streetTime_ = 0.0f;
                doorsTapped_ = false;
                // Taken before the doors open, as the number who boarded is the difference from
                // this count.
                ridersAtStreet_ = Riders(pc);
                out_ << fmt::format("career: halting by the road on {} for {} waiting\n", TrackName(), Waiting(*spawner));
                break;
            }
        }
        if (streetSpawner_ == nullptr) return;
    }
    hold_ = true;
    streetTime_ += kFrame;
    const float speed = machine.vController ? std::fabs(machine.vController->speed()) : 0.0f;
    const int waiting = Waiting(*streetSpawner_);
    // The time runs from the moment of halting, not from the opening of the doors, so braking uses
    // up part of the patience.
    const bool done = waiting == 0 || streetTime_ > kStreetPatience;
    if (!done && !doorsTapped_ && speed <= kStandingSpeed) {
        doorsTapped_ = true;
        if (!machine.isDoorsOpened()) driver_.Press(machine.toggleDoorKey);
        out_ << "career: doors open\n";
    }
    if (!done) return;
    if (machine.isDoorsOpened()) {
        // Closed with the key; the bus waits until the doors are shut.
        if (doorsTapped_) driver_.Press(machine.toggleDoorKey);
        // Makes the closing a single press: the key toggles, so pressing it again while the doors
        // still move could reopen them. Later calls return here until the doors report shut.
        doorsTapped_ = false;
        return;
    }
    const int riders = Riders(pc);
    boarded_ += std::max(0, riders - ridersAtStreet_);
    out_ << fmt::format("career: {} boarded by the road{}, {} on board\n", riders - ridersAtStreet_,
                        waiting > 0 ? fmt::format(" ({} did not come)", waiting) : "", riders);
    // Remembered by address only, which is why Step empties this set when the track changes.
    streetDone_.insert(streetSpawner_);
    streetSpawner_ = nullptr;
    // Undoes the hold set earlier in this same call, so the bus may leave in the frame in which
    // the doors are found shut.
    hold_ = false;
}

// Tells three cases apart by comparing the menu's state with incomeOpen_: just opened (log and
// answer), still open (count the wait), just closed (report the money).
void PassengerDriveSteps::IncomePopup(PassengerController& pc) {
    auto* screens = engine::FindObjectOfType<CareerInfoMenuContainer>();
    if (screens == nullptr || !screens->incomeMenu) return;
    const bool open = screens->incomeMenu->activeSelf();
    if (open && !incomeOpen_) {
        incomeOpen_ = true;
        ++incomePopups_;
        // Must be read before either button is invoked, since the click may pay out at once. Cash
        // of 50000 here and 62000 after closing is reported as 12000 received.
        cashBeforeIncome_ = Cash();
        adTime_ = 0.0f;
        out_ << fmt::format("career: income popup at {}: {} passengers, Rp. {}\n", TrackName(),
                            pc.totalPassengerToDrop, CareerInfoMenuContainer::FormatN0(pc.totalFare));
        // The advertisement is used for one popup per object; doubled_ is set before the click, so
        // later popups take the plain fare.
        if (doubleOnce_ && !doubled_ && screens->approveButton) {
            doubled_ = true;
            out_ << "career: watching the advertisement to double the fare\n";
            screens->approveButton->onClick.Invoke();
        } else if (screens->rejectButton) {
            out_ << "career: taking the fare\n";
            screens->rejectButton->onClick.Invoke();
        }
        return;
    }
    if (open) {
        adTime_ += kFrame;
        // Repeats on each call past the limit until the menu closes, so a click that has no effect
        // is tried again.
        if (adTime_ > kAdPatience && screens->rejectButton) {
            out_ << "career: no advertisement came, taking the fare\n";
            screens->rejectButton->onClick.Invoke();
        }
        return;
    }
    if (incomeOpen_) {
        incomeOpen_ = false;
        out_ << fmt::format("career: received Rp. {}, cash {}\n",
                            CareerInfoMenuContainer::FormatN0(Cash() - cashBeforeIncome_.value_or(Cash())), Cash());
    }
}

// Called every frame; it logs the table when it first appears, then waits for the driver to finish
// before it prints the rows and confirms.
void PassengerDriveSteps::CareerTable() {
    auto* screens = engine::FindObjectOfType<CareerInfoMenuContainer>();
    if (screens == nullptr || !screens->careerCompleteMenu || !screens->careerCompleteMenu->activeSelf()) return;
    if (!tableShown_) {
        tableShown_ = true;
        out_ << "career: the career-complete table is shown\n";
    }
    // Confirmed once the bus stands at the end of its road: the confirmation ends the route.
    if (confirmed_ || !driver_.Finished()) return;
    out_ << "career: career complete\n";
    if (screens->tableContainer) {
        for (CareerInfoListComponent* row : screens->tableContainer->GetComponentsInChildren<CareerInfoListComponent>()) {
            out_ << fmt::format("career:   {} | {} | {}\n", TextOf(row->destination), TextOf(row->passengers),
                                TextOf(row->income));
        }
    }
    // Has to come before the OK click, because confirming ends the route and the trip panel is
    // opened from this table.
    PrintTripFigures(*screens->careerCompleteMenu);
    out_ << fmt::format("career: cash {}, confirming the table\n", Cash());
    // Also stops Step from starting further street stops.
    confirmed_ = true;
    if (screens->okButton) screens->okButton->onClick.Invoke();
}

void PassengerDriveSteps::PrintTripFigures(engine::GameObject& table) {
    // Read off the route-complete panel, opened with the table's trip button and closed again.
    auto* panel = engine::FindObjectOfType<CompleteMenuContainer>(true);
    engine::Transform* trip = table.transform().Find("CareerCompleteTrip");
    engine::Button* open = trip != nullptr ? trip->gameObject().GetComponent<engine::Button>() : nullptr;
    if (panel == nullptr || open == nullptr) {
        out_ << "career: the interface has no route-complete panel\n";
        return;
    }
    open->onClick.Invoke();
    if (!panel->gameObject().activeSelf()) {
        out_ << "career: the route-complete panel did not open\n";
        return;
    }
    const auto plain = [](const engine::Ref<engine::Text>& text) { return text ? text->text() : std::string(); };
    // The panel supplies the texts, but the boarded and got-off numbers are this object's own
    // tallies.
    out_ << fmt::format("career: route complete: {} | {} | average speed{} | top speed{} | {} boarded, {} got off\n",
                        TextOf(panel->infoText), TextOf(panel->travelDurText), plain(panel->avgSpeedText),
                        plain(panel->maxSpeedText), boarded_, dropped_);
    if (panel->continueButton) panel->continueButton->onClick.Invoke();
}

// The map keeps the cities in alphabetical order, so two runs can be compared line by line. The
// total is the list's full size, while the split by city leaves out empty references; spawners
// with nobody waiting get no line.
void PassengerDriveSteps::PrintPassengers(std::ostream& out, const std::string& when) {
    GameController* gc = GameController::Instance();
    const PassengerController* pc = gc != nullptr ? gc->passengerController.get() : nullptr;
    if (pc == nullptr) return;
    std::map<std::string, int> riding;
    for (const auto& passenger : pc->passengerOnBus) {
        if (passenger) ++riding[passenger->DestinationCity];
    }
    std::string line;
    for (const auto& [city, count] : riding) line += fmt::format(" {} for {}", count, city);
    out << fmt::format("career: at the {}, {} on board:{}\n", when, pc->passengerOnBus.size(), line.empty() ? " none" : line);
    std::vector<std::string> spawners;
    for (const PassengerSpawner* spawner : engine::FindObjectsOfType<PassengerSpawner>()) {
        std::map<std::string, int> waiting;
        for (const auto& passenger : spawner->passengerList) {
            if (passenger) ++waiting[passenger->DestinationCity];
        }
        std::string list;
        for (const auto& [city, count] : waiting) list += fmt::format(" {} for {}", count, city);
        if (!list.empty()) spawners.push_back(fmt::format("career: at the {}, waiting at {}:{}", when, spawner->gameObject().name(), list));
    }
    // Found in scene order, which a reloaded track need not keep.
    std::sort(spawners.begin(), spawners.end());
    for (const std::string& spawner : spawners) out << spawner << '\n';
}

// Needs an existing career mode object. The wording and sorting follow PrintPassengers, so live
// and saved states can be set side by side.
void PassengerDriveSteps::PrintSavedPassengers(std::ostream& out) {
    const JsonDatabase::PassengerData& saved = GameMode::CAREER_MODE->LastPassengerData();
    std::map<std::string, int> riding;
    for (const auto& state : saved.passengerStates) ++riding[state.destinationCity];
    std::string line;
    for (const auto& [city, count] : riding) line += fmt::format(" {} for {}", count, city);
    out << fmt::format("career: in the saved career, {} on board:{}\n", saved.passengerStates.size(),
                       line.empty() ? " none" : line);
    const std::string track = PassengerController::CurrentTrackID();
    std::vector<std::string> spawners;
    for (const auto& state : saved.passengerSpawnerStates) {
        // The save can hold spawners of several tracks; only the current one matches what the live
        // listing shows.
        if (state.trackID != track) continue;
        for (const auto& info : state.spawnerInfo) {
            std::map<std::string, int> waiting;
            for (const std::string& city : info.passengerDestinations) ++waiting[city];
            std::string list;
            for (const auto& [city, count] : waiting) list += fmt::format(" {} for {}", count, city);
            if (!list.empty()) spawners.push_back(fmt::format("career: in the saved career, waiting at {}:{}", info.name, list));
        }
    }
    std::sort(spawners.begin(), spawners.end());
    for (const std::string& spawner : spawners) out << spawner << '\n';
}

// Both flags are worked out afresh on each call, so a reason to stop or creep that has gone needs
// no clearing of its own.
void PassengerDriveSteps::Step() {
    hold_ = false;
    slow_ = false;
    GameController* gc = GameController::Instance();
    PassengerController* pc = gc != nullptr ? gc->passengerController.get() : nullptr;
    MachineController* machine = gc != nullptr && gc->playerBus ? gc->playerBus->GetComponent<MachineController>() : nullptr;
    // Without a passenger controller or a bus, a stop under way is dropped without being booked;
    // the tallies so far stay.
    if (pc == nullptr || machine == nullptr) {
        stopRunning_ = false;
        streetSpawner_ = nullptr;
        return;
    }
    // A new track brings new spawners, which may reuse the old ones' memory.
    const int track = gc->sceneController ? gc->sceneController->TrackIndex() : -1;
    if (track != track_) {
        track_ = track;
        streetDone_.clear();
        streetSpawner_ = nullptr;
    }
    if (!startPrinted_ && gc->sceneController && gc->sceneController->StartDetectPos()) {
        startPrinted_ = true;
        PrintPassengers(out_, "start");
    }
    ApproachStops(machine->transform());
    StationStop(*pc);
    IncomePopup(*pc);
    CareerTable();
    // Comes after StationStop, so a station stop that began in this frame already blocks it. A
    // street stop under way is paused meanwhile and its timer stands still.
    if (!stopRunning_ && !confirmed_) StreetStop(*pc, *machine);
}
