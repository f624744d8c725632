// Reserves the lane points ahead of the player's bus so that traffic cars keep out of its way.
#include "game/traffic/ZORVEKPlayerReservePoints.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/WheelCollider.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/traffic/ZORVEKPlayerFinder.hpp"

namespace {
// Holds lane points by writing this component's ID into their reservationID, in two sets:
// bodyHeld_ for what the bus's body covers now and along its predicted arc, and
// reservedPlayerPoints for the stretch walked along its lane. FixedUpdate refreshes speed and
// curvature, follows the finder, holds the body area, then walks the lane or, away from it, frees
// the walked points. ReleaseRoutine frees walked points left behind. A point is taken only while
// its id is 0 and freed only while it carries ID, so other holders are left alone.
constexpr float kSideRelease = 10.0f;
/// Spacing of the poses sampled along the arc ahead (m): well under a car's length.
constexpr float kSweepStep = 1.5f;
}

void ZORVEKPlayerReservePoints::OnEnable() {
    playerFinder = engine::Ref<ZORVEKPlayerFinder>(gameObject().GetComponent<ZORVEKPlayerFinder>());
    if (!playerFinder) return;
    engine::Ref<ZORVEKPlayerReservePoints> self(this);
    // The finder has a single callback slot, so this replaces any handler set before. The captured
    // reference is tested on each call instead of relying on a bare this.
    playerFinder->onPointChanged = [self](int lane, int connector, int point) {
        if (self) self->OnPointChanged(lane, connector, point);
    };
}

void ZORVEKPlayerReservePoints::Start() {
    ID = GetInstanceID();
    carBody_ = engine::Ref<engine::Rigidbody>(gameObject().GetComponent<engine::Rigidbody>());
    vehicle_ = engine::Ref<engine::VehicleController>(gameObject().GetComponent<engine::VehicleController>());
    if (vehicle_) {
        // The body turns round its rear axle; the steered wheels set how sharply.
        float front = 0.0f, rear = 0.0f;
        int fronts = 0, rears = 0;
        for (const engine::VehicleWheel& wheel : vehicle_->wheels) {
            if (!wheel.wheelCollider) continue;
            const float z = transform().InverseTransformPoint(wheel.wheelCollider->transform().position()).z;
            (wheel.steer ? front : rear) += z;
            ++(wheel.steer ? fronts : rears);
        }
        if (fronts > 0 && rears > 0) {
            // Rear wheels have negative z, so the sign is turned: rears at -2.5 and steered wheels
            // at 3 give a rear axle 2.5 behind the origin and a wheelbase of 5.5. Without both
            // kinds of wheel neither value is set here.
            rearAxle_ = -rear / static_cast<float>(rears);
            wheelBase_ = front / static_cast<float>(fronts) + rearAxle_;
        }
    }
    // A tenth of gravity, about 0.98, serves as the braking rate in GetMaxLockAheadDistance.
    c = std::abs(engine::Physics::gravity().y) * 0.1f;
    if (playerFinder) manager = playerFinder->manager;
    StartRoutine(ReleaseRoutine());
}

void ZORVEKPlayerReservePoints::FollowFinderManager() {
    if (!playerFinder || playerFinder->manager == manager) return;
    // The old network went with its track (or was never ours): its points are not freed here.
    manager = playerFinder->manager;
    // The stored references are mere indices, which in another network would name different
    // points, so both lists are dropped and the walk waits for a new position.
    reservedPlayerPoints.clear();
    bodyHeld_.clear();
    Initialized = false;
    segDistance = 0.0f;
}

void ZORVEKPlayerReservePoints::OnPointChanged(int lane, int connector, int point) {
    FollowFinderManager();
    // The first position counts as a change too: the walk must not start from the initial point 0.
    if (!Initialized || lane != currentLane || connector != currentConnector) {
        // Another lane or connector makes the old walk index meaningless, so the walk restarts at
        // the bus's point.
        currentPointReserved = point;
        segDistance = 0.0f;
    }
    currentLane = lane;
    currentConnector = connector;
    currentPoint = point;
    currentTSPoint_ = {lane, connector, point};
    Initialized = true;
}

float ZORVEKPlayerReservePoints::GetMaxLockAheadDistance() const {
    if (useFixedReservationDistance) return fixedReservetaionDistance;
    // Braking distance v²/2c plus 15 metres: at 10 m/s about 100 / 1.96 + 15 = 66 metres, at a
    // standstill 15.
    return std::max(0.0f, currentSpeedSqr / (2.0f * c) + 15.0f);
}

engine::TSPoints* ZORVEKPlayerReservePoints::GetPoint(int lane, int point, int connector) const {
    return manager ? manager->Point({lane, connector, point}) : nullptr;
}

void ZORVEKPlayerReservePoints::FixedUpdate() {
    if (carBody_) {
        const engine::Vector3 local = transform().InverseTransformDirection(carBody_->velocity());
        carSpeed = local.magnitude();
        currentSpeedSqr = carSpeed * carSpeed;
    }
    // Speed has to be fresh by now, since the look-ahead uses it, and the curvature is updated
    // before HoldBodyArea sweeps the body along it.
    maxLockaheadDistance = GetMaxLockAheadDistance();
    UpdateTurnCurvature();
    FollowFinderManager();
    // A full search (a new track, a crane move, a restore point) reports nothing: the reserver takes the
    // finder's point itself, or it would go on holding the road where the bus was.
    if (playerFinder && playerFinder->manager && playerFinder->pointFound >= 0 &&
        (!Initialized || playerFinder->laneFound != currentLane || playerFinder->connectorFound != currentConnector ||
         playerFinder->pointFound != currentPoint)) {
        OnPointChanged(playerFinder->laneFound, playerFinder->connectorFound, playerFinder->pointFound);
    }
    // Needs only the network, not a found point, so the body area is held even before Initialized
    // is set.
    if (manager) HoldBodyArea();
    if (!Initialized) return;
    if (OnItsLane()) {
        ReservePoints();
    } else {
        FreeWalkedPoints();
    }
}

bool ZORVEKPlayerReservePoints::OnItsLane() const {
    const engine::TSPoints* p = GetPoint(currentLane, currentPoint, currentConnector);
    if (p == nullptr) return false;
    engine::Vector3 apart = p->point - transform().position();
    // Height is dropped, so the vertical gap between the bus's origin and the road does not count
    // as being off the lane.
    apart.y = 0.0f;
    return apart.sqrMagnitude() <= onLaneDistance * onLaneDistance;
}

void ZORVEKPlayerReservePoints::FreeWalkedPoints() {
    for (const engine::TSPointRef& ref : reservedPlayerPoints) {
        // What the body area holds stays held; a light may have taken a point over since.
        if (std::find(bodyHeld_.begin(), bodyHeld_.end(), ref) != bodyHeld_.end()) continue;
        engine::TSPoints* p = manager ? manager->Point(ref) : nullptr;
        if (p != nullptr && p->reservationID == ID) p->reservationID = 0;
    }
    reservedPlayerPoints.clear();
    segDistance = 0.0f;
    currentPointReserved = currentPoint;
}

void ZORVEKPlayerReservePoints::UpdateTurnCurvature() {
    if (!vehicle_ || wheelBase_ <= 0.0f) return;
    // Steering angle in degrees to arc curvature: 20 degrees on a 5.5 metre wheelbase gives 0.364
    // / 5.5 = 0.066, a radius of about 15 metres.
    turnCurvature = std::tan(vehicle_->steerAngle() * 0.017453292f) / wheelBase_;
}

// Moves a copy of the body rectangle along the predicted arc, in the bus's own space, and tests
// the point against each pose. Height plays no part here.
bool ZORVEKPlayerReservePoints::InSweptBody(engine::Vector3 world) const {
    const engine::Vector3 local = transform().InverseTransformPoint(world);
    // A backing bus sweeps the road behind it.
    const float way = carSpeed > 0.3f && carBody_ && transform().InverseTransformDirection(carBody_->velocity()).z < 0.0f
                          ? -1.0f
                          : 1.0f;
    // Rounded up, with the last pose clamped to the full distance: a look-ahead of 5 gives poses
    // at 0, 1.5, 3, 4.5 and 5. Pose 0 is the bus where it stands.
    const int steps = static_cast<int>(std::ceil(bodyLookAhead / kSweepStep));
    for (int i = 0; i <= steps; ++i) {
        const float s = way * std::min(bodyLookAhead, kSweepStep * static_cast<float>(i));
        const float yaw = turnCurvature * s;
        // The rear axle moves along the arc; the body's middle lies rearAxle_ ahead of it.
        float x = 0.0f, z = s;
        // Almost straight travel keeps x = 0 and z = s, since the arc formulas would divide by a
        // curvature near zero.
        if (std::abs(turnCurvature) > 1e-4f) {
            x = (1.0f - std::cos(yaw)) / turnCurvature;
            z = std::sin(yaw) / turnCurvature;
        }
        // Turns the rear axle's place on the arc back into the body's middle; at s = 0 this gives
        // 0, 0, the bus's origin.
        const float cx = x + std::sin(yaw) * rearAxle_;
        const float cz = z - rearAxle_ + std::cos(yaw) * rearAxle_;
        const float dx = local.x - cx;
        const float dz = local.z - cz;
        // Rotates the offset into the pose's own axes, so the tilted rectangle can be tested with
        // two plain limits.
        const float across = dx * std::cos(yaw) - dz * std::sin(yaw);
        const float along = dx * std::sin(yaw) + dz * std::cos(yaw);
        if (std::abs(across) <= bodyHalfWidth && std::abs(along) <= bodyHalfLength) return true;
    }
    return false;
}

void ZORVEKPlayerReservePoints::HoldBodyArea() {
    if (bodyHalfLength <= 0.0f) return;
    auto& lanes = manager->Lanes();
    // The lane boxes are cached by the list's address and size, so the points must keep their
    // places while a network is in use.
    if (boundsOf_ != static_cast<const void*>(&lanes) || laneBounds_.size() != lanes.size()) {
        laneBounds_.clear();
        for (const engine::TSLane& lane : lanes) {
            // The box starts inside out, so the first point sets all four sides. A lane without
            // points keeps it and is skipped by the range test below.
            Bounds b{1e30f, 1e30f, -1e30f, -1e30f};
            auto grow = [&b](const std::vector<engine::TSPoints>& points) {
                for (const engine::TSPoints& p : points) {
                    b = {std::min(b.minX, p.point.x), std::min(b.minZ, p.point.z), std::max(b.maxX, p.point.x),
                         std::max(b.maxZ, p.point.z)};
                }
            };
            grow(lane.points);
            for (const engine::TSLaneConnector& connector : lane.connectors) grow(connector.points);
            laneBounds_.push_back(b);
        }
        boundsOf_ = &lanes;
    }
    std::vector<engine::TSPointRef> now;
    const engine::Vector3 centre = transform().position();
    const float reach = bodyHalfLength + bodyLookAhead + bodyHalfWidth;
    auto visit = [&](std::vector<engine::TSPoints>& points, int lane, int connector) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            engine::TSPoints& p = points[i];
            // The cheap distance test goes first, so the sampled poses are tried only for points
            // close to the bus.
            if ((p.point - centre).sqrMagnitude() > reach * reach || !InSweptBody(p.point)) continue;
            if (p.reservationID == 0) p.reservationID = ID;
            // Points already held by the walk are listed too; one held by another id is neither
            // taken nor listed.
            if (p.reservationID == ID) now.push_back({lane, connector, static_cast<int>(i)});
        }
    };
    for (std::size_t l = 0; l < lanes.size(); ++l) {
        const Bounds& b = laneBounds_[l];
        if (centre.x < b.minX - reach || centre.x > b.maxX + reach || centre.z < b.minZ - reach ||
            centre.z > b.maxZ + reach) {
            continue;
        }
        visit(lanes[l].points, static_cast<int>(l), -1);
        for (std::size_t c = 0; c < lanes[l].connectors.size(); ++c) {
            visit(lanes[l].connectors[c].points, static_cast<int>(l), static_cast<int>(c));
        }
    }
    for (const engine::TSPointRef& ref : bodyHeld_) {
        if (std::find(now.begin(), now.end(), ref) != now.end()) continue;
        // A point that the walk also holds stays reserved when the body leaves it; ReleaseOne or
        // FreeWalkedPoints frees it later.
        if (std::find(reservedPlayerPoints.begin(), reservedPlayerPoints.end(), ref) != reservedPlayerPoints.end()) continue;
        engine::TSPoints* p = manager->Point(ref);
        if (p != nullptr && p->reservationID == ID) p->reservationID = 0;
    }
    bodyHeld_ = std::move(now);
}

void ZORVEKPlayerReservePoints::ReserveBehind() {
    std::vector<engine::TSPoints>* points = manager ? manager->PointsOf(currentLane, currentConnector) : nullptr;
    if (points == nullptr) return;
    float behind = 0.0f;
    // Goes back from the point before the bus's until the gaps add up to reserveBehind or the lane
    // begins: with gaps of 4 and a limit of 10 it covers three points (4, 8, 12). The min guards
    // against an index beyond the list.
    for (int i = std::min(currentPoint, static_cast<int>(points->size())) - 1; i >= 0 && behind < reserveBehind; --i) {
        engine::TSPoints& p = (*points)[static_cast<std::size_t>(i)];
        behind += p.distanceToNextPoint;
        if (p.reservationID == 0) {
            p.reservationID = ID;
            // Listed only when newly taken, so passing over our own points on each physics step
            // adds no duplicates.
            reservedPlayerPoints.push_back({currentLane, currentConnector, i});
        } else if (p.reservationID != ID) {
            return;
        }
    }
}

void ZORVEKPlayerReservePoints::ReservePoints() {
    ReserveBehind();
    // The distance is that of the point about to be held: from 0, with gaps of 5 and a look-ahead
    // of 15, the points at 0, 5, 10 and 15 are taken on a long enough lane.
    while (segDistance <= maxLockaheadDistance) {
        engine::TSPoints* p = GetPoint(currentLane, currentPointReserved, currentConnector);
        if (p == nullptr) break;
        if (p->reservationID == 0) {
            p->reservationID = ID;
            reservedPlayerPoints.push_back({currentLane, currentConnector, currentPointReserved});
        } else if (p->reservationID != ID) {
            // Another holder, such as a light, ends the walk, so nothing beyond it is reserved in
            // this pass.
            break;
        }
        if (!MoveToNextPoint()) break;
    }
    // Every pass starts over from the bus's point, so a stretch that was blocked is tried again on
    // the next step.
    segDistance = 0.0f;
    currentPointReserved = currentPoint;
}

bool ZORVEKPlayerReservePoints::MoveToNextPoint() {
    const std::vector<engine::TSPoints>* points = manager ? manager->PointsOf(currentLane, currentConnector) : nullptr;
    if (points == nullptr || currentPointReserved < 0 || currentPointReserved >= static_cast<int>(points->size())) {
        currentPointReserved = currentPoint;
        return false;
    }
    segDistance += (*points)[static_cast<std::size_t>(currentPointReserved)].distanceToNextPoint;
    currentPointReserved += 1;
    // On a list of 10 points the walk goes on up to index 8; reaching index 9 ends it and, on a
    // lane, turns to the connectors.
    if (currentPointReserved < static_cast<int>(points->size()) - 1) return true;
    // No exit is singled out, so all the lane's connectors are held. From a connector the walk
    // does not continue into the next lane.
    if (currentConnector == -1) ReserveAllConnectors(currentLane);
    currentPointReserved = currentPoint;
    return false;
}

void ZORVEKPlayerReservePoints::ReserveAllConnectors(int lane) {
    const engine::TSLane* record = manager ? manager->Lane(lane) : nullptr;
    if (record == nullptr) return;
    for (std::size_t c = 0; c < record->connectors.size(); ++c) ReserveConnectorsPoints(lane, static_cast<int>(c));
}

void ZORVEKPlayerReservePoints::ReserveConnectorsPoints(int lane, int connector) {
    // The manager is used without a test because ReserveAllConnectors has just found the lane
    // through it.
    std::vector<engine::TSPoints>* points = manager->PointsOf(lane, connector);
    if (points == nullptr) return;
    for (std::size_t i = 0; i < points->size(); ++i) {
        engine::TSPoints& p = (*points)[i];
        if (p.reservationID == 0) {
            p.reservationID = ID;
            reservedPlayerPoints.push_back({lane, connector, static_cast<int>(i)});
        } else if (p.reservationID != ID) {
            // Gives up on this connector only; the points taken before the foreign one stay held
            // and the other connectors are still tried.
            return;
        }
    }
}

void ZORVEKPlayerReservePoints::ReleaseOne() {
    FollowFinderManager();
    if (reservedPlayerPoints.empty()) return;
    // Only the oldest entry is looked at, so one that may not go yet keeps those after it waiting.
    const engine::TSPointRef oldest = reservedPlayerPoints.front();
    engine::TSPoints* p = manager ? manager->Point(oldest) : nullptr;
    if (p == nullptr) {
        // A reference the network cannot resolve is dropped, or it would block the queue for good.
        reservedPlayerPoints.pop_front();
        return;
    }
    const engine::Vector3 local = transform().InverseTransformPoint(p->point);
    // The margin behind includes reserveBehind, so points are not freed while ReserveBehind would
    // take them again: 5 and 10 release a point more than 15 behind. The bus's current point is
    // exempt from that test, but not from the sideways one.
    if ((!(oldest == currentTSPoint_) && local.z < -(unReserveDistance + reserveBehind)) || std::abs(local.x) > kSideRelease) {
        segDistance -= p->distanceToNextPoint;
        // Only our own hold is freed: a light may have taken the point over since.
        if (p->reservationID == ID) p->reservationID = 0;
        reservedPlayerPoints.pop_front();
    }
}

engine::Routine ZORVEKPlayerReservePoints::ReleaseRoutine() {
    for (;;) {
        // At most one entry goes per interval, so a long queue is let go gradually.
        co_await engine::WaitForSeconds(unReservePointTimeInterval);
        ReleaseOne();
    }
}
