// Reserves the lane points ahead of the player's bus so that traffic cars keep out of its way.
#pragma once

#include <deque>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/packages/traffic/TSLanes.hpp"

namespace engine {
class Rigidbody;
class TSMainManager;
class VehicleController;
}  // namespace engine

class ZORVEKPlayerFinder;

/// Every physics step, while the bus is on its lane, walks from the bus's lane point
/// `maxLockaheadDistance` metres ahead, taking free points under its own id (stopping at a point another
/// id holds); at a lane's end it takes the first free points of every connector. Every `unReservePointTimeInterval` seconds the oldest point is freed
/// once it lies more than `unReserveDistance` behind the bus or more than 10 m to its side.
/// It follows the finder's lane network: when the finder moves to another track's network, the points of
/// the old one are forgotten (that network went with its track).
class ZORVEKPlayerReservePoints : public engine::Behaviour {
public:
    float unReservePointTimeInterval = 0.5f;
    bool useFixedReservationDistance = true;
    float fixedReservetaionDistance = 10.0f;
    float unReserveDistance = 2.0f;
    /// Road held behind the bus's own point (m): the bus's body reaches back over it, so a car following
    /// the bus must stop before it, not at the bus's middle. Points are freed only behind this too.
    float reserveBehind = 7.0f;
    /// The road under the bus's body and just ahead of it on every lane (m): the half length and half
    /// width of the area held, and how far ahead of the front it reaches. A bus that crosses lanes or
    /// drives between them is thus never driven into; 0 holds nothing.
    float bodyHalfLength = 6.0f;
    float bodyHalfWidth = 2.5f;
    float bodyLookAhead = 8.0f;
    /// The walk along the lane holds road only while the bus is on its lane: within this distance of its
    /// lane point (m). The nearest point of some lane is found wherever the bus is; a bus beside a lane or
    /// far off it would otherwise hold road it never drives, and cars would stand there until it left.
    float onLaneDistance = 4.0f;
    /// How the bus turns (1/m, positive to the right): the area ahead follows the arc its steered wheels
    /// describe, so that a turning bus holds the road it is turning onto, not the road straight ahead.
    /// Taken from the bus's vehicle controller every physics step when it has one.
    float turnCurvature = 0.0f;

    engine::Ref<ZORVEKPlayerFinder> playerFinder;
    float currentSpeedSqr = 0.0f;
    float c = 0.981f;
    float maxLockaheadDistance = 0.0f;
    float carSpeed = 0.0f;
    float segDistance = 0.0f;
    bool Initialized = false;
    std::deque<engine::TSPointRef> reservedPlayerPoints;
    int currentLane = 0;
    int currentConnector = -1;
    int currentPoint = 0;
    int currentPointReserved = 0;
    int ID = 0;
    engine::Ref<engine::TSMainManager> manager;

    int CurrentLane() const { return currentLane; }
    void OnPointChanged(int lane, int connector, int point);
    void ReservePoints();
    float GetMaxLockAheadDistance() const;
    /// The point of a lane (connector -1) or of one of its connectors, or nullptr.
    engine::TSPoints* GetPoint(int lane, int point, int connector) const;
    /// One release check (what the timed sequence runs).
    void ReleaseOne();

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;

private:
    bool MoveToNextPoint();
    void ReserveBehind();
    /// Whether the bus stands on its lane point's lane (see onLaneDistance).
    bool OnItsLane() const;
    /// Frees the points the walk holds (a bus that has left its lane holds only its body area).
    void FreeWalkedPoints();
    /// Holds the free points inside the body area and frees those the area has left.
    void HoldBodyArea();
    void ReserveAllConnectors(int lane);
    void ReserveConnectorsPoints(int lane, int connector);
    void FollowFinderManager();
    void UpdateTurnCurvature();
    /// Whether a world point lies under the body now or on its way along the arc ahead.
    bool InSweptBody(engine::Vector3 world) const;
    engine::Routine ReleaseRoutine();

    engine::Ref<engine::Rigidbody> carBody_;
    engine::Ref<engine::VehicleController> vehicle_;
    /// The rear axle's distance behind the body's middle and the wheel base (m), from the wheels.
    float rearAxle_ = 0.0f;
    float wheelBase_ = 0.0f;
    /// Per lane: the bounds of its own and its connectors' points, for skipping far lanes.
    struct Bounds {
        float minX, minZ, maxX, maxZ;
    };
    std::vector<Bounds> laneBounds_;
    const void* boundsOf_ = nullptr;
    engine::TSPointRef currentTSPoint_;
    std::vector<engine::TSPointRef> bodyHeld_;
};
