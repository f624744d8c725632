// Turns the bus's horn and headlight flash into reactions of the traffic cars around it.
#include "game/traffic/PlayerSignsController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/packages/traffic/TSNavigation.hpp"
#include "engine/packages/traffic/TSTrafficAI.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/traffic/ZORVEKPlayerFinder.hpp"
#include "game/traffic/ZORVEKTrafficCar.hpp"

namespace {
// Compares addresses only, so it never dereferences the stored pointers.
bool Contains(const std::vector<ZORVEKTrafficCar*>& list, const ZORVEKTrafficCar* car) {
    return std::find(list.begin(), list.end(), car) != list.end();
}
}  // namespace

void PlayerSignsController::Awake() {
    playerFinder = engine::Ref<ZORVEKPlayerFinder>(gameObject().GetComponent<ZORVEKPlayerFinder>());
    EventManager::AddListener<GameplayEvent::PlayTelolet>(this, &PlayerSignsController::OnTelolet);
    EventManager::AddListener<GameplayEvent::GiveDim>(this, &PlayerSignsController::OnDim);
}

void PlayerSignsController::OnDestroy() {
    EventManager::RemoveListener<GameplayEvent::PlayTelolet>(this, &PlayerSignsController::OnTelolet);
    EventManager::RemoveListener<GameplayEvent::GiveDim>(this, &PlayerSignsController::OnDim);
}

// The angle between two rotations is twice the arc cosine of their quaternion dot product. The
// absolute value is needed because q and -q are the same rotation, and the cap at 1 keeps rounding
// from pushing acos out of its domain. With the default tolerances a dot of 0.9 gives about 52
// degrees, the same way, and 0.5 gives 120 degrees, opposite. Exactly 90 degrees already counts as
// opposite.
bool PlayerSignsController::IsOppositeDirection(const engine::Transform& other) const {
    const float d = std::min(std::abs(engine::Quaternion::Dot(transform().rotation(), other.rotation())), 1.0f);
    // Near a dot of 1 acos magnifies rounding, so angles below roughly 0.16 degrees are taken as
    // 0. The factor turns radians into degrees.
    const float angle = d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * 57.29578f;
    return !(MinRotationTolerance <= angle && angle < MaxRotationTolerance);
}

void PlayerSignsController::OnTelolet(const GameplayEvent::PlayTelolet& e) {
    lastKlaxonName = e.playedTelolet != nullptr ? e.playedTelolet->name() : std::string();
    // A horn within the open second keeps the volumes open a second from now; cars already reacted to
    // react again only to a later horn.
    hornOpenUntil_ = engine::Time::time() + klaxonOpenSeconds;
    // Both lists are emptied before the query. Cleared after it, the cars found here would react
    // to the same horn again in the next frame.
    hornSeen_.clear();
    hornBackSeen_.clear();
    QueryHornVolumes();
}

void PlayerSignsController::OnDim(const GameplayEvent::GiveDim& e) {
    isDim = e.IsOn;
    // Forgetting the detected cars on release lets the next flash mark the same car again.
    if (!isDim) {
        detectedCars.clear();
        laneDimList.clear();
    }
}

void PlayerSignsController::Update() {
    if (hornOpenUntil_ > 0.0f) {
        if (engine::Time::time() > hornOpenUntil_) {
            // Zero stands for closed, which is also what hornOpen() tests; the frame that notices
            // the expiry runs no query.
            hornOpenUntil_ = 0.0f;
        } else {
            QueryHornVolumes();
        }
    }
    if (isDim) UpdateDim();
    UpdatePassBy();
}

// Compares the cars inside the radius now with passing_, the ones known from earlier frames. The
// decision to start the engine sound falls once, in the frame a car enters. Afterwards the sound
// can only stop, and a car must leave and enter again to get another chance. With the default
// threshold of 3, a bus at 15 and an oncoming car at 10 start the sound; once the difference
// shrinks to 3 or less it stops.
void PlayerSignsController::UpdatePassBy() {
    auto* body = gameObject().GetComponent<engine::Rigidbody>();
    // Without a rigidbody the bus counts as standing still.
    const float busSpeed = body != nullptr ? body->velocity().magnitude() : 0.0f;
    const std::vector<ZORVEKTrafficCar*> inside = CarsIn(transform().position(), engineAudioRadius);
    for (ZORVEKTrafficCar* car : inside) {
        const bool known = std::any_of(passing_.begin(), passing_.end(), [car](const auto& p) { return p.get() == car; });
        const float difference = std::abs(busSpeed - car->GetSpeed());
        if (!known) {
            passing_.emplace_back(car);
            if (IsOppositeDirection(car->transform()) && !car->isPlayingEngineAudio() && difference > minSpeedDifference) {
                car->PlayEngineAudio();
            }
        } else if (car->isPlayingEngineAudio() && difference <= minSpeedDifference) {
            car->StopEngineAudio();
        }
    }
    // Drops the cars that left the radius and entries whose reference now yields null; a null one
    // is erased without being touched. erase returns the following element, so the iterator
    // advances by hand only for entries that stay.
    for (auto it = passing_.begin(); it != passing_.end();) {
        ZORVEKTrafficCar* car = it->get();
        if (car != nullptr && std::find(inside.begin(), inside.end(), car) != inside.end()) {
            ++it;
            continue;
        }
        if (car != nullptr && car->isPlayingEngineAudio()) car->StopEngineAudio();
        it = passing_.erase(it);
    }
}

// The overlap query returns colliders, and a car can own several, so each car is looked up among
// the parents and listed once. Colliders on the traffic layers without such a car are ignored.
std::vector<ZORVEKTrafficCar*> PlayerSignsController::CarsIn(engine::Vector3 centre, float radius) const {
    std::vector<ZORVEKTrafficCar*> cars;
    for (engine::Collider* collider :
         engine::Physics::OverlapSphere(centre, radius, engine::LayerMask::GetMask({"Traffic AI", "Traffic Sensor"}))) {
        ZORVEKTrafficCar* car = collider->gameObject().GetComponentInParent<ZORVEKTrafficCar>();
        if (car != nullptr && !Contains(cars, car)) cars.push_back(car);
    }
    return cars;
}

void PlayerSignsController::QueryHornVolumes() {
    const engine::Vector3 at = transform().position();
    // With the defaults this sphere reaches from 2 m to 26 m ahead of the bus position. The larger
    // one below is centred on the bus itself, so it also takes in cars beside and behind it.
    for (ZORVEKTrafficCar* car : CarsIn(at + transform().forward() * klaxonAhead, klaxonRadius)) {
        if (Contains(hornSeen_, car)) continue;
        // Recorded before the chance and the direction are tested, so each car gets one roll per
        // horn. Recorded only on success, a car would be rolled again every frame while the volume
        // is open, and even a small probability would soon come true.
        hornSeen_.push_back(car);
        if (engine::Random::value() < KlaxonRespondProbability && !IsOppositeDirection(car->transform())) {
            car->SetAside(&gameObject());
            ++asideCount;
        }
    }
    for (ZORVEKTrafficCar* car : CarsIn(at, klaxonLargeRadius)) {
        // The large volume keeps its own list, because a car already seen in the small one must
        // still be judged here.
        if (Contains(hornBackSeen_, car)) continue;
        hornBackSeen_.push_back(car);
        if (car->Type != ZORVEKTrafficCar::CarType::BUS || !IsOppositeDirection(car->transform())) continue;
        if (engine::Random::value() < KlaxonBackProbability) {
            // Passes on the name of the horn just heard along with a random delay, so several
            // buses do not answer in the same instant.
            car->PlayKlaxon(lastKlaxonName, engine::Random::Range(KlaxonDelayMin, KlaxonDelayMax));
            ++klaxonBackCount;
        }
    }
}

void PlayerSignsController::UpdateDim() {
    DetectCarRaycast();
    TraverseLaneDim();
}

void PlayerSignsController::DetectCarRaycast() {
    // Refreshes the bus's lane first, since the lane test below compares against it.
    if (playerFinder) currentLane = playerFinder->laneFound;
    engine::RaycastHit hit;
    // Only the traffic layer: a sphere as wide as the road starts inside the road slab, which every
    // other mask would return as the first hit.
    const int mask = engine::LayerMask::GetMask({"Traffic AI", "Traffic Sensor"});
    // The cast starts 1 m above the bus position and only its first hit is judged. When that is a
    // car going the same way, the method ends without looking behind it; the lane walk may still
    // reach an oncoming car there.
    if (!engine::Physics::SphereCast(transform().position() + engine::Vector3(0, 1, 0), CastRadius, transform().forward(),
                                     hit, DimDistance, mask)) {
        return;
    }
    engine::Transform* t = hit.transform();
    if (t == nullptr || !IsOppositeDirection(*t)) return;
    ZORVEKTrafficCar* car = t->gameObject().GetComponentInParent<ZORVEKTrafficCar>();
    if (car == nullptr || !IsOppositeDirection(car->transform()) || car->navigation() == nullptr) return;
    const engine::TSNavigation& nav = *car->navigation();
    // The car passes when its own lane, or the lane to its left or right, is the bus's lane. With
    // the bus on lane 4, a car on lane 5 whose left lane is 4 passes, while one on lane 7 between
    // 6 and 8 does not.
    if (nav.currentLane != currentLane && nav.GetLeftLane() != currentLane && nav.GetRightLane() != currentLane) return;
    for (const auto& seen : detectedCars) {
        // A car already in the list has been marked during this flash, so SetBeamed is not
        // repeated for it.
        if (seen.get() == car) return;
    }
    detectedCars.emplace_back(car);
    car->SetBeamed(true);
}

// Starts at the lane point the finder holds for the bus and collects points ahead of it. It steps
// by index while the starting lane or connector lasts, then asks Hop for each further point. The
// list is rebuilt on every call.
void PlayerSignsController::TraverseLaneDim() {
    engine::TSMainManager* m = playerFinder ? playerFinder->manager.get() : nullptr;
    if (m == nullptr || playerFinder->pointFound < 0) return;
    laneDimList.clear();
    const int lane = playerFinder->laneFound;
    const int connector = playerFinder->connectorFound;
    const std::vector<engine::TSPoints>* points = m->PointsOf(lane, connector);
    int index = playerFinder->pointFound;
    if (points == nullptr || index >= static_cast<int>(points->size())) return;
    const int count = static_cast<int>(points->size());
    // The way along the lane that the bus faces.
    engine::Vector3 along;
    // The last point has no successor, so the direction is taken from the point before it.
    if (index + 1 < count) along = (*points)[static_cast<std::size_t>(index + 1)].point - (*points)[static_cast<std::size_t>(index)].point;
    else if (index > 0) along = (*points)[static_cast<std::size_t>(index)].point - (*points)[static_cast<std::size_t>(index - 1)].point;
    // Points may be stored against the bus's heading; the sign of the dot product decides whether
    // the walk counts up or down.
    const int step = engine::Vector3::Dot(along, transform().forward()) > 0.0f ? 1 : -1;
    engine::TSPointRef here{lane, connector, index};
    laneDimList.push_back(here);
    bool onStart = true;
    bool wasConnector = connector >= 0;
    bool firstPast = true;
    int startingLane = lane;
    for (int i = 1; i < LaneDimLength; ++i) {
        // With 10 points, a start at index 7 and step 1, the walk takes 8 and 9 by index and calls
        // Hop on the third round. onStart then stays false, because index no longer describes the
        // current point.
        if (onStart && index + step >= 0 && index + step < count) {
            index += step;
            here = {lane, connector, index};
        } else {
            onStart = false;
            // The last-point flag is true only for the first hop after counting upwards. It makes
            // Hop change from a lane to a connector or the reverse, instead of staying on the kind
            // just finished.
            const std::optional<engine::TSPointRef> hop = Hop(*m, here, wasConnector, step > 0 && firstPast, startingLane);
            firstPast = false;
            if (!hop) {
                laneDimList.push_back({});
                return;
            }
            here = *hop;
            startingLane = here.lane;
            wasConnector = here.connector >= 0;
        }
        laneDimList.push_back(here);
        // The first car holding a point of the walk is the one the flash falls on.
        const engine::TSPoints* p = m->Point(here);
        // The starting point was stored without this test, so a reservation on the bus's own point
        // does not end the walk. The walk stops here even when BeamCar leaves the car unmarked.
        if (p != nullptr && p->carwhoReserved) {
            BeamCar(*p->carwhoReserved);
            return;
        }
    }
}

// Picks the nearest of the current point's neighbours that is not yet in laneDimList, belongs to
// the same path and leads away from the bus. The caller must append each point before the next
// call, or the walk could turn back onto it.
std::optional<engine::TSPointRef> PlayerSignsController::Hop(engine::TSMainManager& m, const engine::TSPointRef& from,
                                                             bool wasConnector, bool wasLastPoint, int startingLane) const {
    const engine::TSPoints* current = m.Point(from);
    if (current == nullptr) return std::nullopt;
    const engine::TSLaneConnector* currentConnector = from.connector >= 0 ? m.Connector(from.lane, from.connector) : nullptr;
    // Points from the bus to the current point. A candidate must have a positive dot product with
    // it: for (0, 0, 10) an offset of (1, 0, 3) gives 30 and passes, while (2, 0, -1) gives -10
    // and is dropped.
    const engine::Vector3 outward = current->point - transform().position();
    std::optional<engine::TSPointRef> best;
    float bestDistance = 999999.0f;
    for (const engine::TSPointRef& candidate : current->nearbyPoints) {
        if (std::find(laneDimList.begin(), laneDimList.end(), candidate) != laneDimList.end()) continue;
        bool accepted = false;
        if (candidate.connector < 0) {
            // A lane point is accepted from a connector when its lane is one of the two that
            // connector joins, and from a lane when it lies on that same lane.
            accepted = !(currentConnector == nullptr && wasLastPoint) &&
                       ((currentConnector != nullptr && wasConnector &&
                         (candidate.lane == currentConnector->previousLane || candidate.lane == currentConnector->nextLane)) ||
                        (!wasConnector && candidate.lane == startingLane));
        } else {
            const engine::TSLaneConnector* other = m.Connector(candidate.lane, candidate.connector);
            // A connector point is accepted from a lane when the connector begins or ends at that
            // lane, and from a connector when both join the same pair. Coming from one that joins
            // lane 2 to 5, another from 2 to 5 fits, but one from 2 to 6 does not.
            accepted = other != nullptr && !(currentConnector != nullptr && wasLastPoint) &&
                       ((!wasConnector && (other->previousLane == startingLane || other->nextLane == startingLane)) ||
                        (wasConnector && currentConnector != nullptr && other->previousLane == currentConnector->previousLane &&
                         other->nextLane == currentConnector->nextLane));
        }
        const engine::TSPoints* p = accepted ? m.Point(candidate) : nullptr;
        if (p == nullptr || engine::Vector3::Dot(outward, p->point - current->point) <= 0.0f) continue;
        // Squared lengths rank the same as lengths and save the root; the starting limit of 999999
        // is therefore squared too, about 1000 units.
        const float d = (p->point - current->point).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

void PlayerSignsController::BeamCar(engine::TSTrafficAI& ai) {
    ZORVEKTrafficCar* car = ai.gameObject().GetComponent<ZORVEKTrafficCar>();
    // Uses the forward vectors alone, so a car counts as oncoming when its heading is more than 90
    // degrees from the bus's, whatever the rotation tolerances say.
    if (car != nullptr && engine::Vector3::Dot(car->transform().forward(), transform().forward()) < 0.0f) car->SetBeamed(true);
}
