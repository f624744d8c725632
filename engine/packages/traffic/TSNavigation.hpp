// Per-car navigation: where a car is on the lane network, the points it holds ahead, lane changes.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/packages/traffic/TSLanes.hpp"
#include "engine/packages/traffic/TSReservation.hpp"

namespace engine {

class TSMainManager;
class TSTrafficAI;

/// One reserved point with the crossing points that were taken with it. `onPath` entries lie on the
/// way the car drives; the others are left over from the lane the car changed away from.
struct TSReservedPoint {
    TSPointRef ref;
    std::vector<TSPointRef> extras;
    bool onPath = true;
};

/// The car holds every point under its body and ahead of it up to its look-ahead distance, under its own
/// id (its instance id). It never drives past the last point it holds, so two cars never share road. A
/// point behind its rear is freed. Disabling the navigation (the car leaving the road) frees everything.
class TSNavigation : public Behaviour {
public:
    /// Why the road ahead ends: a point held by another car, by another holder (a light's lane point, the
    /// player), a connector held by a light, a forced stop, or the end of the network.
    enum class Block { None, HeldByCar, HeldByOther, TrafficLight, ForcedStop, DeadEnd };

    Ref<TSMainManager> manager;
    /// Vehicle kind (bit index of the lane masks).
    int vehicleType = static_cast<int>(TSVehicleType::Light);
    /// Length of the car body (m); the car's transform is its centre.
    float carDepth = 4.5f;
    float carWidth = 2.0f;
    /// Road held ahead of the front, at least (m).
    float lookAheadDistance = 18.0f;
    /// How far behind the rear a point must lie before it is freed (m).
    float releaseMargin = 1.0f;

    int currentLane = -1;
    int currentConnector = -1;
    /// Next point the car's centre is heading for, on the current lane or connector.
    int currentPoint = -1;
    std::deque<TSReservedPoint> reservedPoints;
    /// Points taken on the target lane while a lane change checks for room.
    std::deque<TSPointRef> laneChangePoints;
    /// Sideways displacement of the driven line (m, positive to the right).
    float offset = 0.0f;
    bool overtaking = false;
    bool overtakingLeft = false;
    /// Held road needed ahead of the front on the own lane before a lane change may start (m).
    float laneChangeRoom = 8.0f;
    /// An overtaking lane change counts as overtaking for this far (m), or until the next connector.
    float overtakeLength = 60.0f;
    bool changingLane = false;
    /// Speed wanted on the current lane (m/s); set from the lane when the car enters it.
    float currentMaxSpeed = 14.0f;
    float laneChangeTime = -1000.0f;
    Block block = Block::None;
    /// The id holding the point where the held road ends (0 when the road is not held up by a holder, or
    /// the holder is not known): who the car is waiting for.
    int blockedBy = 0;
    /// Raised with the direction of the connector the car has decided to take (Straight when it leaves one).
    std::function<void(TSConnectorDirection)> onTurnAnnounced;

    int ID() const { return GetInstanceID(); }
    bool placed() const;
    bool onConnector() const { return currentConnector >= 0; }

    /// Puts the car at a lane point, facing along the lane, holding the points under it. False (and nothing
    /// changed) when one of them is held by someone else.
    bool Place(TSMainManager& network, int lane, int point);
    /// One step: passes points, takes points ahead, frees points behind. `speed` in m/s.
    void Step(Vector3 centre, Vector3 forward, float speed);
    /// Distance from the car's front to the end of the road it holds ahead (m).
    float StopDistance(Vector3 centre) const;
    /// The highest speed from which the car can still slow to every point limit on the held road ahead,
    /// braking at `deceleration` (m/s); without `withLaneSpeed` only the points' own limits count.
    float SpeedLimitAhead(Vector3 centre, float deceleration, bool withLaneSpeed = true) const;
    /// The point to steer at, `lead` metres ahead of the centre along the held road, with the offset.
    Vector3 SteerTarget(Vector3 centre, float lead) const;
    /// The road the car holds ahead as a line its centre will follow: the centre, then the held points in
    /// driving order (shifted by the offset), up to the first point it no longer holds or `metres` on.
    std::vector<Vector3> HeldRoad(Vector3 centre, float metres) const;
    /// The position of the current point, or the centre when there is none.
    std::optional<Vector3> CurrentPointPosition() const;
    /// Moves to the parallel lane on one side when there is room there; `overtake` marks it as overtaking.
    bool ChangeLane(bool left, bool overtake);
    /// Frees the points a lane change was checking and empties that queue.
    void ReleaseLaneChangePoints();
    /// Finishes a lane change onto `lane`: `taken` (points of that lane the car already holds, in driving
    /// order) becomes the road ahead, the points held so far are left to be freed as the car leaves them,
    /// the car steers first at point `steerPoint` and is marked as changing lane (and overtaking on `left`
    /// when `overtake`). Nothing happens without points.
    void AdoptLane(int lane, std::vector<TSReservedPoint> taken, int steerPoint, bool overtake, bool left);
    /// Frees every point the car holds or was checking, and forgets its place.
    void Release();
    int GetLeftLane() const;
    int GetRightLane() const;

    void OnDisable() override;

private:
    struct Exit {
        int lane;
        int connector;
    };
    std::optional<TSPointRef> Next(const TSPointRef& from, std::size_t& exitIndex);
    int ChooseExit(int lane);
    void Advance(Vector3 centre, Vector3 forward);
    void TakeAhead(Vector3 centre, float speed);
    void FreeBehind(Vector3 centre, Vector3 forward);
    /// Holds the points of the lanes beside that the body juts over (a car moved aside or half way through
    /// a lane change), so that a car on them stops short of it; frees them once the body is clear.
    void HoldBeside(Vector3 centre, Vector3 forward);
    /// How far a point (`offset` from the centre) lies outside the body (m).
    float BodyGap(Vector3 offset, Vector3 forward, Vector3 right) const;
    /// Room kept between the body and a point of a lane beside it: less, and a car there would touch it (m).
    static constexpr float kSideRoom = 1.6f;
    /// Points looked at on each lane beside, either way from the one level with the car.
    static constexpr int kBesideReach = 3;
    void EnterPoint(const TSPointRef& ref);
    int IndexOf(const TSPointRef& ref) const;
    bool Holds(const TSPointRef& ref) const;
    Vector3 PositionOf(const TSPointRef& ref) const;
    void ReleaseEntry(const TSReservedPoint& entry);
    Block BlockOf(TSMainManager& m, const TSPointRef& ref, TSReservation::Result r) const;
    /// The first other holder of `ref`, or of the connector that starts at it; 0 when there is none.
    int HolderOf(TSMainManager& m, const TSPointRef& ref) const;
    /// Takes every point of the connector that starts at `first`, or none; extends the held road.
    TSReservation::Result TakeConnector(TSMainManager& m, const TSPointRef& first, TSTrafficAI* ai, float& ahead);

    /// Exits chosen for the lane ends ahead, the first one for the current lane (or the next lane while on
    /// a connector).
    std::deque<Exit> exits_;
    /// Points of the lanes beside held for the body.
    std::vector<TSPointRef> besideHeld_;
    std::optional<TSPointRef> frontier_;
    std::size_t frontierExit_ = 0;
    int changeTargetPoint_ = -1;
    Vector3 overtakeStart_ = Vector3::zero();
};

}  // namespace engine
