// Builds lane networks as data: lanes from polylines, connectors between lane ends, parallel links.
#pragma once

#include <vector>

#include "engine/packages/traffic/TSLanes.hpp"

namespace engine {

/// Track builders describe their roads with this and hand the result to a TSMainManager (or register it
/// with TSMainManager::RegisterTemplate). Build() derives every computed field: distances to the next
/// point, neighbour lists, parallel point indices, crossing points and end points.
class TSLaneBuilder {
public:
    /// `resolution` is the spacing of lane points, `connectorResolution` that of connector points (m).
    explicit TSLaneBuilder(float resolution = 4.0f, float connectorResolution = 2.3f);

    /// A lane along the polyline (driving order), resampled at the lane spacing; returns its index.
    /// `maxSpeed` is in m/s; `vehicleMask` admits vehicle kinds by bit (-1: all).
    int AddLane(const std::vector<Vector3>& polyline, float maxSpeed = 14.0f, int vehicleMask = -1);
    /// A connector from the end of `from` to the start of `to`, curved along both lanes' directions; returns
    /// its index among the connectors of `from`, or -1 when either lane has no points.
    int Connect(int from, int to, TSConnectorDirection direction = TSConnectorDirection::Straight);
    /// Makes `other` the parallel lane on the given side of `lane` (one way; call again for the reverse).
    void Link(int lane, bool left, int other);
    void SetForcedStop(int lane, int connector, bool forcedStop);
    void SetRoadBlock(int lane, int point, bool blocked);
    /// Points of different connectors (or of a crossing lane) nearer than this are taken together.
    void SetConflictDistance(float metres) { conflictDistance_ = metres; }
    /// Bends get point speed limits that keep the sideways acceleration below this (m/s²).
    void SetCurveAcceleration(float metresPerSecond2) { curveAcceleration_ = metresPerSecond2; }

    TSLaneData Build() const;

private:
    /// Distances to the next point, neighbour lists and end points.
    static void LinkNeighbours(std::vector<TSLane>& lanes);
    void LimitBends(std::vector<TSLane>& lanes) const;
    void LinkParallels(std::vector<TSLane>& lanes) const;
    void FindCrossings(std::vector<TSLane>& lanes) const;

    float resolution_;
    float connectorResolution_;
    float conflictDistance_ = 2.5f;
    float curveAcceleration_ = 3.0f;
    std::vector<TSLane> lanes_;
};

}  // namespace engine
