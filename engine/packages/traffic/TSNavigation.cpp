// Lane following and point reservation of one traffic car.
#include "engine/packages/traffic/TSNavigation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/packages/traffic/TSTrafficAI.hpp"

namespace engine {

namespace {

// Moves one car along the lane graph by reserving points ahead of it and freeing those behind.
// `reservedPoints` lists the car's points in the order they joined its road, `frontier_` is the
// furthest one reserved, and `exits_` remembers the connectors picked at coming lane ends. Place
// has to succeed first; each Step then moves the current point on, frees passed points, holds
// points beside the body and reserves further road. Stop distance, speed limit and steering target
// are read from the same list, and a lane change puts points of the parallel lane in place of the
// road ahead.
constexpr std::size_t kMaxHeld = 96;

}  // namespace

// Entries that a lane change took off the path are passed over, so a point of the old lane is not
// found even while the car still holds it.
int TSNavigation::IndexOf(const TSPointRef& ref) const {
    for (std::size_t i = 0; i < reservedPoints.size(); ++i) {
        if (reservedPoints[i].onPath && reservedPoints[i].ref == ref) return static_cast<int>(i);
    }
    return -1;
}

// Asks the network, not `reservedPoints`: a light can take a point back while its entry stays in
// the list, so being listed is no proof of holding it.
bool TSNavigation::Holds(const TSPointRef& ref) const {
    TSMainManager* m = manager.get();
    const TSPoints* p = m ? m->Point(ref) : nullptr;
    return p && p->reservationID == ID();
}

Vector3 TSNavigation::PositionOf(const TSPointRef& ref) const {
    TSMainManager* m = manager.get();
    const TSPoints* p = m ? m->Point(ref) : nullptr;
    return p ? p->point : Vector3::zero();
}

int TSNavigation::ChooseExit(int lane) {
    TSMainManager* m = manager.get();
    const TSLane* l = m ? m->Lane(lane) : nullptr;
    if (!l) return -1;
    std::vector<int> usable;
    for (std::size_t c = 0; c < l->connectors.size(); ++c) {
        const TSLane* next = m->Lane(l->connectors[c].nextLane);
        // An exit counts when its lane exists, has points and admits this kind of vehicle. With
        // none left the result is -1, which Next turns into a dead end.
        if (next && !next->points.empty() && next->Admits(vehicleType)) usable.push_back(static_cast<int>(c));
    }
    if (usable.empty()) return -1;
    return usable[static_cast<std::size_t>(Random::Range(0, static_cast<int>(usable.size())))];
}

std::optional<TSPointRef> TSNavigation::Next(const TSPointRef& from, std::size_t& exitIndex) {
    TSMainManager* m = manager.get();
    if (!m) return std::nullopt;
    const std::vector<TSPoints>* pts = m->PointsOf(from.lane, from.connector);
    if (!pts) return std::nullopt;
    if (from.pointIndex + 1 < static_cast<int>(pts->size())) return TSPointRef{from.lane, from.connector, from.pointIndex + 1};
    if (from.connector >= 0) return TSPointRef{m->Connector(from.lane, from.connector)->nextLane, -1, 0};
    // The choice is made once per lane end and kept. A car waiting at a blocked junction asks
    // again on later steps, and without the stored exit it could draw a different connector each
    // time.
    if (exitIndex >= exits_.size()) {
        exits_.push_back({from.lane, ChooseExit(from.lane)});
        const TSLaneConnector* chosen = m->Connector(from.lane, exits_.back().connector);
        if (exitIndex == 0 && chosen && onTurnAnnounced) onTurnAnnounced(chosen->direction);
    }
    const Exit exit = exits_[exitIndex++];
    const TSLaneConnector* c = m->Connector(exit.lane, exit.connector);
    if (!c) return std::nullopt;
    if (!c->points.empty()) return TSPointRef{exit.lane, exit.connector, 0};
    return TSPointRef{c->nextLane, -1, 0};
}

bool TSNavigation::Place(TSMainManager& network, int lane, int point) {
    Release();
    manager = &network;
    const TSLane* l = network.Lane(lane);
    if (!l || point < 0 || point >= static_cast<int>(l->points.size()) || !l->Admits(vehicleType)) return false;
    const Vector3 at = l->points[static_cast<std::size_t>(point)].point;
    const int ahead = std::min(point + 1, static_cast<int>(l->points.size()) - 1);
    Vector3 dir = l->points[static_cast<std::size_t>(ahead)].point - at;
    if (ahead == point && point > 0) dir = at - l->points[static_cast<std::size_t>(point - 1)].point;
    // The points under the body and one spacing beyond each end must all be free.
    const float cover = carDepth * 0.5f + releaseMargin + 0.5f;
    // The range reaches further back than forward. Say the car is 4 m deep, `releaseMargin` is 1
    // and points are 4 m apart: `cover` is 3.5, so backward it includes points nearer than 7.5 m,
    // which is one, and forward it runs to the first point at or past 3.5 m, again one.
    int first = point;
    while (first > 0 && Vector3::Distance(l->points[static_cast<std::size_t>(first - 1)].point, at) < cover + 4.0f) --first;
    int last = point;
    while (last + 1 < static_cast<int>(l->points.size()) &&
           Vector3::Distance(l->points[static_cast<std::size_t>(last)].point, at) < cover) ++last;
    // The whole range is tested before anything is taken, so a refusal leaves no points to give
    // back. The car is then unplaced, since Release has already run.
    for (int i = first; i <= last; ++i) {
        if (TSReservation::Check(network, {lane, -1, i}, ID()) != TSReservation::Result::Taken) return false;
    }
    TSTrafficAI* ai = gameObject().GetComponent<TSTrafficAI>();
    for (int i = first; i <= last; ++i) {
        TSReservedPoint entry{{lane, -1, i}, {}, true};
        TSReservation::Take(network, entry.ref, ID(), ai, &entry.extras);
        reservedPoints.push_back(std::move(entry));
    }
    frontier_ = TSPointRef{lane, -1, last};
    frontierExit_ = 0;
    currentLane = lane;
    currentConnector = -1;
    // The car stands on `point` but steers for the one after it, if there is one; the forward loop
    // above has put that point in the reserved range.
    currentPoint = ahead;
    currentMaxSpeed = l->maxSpeed;
    transform().SetPositionAndRotation(at, Quaternion::LookRotation(dir.sqrMagnitude() > 1e-6f ? dir : Vector3::forward()));
    return true;
}

void TSNavigation::EnterPoint(const TSPointRef& ref) {
    TSMainManager* m = manager.get();
    const bool leftLane = ref.lane != currentLane || ref.connector != currentConnector;
    if (leftLane) {
        // Two moves spend an exit: from a lane into a connector, and from lane to lane through a
        // connector without points. Going from a connector to its next lane does not, as the exit
        // was spent on entry. `frontierExit_` counts into the same queue, so it drops as well: two
        // stored exits and a count of 2 become one exit and a count of 1.
        if (ref.connector >= 0 || currentConnector < 0) {
            // Leaving a lane end: its exit is spent.
            if (!exits_.empty()) exits_.pop_front();
            if (frontierExit_ > 0) --frontierExit_;
        }
        if (currentConnector >= 0 && ref.connector < 0 && onTurnAnnounced) onTurnAnnounced(TSConnectorDirection::Straight);
        if (ref.connector >= 0) overtaking = false;
        if (ref.connector < 0) {
            if (const TSLane* l = m->Lane(ref.lane)) currentMaxSpeed = l->maxSpeed;
        }
    }
    currentLane = ref.lane;
    currentConnector = ref.connector;
    currentPoint = ref.pointIndex;
}

void TSNavigation::Advance(Vector3 centre, Vector3 forward) {
    // Several points can be passed in one step at speed. The bound of 8 limits the work, and what
    // remains waits for the next call.
    for (int guard = 0; guard < 8; ++guard) {
        const TSPointRef here{currentLane, currentConnector, currentPoint};
        const int index = IndexOf(here);
        if (index < 0) return;
        if (Vector3::Dot(PositionOf(here) - centre, forward) > 0.5f) return;
        if (static_cast<std::size_t>(index + 1) >= reservedPoints.size()) return;
        const TSReservedPoint& next = reservedPoints[static_cast<std::size_t>(index + 1)];
        if (!next.onPath || !Holds(next.ref)) return;
        if (changingLane && currentConnector < 0 && currentPoint >= changeTargetPoint_) changingLane = false;
        EnterPoint(next.ref);
    }
}

void TSNavigation::TakeAhead(Vector3 centre, float speed) {
    TSMainManager* m = manager.get();
    if (!m || !frontier_) return;
    block = Block::None;
    blockedBy = 0;
    const int start = IndexOf({currentLane, currentConnector, currentPoint});
    TSTrafficAI* ai = gameObject().GetComponent<TSTrafficAI>();
    // A light may have taken back a point the car held; once it is free again the car takes it anew.
    for (std::size_t i = start < 0 ? reservedPoints.size() : static_cast<std::size_t>(start); i < reservedPoints.size(); ++i) {
        TSReservedPoint& e = reservedPoints[i];
        if (!e.onPath || Holds(e.ref)) continue;
        const TSReservation::Result r = TSReservation::Take(*m, e.ref, ID(), ai, &e.extras);
        // A lost point that cannot be regained ends the method here, so the car does not collect
        // more road beyond the gap.
        if (!TSReservation::Succeeded(r)) {
            block = r == TSReservation::Result::LightHeldConnector ? Block::TrafficLight : Block::HeldByOther;
            blockedBy = HolderOf(*m, e.ref);
            return;
        }
    }
    // Road held ahead of the front, along the path.
    float ahead = -carDepth * 0.5f;
    Vector3 prev = centre;
    for (std::size_t i = start < 0 ? reservedPoints.size() : static_cast<std::size_t>(start); i < reservedPoints.size(); ++i) {
        if (!reservedPoints[i].onPath) continue;
        const Vector3 p = PositionOf(reservedPoints[i].ref);
        ahead += Vector3::Distance(prev, p);
        prev = p;
    }
    // speed² / 8 is the braking distance at 4 m/s². At 14 m/s with a 4 m car this gives 24.5 + 4 =
    // 28.5 m, used when it exceeds `lookAheadDistance`.
    const float wanted = std::max(lookAheadDistance, speed * speed / 8.0f + carDepth);
    // The cap is tested before an addition, and a connector goes in whole, so the list can grow
    // past `kMaxHeld`.
    while (ahead < wanted && reservedPoints.size() < kMaxHeld) {
        // Next advances this copy. It is written back to `frontierExit_` after the points are
        // taken, so a refused attempt asks for the same exit again.
        std::size_t exitIndex = frontierExit_;
        const std::optional<TSPointRef> next = Next(*frontier_, exitIndex);
        if (!next) {
            block = Block::DeadEnd;
            return;
        }
        if (next->connector >= 0 && next->pointIndex == 0 && frontier_->connector < 0) {
            const TSLaneConnector* c = m->Connector(next->lane, next->connector);
            // The car must be nearly still with less than 3 m of held road before its front;
            // standing still further back does not open the connector.
            if (c && c->forcedStop && !(speed < 0.3f && ahead < 3.0f)) {
                block = Block::ForcedStop;
                return;
            }
        }
        // A connector is entered whole or not at all, so that two cars never wait on each other inside a
        // junction with half of it each.
        if (next->connector >= 0 && next->pointIndex == 0) {
            const TSReservation::Result r = TakeConnector(*m, *next, ai, ahead);
            if (!TSReservation::Succeeded(r)) {
                block = BlockOf(*m, *next, r);
                blockedBy = HolderOf(*m, *next);
                return;
            }
            frontierExit_ = exitIndex;
            continue;
        }
        TSReservedPoint entry{*next, {}, true};
        const TSReservation::Result r = TSReservation::Take(*m, *next, ID(), ai, &entry.extras);
        if (!TSReservation::Succeeded(r)) {
            block = BlockOf(*m, *next, r);
            blockedBy = HolderOf(*m, *next);
            return;
        }
        frontierExit_ = exitIndex;
        ahead += Vector3::Distance(PositionOf(*frontier_), PositionOf(*next));
        frontier_ = next;
        reservedPoints.push_back(std::move(entry));
    }
}

TSNavigation::Block TSNavigation::BlockOf(TSMainManager& m, const TSPointRef& ref, TSReservation::Result r) const {
    if (r == TSReservation::Result::Missing) return Block::DeadEnd;  // a connector into a lane that is not there
    if (r == TSReservation::Result::LightHeldConnector) return Block::TrafficLight;
    const TSPoints* p = m.Point(ref);
    return p && p->carwhoReserved ? Block::HeldByCar : Block::HeldByOther;
}

// For a connector's first point the whole connector is searched, because it is taken as a unit and
// the holder may be further in. 0 means that no point looked at belongs to someone else.
int TSNavigation::HolderOf(TSMainManager& m, const TSPointRef& ref) const {
    const auto other = [this](const TSPoints& p) { return p.reservationID != 0 && p.reservationID != ID(); };
    if (ref.connector >= 0 && ref.pointIndex == 0) {
        if (const std::vector<TSPoints>* points = m.PointsOf(ref.lane, ref.connector)) {
            for (const TSPoints& p : *points) {
                if (other(p)) return p.reservationID;
            }
        }
        return 0;
    }
    const TSPoints* p = m.Point(ref);
    return p != nullptr && other(*p) ? p->reservationID : 0;
}

TSReservation::Result TSNavigation::TakeConnector(TSMainManager& m, const TSPointRef& first, TSTrafficAI* ai, float& ahead) {
    const std::vector<TSPoints>* points = m.PointsOf(first.lane, first.connector);
    if (!points) return TSReservation::Result::Missing;
    const int count = static_cast<int>(points->size());
    // This pass has no side effects: if one point is refused, the car has taken none, and `ahead`
    // and `frontier_` still describe the road it had.
    for (int i = 0; i < count; ++i) {
        const TSPointRef ref{first.lane, first.connector, i};
        const TSReservation::Result r = TSReservation::Check(m, ref, ID());
        if (!TSReservation::Succeeded(r)) return r;
    }
    for (int i = 0; i < count; ++i) {
        TSReservedPoint entry{{first.lane, first.connector, i}, {}, true};
        TSReservation::Take(m, entry.ref, ID(), ai, &entry.extras);
        ahead += Vector3::Distance(PositionOf(*frontier_), PositionOf(entry.ref));
        frontier_ = entry.ref;
        reservedPoints.push_back(std::move(entry));
    }
    return TSReservation::Result::Taken;
}

void TSNavigation::ReleaseEntry(const TSReservedPoint& entry) {
    TSMainManager* m = manager.get();
    if (!m) return;
    TSReservation::Release(*m, entry.ref, ID());
    for (const TSPointRef& extra : entry.extras) TSReservation::Release(*m, extra, ID());
}

// Distance from a point to the body seen as a rectangle, 0 inside it. For a car 2 m wide and 4 m
// deep, a point 4 m to the side and 6 m ahead lies 3 m and 4 m beyond the edges, so the gap is 5
// m.
float TSNavigation::BodyGap(Vector3 offset, Vector3 forward, Vector3 right) const {
    const float across = std::max(0.0f, std::abs(Vector3::Dot(offset, right)) - carWidth * 0.5f);
    const float along = std::max(0.0f, std::abs(Vector3::Dot(offset, forward)) - carDepth * 0.5f);
    return std::sqrt(across * across + along * along);
}

void TSNavigation::HoldBeside(Vector3 centre, Vector3 forward) {
    TSMainManager* m = manager.get();
    std::vector<TSPointRef> now;
    const TSLane* lane = m != nullptr && !onConnector() ? m->Lane(currentLane) : nullptr;
    const TSPoints* here = lane != nullptr ? m->Point({currentLane, -1, currentPoint}) : nullptr;
    if (here != nullptr) {
        const Vector3 right = Vector3::Cross(Vector3::up(), forward).normalized();
        TSTrafficAI* ai = gameObject().GetComponent<TSTrafficAI>();
        const std::pair<int, int> sides[] = {{lane->laneLinkLeft, here->leftParalelLaneIndex},
                                             {lane->laneLinkRight, here->rightParalelLaneIndex}};
        for (const auto& [side, beside] : sides) {
            const TSLane* other = m->Lane(side);
            if (other == nullptr || beside < 0) continue;
            const int last = static_cast<int>(other->points.size()) - 1;
            for (int i = std::max(0, beside - kBesideReach); i <= std::min(last, beside + kBesideReach); ++i) {
                const TSPointRef ref{side, -1, i};
                if (BodyGap(other->points[static_cast<std::size_t>(i)].point - centre, forward, right) > kSideRoom) continue;
                // A refused point is left out and does not block the car; holding points beside
                // the body is done as far as possible.
                if (TSReservation::Succeeded(TSReservation::Take(*m, ref, ID(), ai))) now.push_back(ref);
            }
        }
    }
    // Old points are released after the new ones are taken, so one that stays beside the car is
    // not free in between. Points that have joined the path or a lane change are kept, because
    // those lists now answer for them. On a connector `now` is empty, so the rest is let go.
    for (const TSPointRef& ref : besideHeld_) {
        if (std::find(now.begin(), now.end(), ref) != now.end() || IndexOf(ref) >= 0 ||
            std::find(laneChangePoints.begin(), laneChangePoints.end(), ref) != laneChangePoints.end()) {
            continue;
        }
        if (m != nullptr) TSReservation::Release(*m, ref, ID());
    }
    besideHeld_ = std::move(now);
}

void TSNavigation::FreeBehind(Vector3 centre, Vector3 forward) {
    const int current = IndexOf({currentLane, currentConnector, currentPoint});
    const float behind = carDepth * 0.5f + releaseMargin;
    const float away = carDepth * 0.5f + carWidth * 0.5f + releaseMargin + 1.0f;
    const Vector3 right = Vector3::Cross(Vector3::up(), forward).normalized();
    for (std::size_t i = 0; i < reservedPoints.size();) {
        const TSReservedPoint& e = reservedPoints[i];
        const bool passed = !e.onPath || (current >= 0 && static_cast<int>(i) < current);
        const Vector3 p = PositionOf(e.ref);
        // A point of the lane left in a lane change is freed only once the body is clear of it by the room a
        // car there needs: half way across, the body still juts over that lane behind.
        const bool clearOfBody = e.onPath || BodyGap(p - centre, forward, right) > kSideRoom;
        // A passed point is done with when it lies far enough behind the centre, or farther from
        // it than `away` in any direction, which serves points that end up to the side. For a car
        // 4 m deep and 2 m wide with margin 1, the limits are 3 m back and 5 m around.
        if (passed && clearOfBody && (Vector3::Dot(p - centre, forward) < -behind || Vector3::Distance(p, centre) > away)) {
            ReleaseEntry(e);
            reservedPoints.erase(reservedPoints.begin() + static_cast<std::ptrdiff_t>(i));
            // Erasing an entry before the current one shifts its index, so `current` is stale and
            // the scan starts over. This ends because the list is one shorter each time.
            if (current >= 0 && static_cast<int>(i) < current) {
                return FreeBehind(centre, forward);
            }
            continue;
        }
        ++i;
    }
}

void TSNavigation::Step(Vector3 centre, Vector3 forward, float speed) {
    if (!placed()) return;
    if (overtaking && Vector3::Distance(centre, overtakeStart_) > overtakeLength) overtaking = false;
    // The order matters: FreeBehind judges what is passed by the current point that Advance has
    // just set, and it shortens the list before TakeAhead tests it against the cap.
    Advance(centre, forward);
    FreeBehind(centre, forward);
    HoldBeside(centre, forward);
    TakeAhead(centre, speed);
}

// Road from the car's front to the last point held without a gap. Points 2, 6 and 10 m ahead of
// the centre give 10 - 2 = 8 m for a 4 m car, or 4 m if the last one is lost. The result is
// negative when the held road ends under the car.
float TSNavigation::StopDistance(Vector3 centre) const {
    const int start = IndexOf({currentLane, currentConnector, currentPoint});
    if (start < 0) return 0.0f;
    float d = 0.0f;
    Vector3 prev = centre;
    for (std::size_t i = static_cast<std::size_t>(start); i < reservedPoints.size(); ++i) {
        const TSReservedPoint& e = reservedPoints[i];
        if (!e.onPath) continue;
        if (!Holds(e.ref)) break;  // a light took it back: the road ends before it
        const Vector3 p = PositionOf(e.ref);
        d += Vector3::Distance(prev, p);
        prev = p;
    }
    return d - carDepth * 0.5f;
}

float TSNavigation::SpeedLimitAhead(Vector3 centre, float deceleration, bool withLaneSpeed) const {
    TSMainManager* m = manager.get();
    const int start = IndexOf({currentLane, currentConnector, currentPoint});
    float limit = withLaneSpeed ? currentMaxSpeed : 1000.0f;
    if (!m || start < 0) return limit;
    float d = 0.0f;
    Vector3 prev = centre;
    for (std::size_t i = static_cast<std::size_t>(start); i < reservedPoints.size(); ++i) {
        const TSReservedPoint& e = reservedPoints[i];
        if (!e.onPath) continue;
        const TSPoints* p = m->Point(e.ref);
        if (!p) break;
        d += Vector3::Distance(prev, p->point);
        prev = p->point;
        const float front = std::max(0.0f, d - carDepth * 0.5f);
        // The speed from which braking at `deceleration` reaches the point's limit just as the
        // front gets there. A limit of 3 m/s that is 10 m ahead, at 2 m/s², allows sqrt(9 + 40) =
        // 7 m/s now. Points under the car have `front` 0 and apply their limit at once.
        limit = std::min(limit, std::sqrt(p->maxSpeedLimit * p->maxSpeedLimit + 2.0f * deceleration * front));
    }
    return limit;
}

Vector3 TSNavigation::SteerTarget(Vector3 centre, float lead) const {
    const int start = IndexOf({currentLane, currentConnector, currentPoint});
    if (start < 0) return centre;
    Vector3 target = PositionOf(reservedPoints[static_cast<std::size_t>(start)].ref);
    Vector3 prev = centre;
    Vector3 dir = (target - centre).normalized();
    float d = 0.0f;
    for (std::size_t i = static_cast<std::size_t>(start); i < reservedPoints.size(); ++i) {
        const TSReservedPoint& e = reservedPoints[i];
        if (!e.onPath) continue;
        const Vector3 p = PositionOf(e.ref);
        if ((p - prev).sqrMagnitude() > 1e-6f) dir = (p - prev).normalized();
        d += Vector3::Distance(prev, p);
        prev = p;
        target = p;
        // The target is a path point, not a spot between two: with points 2, 6 and 10 m along and
        // a lead of 5, it is the one at 6 m. If the list ends first, its last path point is used.
        if (d >= lead) break;
    }
    const Vector3 right = Vector3::Cross(Vector3::up(), dir).normalized();
    return target + right * offset;
}

std::optional<Vector3> TSNavigation::CurrentPointPosition() const {
    TSMainManager* m = manager.get();
    const TSPoints* p = m ? m->Point({currentLane, currentConnector, currentPoint}) : nullptr;
    if (!p) return std::nullopt;
    return p->point;
}

bool TSNavigation::ChangeLane(bool left, bool overtake) {
    TSMainManager* m = manager.get();
    if (!m) return false;
    // This runs before the checks, so even a refused request gives up the points held beside the
    // car; HoldBeside can take them again on the next step.
    ReleaseLaneChangePoints();
    const TSLane* lane = m->Lane(currentLane);
    if (changingLane || currentConnector >= 0 || !lane || currentPoint < 0) return false;
    const int link = left ? lane->laneLinkLeft : lane->laneLinkRight;
    const TSLane* target = m->Lane(link);
    if (!target || !target->Admits(vehicleType)) return false;
    const TSPoints& here = lane->points[static_cast<std::size_t>(currentPoint)];
    const int par = left ? here.leftParalelLaneIndex : here.rightParalelLaneIndex;
    if (par < 0 || par >= static_cast<int>(target->points.size())) return false;
    const Vector3 centre = transform().position();
    // Pulling out needs road ahead on the own lane: the car moves forward while it moves over.
    if (StopDistance(centre) < laneChangeRoom) return false;
    int first = par;
    while (first > 0 && Vector3::Distance(target->points[static_cast<std::size_t>(first - 1)].point, centre) <
                            carDepth * 0.5f + releaseMargin + 4.0f) {
        --first;
    }
    TSTrafficAI* ai = gameObject().GetComponent<TSTrafficAI>();
    std::vector<std::vector<TSPointRef>> extras;
    float room = 0.0f;
    for (int j = first; j < static_cast<int>(target->points.size()); ++j) {
        const TSPoints& p = target->points[static_cast<std::size_t>(j)];
        std::vector<TSPointRef> taken;
        if (p.roadBlockAhead || !TSReservation::Succeeded(TSReservation::Take(*m, {link, -1, j}, ID(), ai, &taken))) {
            // Gives back what this attempt had collected so far, so that a failed change does not
            // keep part of the target lane closed to others.
            for (const TSPointRef& ref : laneChangePoints) TSReservation::Release(*m, ref, ID());
            for (const auto& list : extras) for (const TSPointRef& ref : list) TSReservation::Release(*m, ref, ID());
            laneChangePoints.clear();
            return false;
        }
        laneChangePoints.push_back({link, -1, j});
        extras.push_back(std::move(taken));
        if (j > par) room += target->points[static_cast<std::size_t>(j - 1)].distanceToNextPoint;
        // Enough means two points past the parallel one and at least the car's depth plus 3 m.
        // With a 4 m car and 4 m spacing, par + 1 gives 4 m and par + 2 gives 8 m, which passes 7.
        if (j >= par + 2 && room >= carDepth + 3.0f) break;
    }
    std::vector<TSReservedPoint> taken;
    for (std::size_t i = 0; i < laneChangePoints.size(); ++i) taken.push_back({laneChangePoints[i], std::move(extras[i]), true});
    laneChangePoints.clear();
    // The car steers for the point after the parallel one, or for the lane's last point, so it
    // moves across while going forward.
    AdoptLane(link, std::move(taken), std::min(par + 1, static_cast<int>(target->points.size()) - 1), overtake, left);
    return true;
}

void TSNavigation::ReleaseLaneChangePoints() {
    if (TSMainManager* m = manager.get()) {
        for (const TSPointRef& ref : laneChangePoints) TSReservation::Release(*m, ref, ID());
        for (const TSPointRef& ref : besideHeld_) TSReservation::Release(*m, ref, ID());
    }
    besideHeld_.clear();
    laneChangePoints.clear();
}

// `taken` must already be reserved and in driving order, since its last entry becomes the frontier
// and Advance steps from entry to entry. `steerPoint` must be among them, or IndexOf does not find
// the current point. With an empty list or no such lane nothing changes.
void TSNavigation::AdoptLane(int lane, std::vector<TSReservedPoint> taken, int steerPoint, bool overtake, bool left) {
    TSMainManager* m = manager.get();
    const TSLane* target = m ? m->Lane(lane) : nullptr;
    if (!target || taken.empty()) return;
    // The old lane's points are left behind (freed as the car leaves them); the new ones are the road ahead.
    for (TSReservedPoint& e : reservedPoints) e.onPath = false;
    for (TSReservedPoint& e : taken) {
        e.onPath = true;
        reservedPoints.push_back(std::move(e));
    }
    frontier_ = reservedPoints.back().ref;
    exits_.clear();
    frontierExit_ = 0;
    currentLane = lane;
    currentConnector = -1;
    currentPoint = std::clamp(steerPoint, 0, static_cast<int>(target->points.size()) - 1);
    changeTargetPoint_ = currentPoint;
    currentMaxSpeed = target->maxSpeed;
    changingLane = true;
    overtaking = overtake;
    overtakingLeft = left;
    overtakeStart_ = transform().position();
    laneChangeTime = Time::time();
}

// Returns the car to the unplaced state: a lane of -1 makes placed() false, and Step then does
// nothing. With the manager gone no points can be given back, but the lists are still cleared. A
// second call finds them empty.
void TSNavigation::Release() {
    if (TSMainManager* m = manager.get()) {
        for (const TSReservedPoint& e : reservedPoints) ReleaseEntry(e);
        for (const TSPointRef& ref : laneChangePoints) TSReservation::Release(*m, ref, ID());
        for (const TSPointRef& ref : besideHeld_) TSReservation::Release(*m, ref, ID());
    }
    reservedPoints.clear();
    laneChangePoints.clear();
    besideHeld_.clear();
    exits_.clear();
    frontier_.reset();
    frontierExit_ = 0;
    currentLane = -1;
    currentConnector = -1;
    currentPoint = -1;
    changingLane = false;
    overtaking = false;
    offset = 0.0f;
    block = Block::None;
    blockedBy = 0;
}

// On a connector this is still the link of the lane being left, because `currentLane` keeps the
// connector's owner.
int TSNavigation::GetLeftLane() const {
    TSMainManager* m = manager.get();
    const TSLane* l = m ? m->Lane(currentLane) : nullptr;
    return l ? l->laneLinkLeft : -1;
}

int TSNavigation::GetRightLane() const {
    TSMainManager* m = manager.get();
    const TSLane* l = m ? m->Lane(currentLane) : nullptr;
    return l ? l->laneLinkRight : -1;
}

void TSNavigation::OnDisable() { Release(); }

}  // namespace engine

namespace engine {

// The manager can go before the car does, so a lane index alone is not enough.
bool TSNavigation::placed() const { return currentLane >= 0 && manager.get() != nullptr; }

}  // namespace engine
