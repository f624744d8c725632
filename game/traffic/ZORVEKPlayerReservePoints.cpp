// Reserves the lane points ahead of the player's bus so that traffic cars keep out of its way.
#include "game/traffic/ZORVEKPlayerReservePoints.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/traffic/ZORVEKPlayerFinder.hpp"

namespace {
constexpr float kSideRelease = 10.0f;
}

void ZORVEKPlayerReservePoints::OnEnable() {
    playerFinder = engine::Ref<ZORVEKPlayerFinder>(gameObject().GetComponent<ZORVEKPlayerFinder>());
    if (!playerFinder) return;
    engine::Ref<ZORVEKPlayerReservePoints> self(this);
    playerFinder->onPointChanged = [self](int lane, int connector, int point) {
        if (self) self->OnPointChanged(lane, connector, point);
    };
}

void ZORVEKPlayerReservePoints::Start() {
    ID = GetInstanceID();
    carBody_ = engine::Ref<engine::Rigidbody>(gameObject().GetComponent<engine::Rigidbody>());
    c = std::abs(engine::Physics::gravity().y) * 0.1f;
    if (playerFinder) manager = playerFinder->manager;
    StartRoutine(ReleaseRoutine());
}

void ZORVEKPlayerReservePoints::FollowFinderManager() {
    if (!playerFinder || playerFinder->manager == manager) return;
    // The old network went with its track (or was never ours): its points are not freed here.
    manager = playerFinder->manager;
    reservedPlayerPoints.clear();
    bodyHeld_.clear();
    Initialized = false;
    segDistance = 0.0f;
}

void ZORVEKPlayerReservePoints::OnPointChanged(int lane, int connector, int point) {
    FollowFinderManager();
    // The first position counts as a change too: the walk must not start from the initial point 0.
    if (!Initialized || lane != currentLane || connector != currentConnector) {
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
    maxLockaheadDistance = GetMaxLockAheadDistance();
    FollowFinderManager();
    // A full search (a new track, a crane move, a restore point) reports nothing: the reserver takes the
    // finder's point itself, or it would go on holding the road where the bus was.
    if (playerFinder && playerFinder->manager && playerFinder->pointFound >= 0 &&
        (!Initialized || playerFinder->laneFound != currentLane || playerFinder->connectorFound != currentConnector ||
         playerFinder->pointFound != currentPoint)) {
        OnPointChanged(playerFinder->laneFound, playerFinder->connectorFound, playerFinder->pointFound);
    }
    if (manager) HoldBodyArea();
    if (Initialized) ReservePoints();
}

void ZORVEKPlayerReservePoints::HoldBodyArea() {
    if (bodyHalfLength <= 0.0f) return;
    std::vector<engine::TSPointRef> now;
    const engine::Vector3 centre = transform().position();
    const float reach = bodyHalfLength + bodyLookAhead + bodyHalfWidth;
    auto inside = [&](engine::Vector3 world) {
        if ((world - centre).sqrMagnitude() > reach * reach) return false;
        const engine::Vector3 local = transform().InverseTransformPoint(world);
        return std::abs(local.x) <= bodyHalfWidth && local.z >= -bodyHalfLength &&
               local.z <= bodyHalfLength + bodyLookAhead;
    };
    auto& lanes = manager->Lanes();
    auto visit = [&](std::vector<engine::TSPoints>& points, int lane, int connector) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            engine::TSPoints& p = points[i];
            if (!inside(p.point)) continue;
            if (p.reservationID == 0) p.reservationID = ID;
            if (p.reservationID == ID) now.push_back({lane, connector, static_cast<int>(i)});
        }
    };
    for (std::size_t l = 0; l < lanes.size(); ++l) {
        visit(lanes[l].points, static_cast<int>(l), -1);
        for (std::size_t c = 0; c < lanes[l].connectors.size(); ++c) {
            visit(lanes[l].connectors[c].points, static_cast<int>(l), static_cast<int>(c));
        }
    }
    for (const engine::TSPointRef& ref : bodyHeld_) {
        if (std::find(now.begin(), now.end(), ref) != now.end()) continue;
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
    for (int i = std::min(currentPoint, static_cast<int>(points->size())) - 1; i >= 0 && behind < reserveBehind; --i) {
        engine::TSPoints& p = (*points)[static_cast<std::size_t>(i)];
        behind += p.distanceToNextPoint;
        if (p.reservationID == 0) {
            p.reservationID = ID;
            reservedPlayerPoints.push_back({currentLane, currentConnector, i});
        } else if (p.reservationID != ID) {
            return;
        }
    }
}

void ZORVEKPlayerReservePoints::ReservePoints() {
    ReserveBehind();
    while (segDistance <= maxLockaheadDistance) {
        engine::TSPoints* p = GetPoint(currentLane, currentPointReserved, currentConnector);
        if (p == nullptr) break;
        if (p->reservationID == 0) {
            p->reservationID = ID;
            reservedPlayerPoints.push_back({currentLane, currentConnector, currentPointReserved});
        } else if (p->reservationID != ID) {
            break;
        }
        if (!MoveToNextPoint()) break;
    }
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
    if (currentPointReserved < static_cast<int>(points->size()) - 1) return true;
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
    std::vector<engine::TSPoints>* points = manager->PointsOf(lane, connector);
    if (points == nullptr) return;
    for (std::size_t i = 0; i < points->size(); ++i) {
        engine::TSPoints& p = (*points)[i];
        if (p.reservationID == 0) {
            p.reservationID = ID;
            reservedPlayerPoints.push_back({lane, connector, static_cast<int>(i)});
        } else if (p.reservationID != ID) {
            return;
        }
    }
}

void ZORVEKPlayerReservePoints::ReleaseOne() {
    FollowFinderManager();
    if (reservedPlayerPoints.empty()) return;
    const engine::TSPointRef oldest = reservedPlayerPoints.front();
    engine::TSPoints* p = manager ? manager->Point(oldest) : nullptr;
    if (p == nullptr) {
        reservedPlayerPoints.pop_front();
        return;
    }
    const engine::Vector3 local = transform().InverseTransformPoint(p->point);
    if ((!(oldest == currentTSPoint_) && local.z < -(unReserveDistance + reserveBehind)) || std::abs(local.x) > kSideRelease) {
        segDistance -= p->distanceToNextPoint;
        // Only our own hold is freed: a light may have taken the point over since.
        if (p->reservationID == ID) p->reservationID = 0;
        reservedPlayerPoints.pop_front();
    }
}

engine::Routine ZORVEKPlayerReservePoints::ReleaseRoutine() {
    for (;;) {
        co_await engine::WaitForSeconds(unReservePointTimeInterval);
        ReleaseOne();
    }
}
