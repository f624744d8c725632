// Records of the lane network: points with their reservation fields, connectors between lanes, lanes.
#pragma once

#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

class Behaviour;
class TSTrafficAI;

/// Kinds of vehicle; bit n of a lane's vehicle-type mask admits kind n.
enum class TSVehicleType { Taxi = 0, Bus = 1, Light = 2, Medium = 3, Heavy = 4, Train = 5, Heavy_Machinery = 6, Pedestrians = 7 };

constexpr int VehicleTypeBit(TSVehicleType type) { return 1 << static_cast<int>(type); }

/// A position in the network: a lane point (connector -1) or a point of one of the lane's connectors.
/// Positions are indices, so nothing dangles when the network goes with its track.
struct TSConnectorOtherPoints {
    int lane = -1;
    int connector = -1;
    int pointIndex = -1;
    bool operator==(const TSConnectorOtherPoints&) const = default;
};
using TSPointRef = TSConnectorOtherPoints;

/// One point. `reservationID` 0 means free; any other value is the id of its holder (a car's navigation,
/// the player's reserver or a light; one id space for all of them).
struct TSPoints {
    Vector3 point = Vector3::zero();
    int reservationID = 0;
    Ref<TSTrafficAI> carwhoReserved;
    int laneReservationID = -1;
    int connectorReservationCount = 0;
    float distanceToNextPoint = 0.0f;
    int rightParalelLaneIndex = -1;
    int leftParalelLaneIndex = -1;
    float maxSpeedLimit = 1000.0f;
    /// Points of other connectors so close to this one that two cars cannot stand on both: taken with it.
    std::vector<TSConnectorOtherPoints> otherConnectorsPoints;
    /// The points a walker may step to from here (previous, next, connector ends, parallel neighbours).
    std::vector<TSConnectorOtherPoints> nearbyPoints;
    bool roadBlockAhead = false;
};

enum class TSConnectorDirection { Left = 0, Right = 1, Straight = 2 };

/// A connector joins the end of `previousLane` to the start of `nextLane`. Its points lie strictly between
/// the two lane ends, so no place on the road is covered by two points.
struct TSLaneConnector {
    std::vector<TSPoints> points;
    int previousLane = -1;
    int nextLane = -1;
    TSConnectorDirection direction = TSConnectorDirection::Straight;
    /// Cars come to a stop before entering, then go on when the connector is free.
    bool forcedStop = false;
    bool connectorReservedByTrafficLight = false;
    float remainingGreenLightTime = -1.0f;
    Vector3 endPointB = Vector3::zero();
};

/// A lane: points in driving order, its connectors to following lanes, links to parallel lanes.
struct TSLane {
    std::vector<TSPoints> points;
    std::vector<TSLaneConnector> connectors;
    int laneLinkLeft = -1;
    int laneLinkRight = -1;
    /// Bit n set: vehicles of kind n may use the lane (all bits by default).
    int vehicleType = -1;
    /// Metres per second.
    float maxSpeed = 14.0f;
    Ref<Behaviour> trafficLight;
    Vector3 endPointB = Vector3::zero();

    bool Admits(int kind) const { return kind < 0 || kind >= 32 || (static_cast<unsigned>(vehicleType) >> kind & 1u) != 0; }
};

/// The lane array as a data asset of its own.
struct TSLaneData {
    std::vector<TSLane> lanes;
};

}  // namespace engine
