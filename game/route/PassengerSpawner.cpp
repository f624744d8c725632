/*
 * Fills the current track of a career route with waiting passengers. When the scene-loaded event
 * arrives, the spawners in the scene are gathered, and those that list the gate the bus came in by
 * are put to use. A track seen before is refilled from the contents stored in the passenger
 * controller; a new one gets a share of the leg's saved passenger amount, spread at random over
 * the station and street spawners. New passengers are entered in those stored contents under the
 * track's id, so a later visit finds the same spawners filled. The steps read the route, the game
 * mode and the passenger controller, so these must be in place before the event.
 */
#include "game/route/PassengerSpawner.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/PassengerAI.hpp"
#include "game/route/PassengerController.hpp"
#include "game/route/RouteSceneController.hpp"

namespace {
RouteSceneController* Route() {
    GameController* gc = GameController::Instance();
    return gc != nullptr && gc->sceneController ? gc->sceneController.get() : nullptr;
}

/// The leg's next city: the destination of the first saved leg that starts at `src`.
std::string LegDestination(const std::string& src) {
    // The first match wins when several legs start at the same city. An empty result makes
    // Spawn(amount) create nobody.
    GameController* gc = GameController::Instance();
    if (gc == nullptr || gc->gameMode == nullptr) {
        return std::string();
    }
    for (const auto& leg : gc->gameMode->LastPassengerData().passengerDestination) {
        if (leg.source == src) {
            return leg.destination;
        }
    }
    return std::string();
}
/// The lowest height of the box in the world, whether or not the box takes part in collisions:
/// a spawn area may be a disabled collider.
float LowestHeight(const engine::BoxCollider& box) {
    const engine::Vector3 c = box.center();
    const engine::Vector3 h = box.size() * 0.5f;
    float lowest = std::numeric_limits<float>::max();
    // The three bits of the corner number pick the sign on x, y and z: corner 5 (binary 101) is
    // +x, -y, +z. All eight corners are transformed because a rotated box can have its lowest
    // point at any of them.
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vector3 local{c.x + ((corner & 1) ? h.x : -h.x), c.y + ((corner & 2) ? h.y : -h.y),
                                    c.z + ((corner & 4) ? h.z : -h.z)};
        lowest = std::min(lowest, box.transform().TransformPoint(local).y);
    }
    return lowest;
}
}  // namespace

void PassengerSpawner::Awake() {
    if (auto* box = GetComponentInChildren<engine::BoxCollider>(true)) {
        // The box only marks out the spawn area. It is still read for its centre and size after
        // being disabled.
        box->SetEnabled(false);
    }
}

bool PassengerSpawner::Contains(const std::string& gateID) const {
    return std::find(gates.begin(), gates.end(), gateID) != gates.end();
}

void PassengerSpawner::RemovePassengerFromList(PassengerAI* passenger) {
    if (auto it = std::find(passengerList.begin(), passengerList.end(), passenger); it != passengerList.end()) {
        passengerList.erase(it);
    }
}

// Draws random points in the box until one is far enough from its neighbours. Without a box,
// passengers appear at the spawner's own position.
engine::Vector3 PassengerSpawner::GetSpawnPosition() const {
    const auto* box = GetComponentInChildren<engine::BoxCollider>(true);
    if (box == nullptr) {
        return transform().position();
    }
    const engine::Transform& frame = box->transform();
    engine::Vector3 point = frame.position();
    // A box crowded everywhere would draw for ever; after the bound the last point drawn is taken.
    for (int draw = 0; draw < kMaxSpawnDraws; ++draw) {
        // The factor from -1 to 1 times half the size spans the whole width: centre 2 and size 6
        // give x from -1 to 5.
        const float x = box->center().x + engine::Random::Range(-1.0f, 1.0f) * box->size().x / 2.0f;
        const float z = box->center().z + engine::Random::Range(-1.0f, 1.0f) * box->size().z / 2.0f;
        point = frame.TransformPoint({x, 0.0f, z});
        // Set after the transform, so that passengers stand at the bottom of the box even when the
        // box is tilted or its centre is raised.
        point.y = LowestHeight(*box);
        // A layer mask of 0 turns the spacing test off and accepts the first point.
        if (detectLayers == 0 || engine::Physics::OverlapSphere(point, minDistPassengers, detectLayers).empty()) {
            break;
        }
    }
    return point;
}

// Makes one passenger from a random template and adds it to passengerList. Null means that nobody
// was added, and callers must not count that passenger.
PassengerAI* PassengerSpawner::SpawnOne(PassengerController* pc, const std::string& src, const std::string& dest,
                                        bool wave) {
    if (passengerTemplates.empty()) {
        return nullptr;
    }
    // The upper bound of the integer range is exclusive, so the list's size never comes out as an
    // index.
    const auto& model = passengerTemplates[engine::Random::Range(0, static_cast<int>(passengerTemplates.size()))];
    if (!model) {
        return nullptr;
    }
    engine::GameObject* object =
        engine::Instantiate(*model, GetSpawnPosition(), transform().rotation(), &transform());
    object->SetName(model->name());
    auto* passenger = object->GetComponent<PassengerAI>();
    if (passenger == nullptr) {
        return nullptr;
    }
    passenger->Initialize(pc, this, src, dest, wave);
    passengerList.emplace_back(passenger);
    return passenger;
}

// Fills the spawner for the first time: everyone gets the leg's destination, and the result is
// stored for later visits to the track.
void PassengerSpawner::Spawn(int amount, PassengerController* pc) {
    const std::string src = PassengerSpawnerController::LegSourceCity();
    const std::string dest = LegDestination(src);
    if (dest.empty() || amount <= 0 || pc == nullptr) {
        return;
    }
    PassengerSpawnerInfo info;
    info.name = gameObject().name();
    for (int i = 0; i < amount; ++i) {
        // Just the last passenger of a street group gets the wave flag: with an amount of 3, the
        // one at i = 2. Station passengers never get it.
        const bool wave = spawnLocation == Type::Street && i == amount - 1;
        if (SpawnOne(pc, src, dest, wave) != nullptr) {
            // Counts passengers really created, so a failed template does not come back as a rider
            // on the next visit.
            info.passengerDestinations.push_back(dest);
        }
    }
    if (!info.passengerDestinations.empty()) {
        pc->passengerSpawnerState[PassengerController::CurrentTrackID()].push_back(std::move(info));
    }
}

// Refills the spawner from stored contents. It writes nothing back: the destinations already come
// from the stored state, and storing them again would double them.
void PassengerSpawner::Spawn(const std::vector<std::string>& destinations, PassengerController* pc) {
    const std::string src = PassengerSpawnerController::LegSourceCity();
    const int n = static_cast<int>(destinations.size());
    for (int i = 0; i < n; ++i) {
        SpawnOne(pc, src, destinations[i], spawnLocation == Type::Street && i == n - 1);
    }
}

void PassengerSpawnerController::Awake() {
    // Spawning waits for this event instead of running here, since it needs the other objects of
    // the scene. OnDestroy must remove the same listener, or the event would reach a destroyed
    // object.
    EventManager::AddListener<GameplayEvent::SceneLoaded>(this, &PassengerSpawnerController::Initialize);
}

void PassengerSpawnerController::OnDestroy() {
    EventManager::RemoveListener<GameplayEvent::SceneLoaded>(this, &PassengerSpawnerController::Initialize);
}

std::string PassengerSpawnerController::LegSourceCity() {
    RouteSceneController* route = Route();
    if (route == nullptr) {
        return std::string();
    }
    const auto& tracks = route->CurrentTracks();
    // Walks back from the current track to the nearest one that is not in between. On track 2 of
    // city, road, road, this gives the city at 0. The clamp keeps an index past the end inside the
    // list.
    for (int i = std::min(route->TrackIndex(), static_cast<int>(tracks.size()) - 1); i >= 0; --i) {
        if (tracks[i] && !tracks[i]->IsInBetween()) {
            return tracks[i]->Name();
        }
    }
    return std::string();
}

int PassengerSpawnerController::LegPassengerTotal(const std::string& city) {
    GameController* gc = GameController::Instance();
    int total = 0;
    if (gc != nullptr && gc->gameMode != nullptr) {
        for (const auto& leg : gc->gameMode->LastPassengerData().passengerDestination) {
            if (leg.source == city && leg.amount > 0) {
                total += leg.amount;
            }
        }
    }
    return total;
}

void PassengerSpawnerController::HidePassengerSpawners(const std::vector<engine::Ref<PassengerSpawner>>& list) {
    for (const auto& spawner : list) {
        if (spawner) {
            spawner->gameObject().SetActive(false);
        }
    }
}

void PassengerSpawnerController::Initialize(const GameplayEvent::SceneLoaded&) {
    // Cleared first so that a repeated event does not list spawners twice.
    spawners.clear();
    for (PassengerSpawner* spawner : engine::FindObjectsOfType<PassengerSpawner>()) {
        spawners.emplace_back(spawner);
    }
    GameController* gc = GameController::Instance();
    if (gc == nullptr || gc->gameMode != GameMode::CAREER_MODE) {
        if (dropArea) {
            dropArea->SetActive(false);
        }
        HidePassengerSpawners(spawners);
        return;
    }
    passengerController = engine::Ref<PassengerController>(engine::FindObjectOfType<PassengerController>());
    RouteSceneController* route = Route();
    const auto current = route != nullptr ? route->CurrentScene() : nullptr;
    // Nobody boards at the final city, so its spawners are hidden instead of filled.
    const bool atDestination = current && current == route->DestinationCity();
    if (!atDestination) {
        SetupSpawners();
    } else {
        HidePassengerSpawners(spawners);
    }
    const bool atSource = current && current == route->SourceCity();
    const bool paidBefore =
        current && passengerController &&
        std::count(passengerController->visitedCityTerminals.begin(), passengerController->visitedCityTerminals.end(),
                   current->Name()) > 0;
    // No rider can be bound for the source, and a city already paid for must not be offered as a
    // stop again.
    if ((atSource || paidBefore) && dropArea) {
        dropArea->SetActive(false);
    }
}

std::string PassengerSpawnerController::EntryGate() const {
    RouteSceneController* route = Route();
    const auto gate = route != nullptr ? route->GetGateVisited().GetLastVisited(true) : nullptr;
    return gate ? gate->id : std::string();
}

// Counts the tracks over which the leg's passengers are spread: from the source city up to, but
// not including, the next city, without tolls. City, road, in-between toll, road, city has four
// tracks that are not tolls, less one for the closing city, giving 3. If no later city follows,
// the count runs to the end of the list. Without a game controller the result is -1, which callers
// must not divide by.
int PassengerSpawnerController::BoardingTracksOfLeg(const std::string& src) const {
    GameController* gc = GameController::Instance();
    if (gc == nullptr) {
        return -1;
    }
    const auto& tracks = *gc->playerTracks;
    const int count = static_cast<int>(tracks.size());
    int s = -1;
    for (int i = 0; i < count && s < 0; ++i) {
        if (tracks[i]->Name() == src) {
            s = i;
        }
    }
    int c = -1;
    for (int i = s + 1; s >= 0 && i < count && c < 0; ++i) {
        if (!tracks[i]->IsInBetween()) {
            c = i;
        }
    }
    int left = 0;
    for (int i = 0; i < count; ++i) {
        if (i >= s && (c < 0 || i <= c) && tracks[i]->GetAreaType() != AreaType::TOLL) {
            ++left;
        }
    }
    return left - 1;
}

void PassengerSpawnerController::SetupSpawners() {
    const std::string gate = EntryGate();
    streetSpawners.clear();
    stationSpawner = nullptr;
    for (const auto& spawner : spawners) {
        if (!spawner || !spawner->Contains(gate)) {
            continue;
        }
        if (spawner->spawnLocation == PassengerSpawner::Type::Street) {
            streetSpawners.push_back(spawner);
        } else {
            // If several stations list the gate, the last one found is kept.
            stationSpawner = spawner;
        }
    }
    if (!passengerController) {
        return;
    }
    const std::string src = LegSourceCity();
    const int k = BoardingTracksOfLeg(src);
    const int total = LegPassengerTotal(src);
    auto saved = passengerController->passengerSpawnerState.find(PassengerController::CurrentTrackID());
    if (saved != passengerController->passengerSpawnerState.end()) {
        // The spawner lists shrink as passengers board; a copy keeps the loop safe.
        const std::vector<PassengerSpawnerInfo> infos = saved->second;
        for (const auto& spawner : spawners) {
            if (!spawner || !spawner->Contains(gate)) {
                continue;
            }
            // Stored contents are matched by object name, so spawners of one scene need distinct
            // names: two with the same name would both take the first entry.
            auto info = std::find_if(infos.begin(), infos.end(),
                                     [&](const PassengerSpawnerInfo& i) { return i.name == spawner->gameObject().name(); });
            if (info == infos.end()) {
                continue;
            }
            if (spawner->spawnLocation == PassengerSpawner::Type::Station && info->passengerDestinations.empty()) {
                if (auto* box = spawner->GetComponentInChildren<engine::BoxCollider>(true)) {
                    box->gameObject().SetActive(false);
                }
            }
            spawner->Spawn(info->passengerDestinations, passengerController.get());
        }
        // A track with a stored entry never gets new passengers, even when everyone there has
        // boarded. Otherwise, driving back and forth would bring endless riders.
        return;
    }
    // Guards the division. Rounding up gives whole passengers per track: 20 over 3 tracks makes 7
    // on each.
    if (k >= 1) {
        SpawnPassenger(static_cast<int>(std::ceil(static_cast<double>(total) / k)));
    }
}

// Picks k different street spawners in one pass, each with the same chance, or all of them when
// there are fewer than k.
std::vector<PassengerSpawner*> PassengerSpawnerController::ChooseSet(int k) const {
    std::vector<PassengerSpawner*> chosen;
    const int count = static_cast<int>(streetSpawners.size());
    for (int i = count - 1; i >= 0 && k > 0; --i) {
        const int size = i + 1;
        // The chance is the number still wanted over the number still left. For 2 out of 4, the
        // first is taken at 2/4, the next at 1/3 if that one was taken or 2/3 if not. Once as many
        // are wanted as are left, the chance is 1, so the set always fills.
        if (engine::Random::value() <= static_cast<float>(k) / static_cast<float>(size)) {
            chosen.push_back(streetSpawners[i].get());
            --k;
        }
    }
    return chosen;
}

void PassengerSpawnerController::SpawnPassenger(int n) {
    if (n <= 0) {
        return;
    }
    // Enough spawners to place n even if each draws the minimum: 7 passengers at a minimum of 3
    // need 3 spawners. The inner maximum prevents division by zero.
    const auto chosen =
        ChooseSet(static_cast<int>(std::ceil(static_cast<double>(n) / std::max(1, minPassengerSpawned))));
    PassengerController* pc = passengerController.get();
    if (stationSpawner && !streetSpawners.empty()) {
        // The station draws one more than a street spawner at both ends: with limits 2 and 4 it
        // gets 3 to 5. This can push n below zero, hence the test that follows.
        const int a = engine::Random::Range(minPassengerSpawned + 1, maxPassengerSpawned + 2);
        stationSpawner->Spawn(a, pc);
        n -= a;
        if (n <= 0) {
            return;
        }
    }
    if (streetSpawners.empty()) {
        if (stationSpawner) {
            // The station must hold the whole share alone, so the spacing is cut to almost
            // nothing; with the usual distance, many draws would run to their bound.
            stationSpawner->minDistPassengers = 0.01f;
            stationSpawner->Spawn(n, pc);
        }
        return;
    }
    for (PassengerSpawner* spawner : chosen) {
        const int b = engine::Random::Range(minPassengerSpawned, maxPassengerSpawned + 1);
        if (spawner != nullptr) {
            // The last group is cut to what remains: with n = 5, draws of 4 and 3 place 4 and then
            // 1. Anything left after the last chosen spawner is not placed.
            spawner->Spawn(std::min(n, b), pc);
        }
        n -= b;
        if (n <= 0) {
            return;
        }
    }
}
