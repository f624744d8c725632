// The lane network and traffic lights of a track scene: a two-way road with a light-held junction.
#pragma once

namespace engine {
class Transform;
}

/// Every track has the same road (see TrackScenes): northbound on the left of the centre line, an inner
/// lane (split by a junction with lights) and a kerb lane beside it; one southbound lane, also split by the
/// junction; turning loops well beyond both ends of the road so that traffic circulates. The bus drives
/// near the centre line, clear of every lane.
class TrackLanes {
public:
    /// Lane indices, in the order they are built.
    enum Lane { NorthInnerSouth = 0, NorthInnerNorth = 1, NorthKerb = 2, SouthNorth = 3, SouthSouth = 4, TopLoop = 5, BottomLoop = 6 };
    static constexpr float kInnerOffset = 6.6f;
    static constexpr float kKerbOffset = 9.8f;
    /// Where the junction lies along the road, and its half length.
    static constexpr float kJunctionZ = 56.0f;
    static constexpr float kJunctionHalf = 5.0f;

    /// Adds "TrafficLanes" (the lane-graph manager, tagged for it), "TrafficLights" and the murmur of
    /// people by the junction ("RoadsideSound", silent for a while at the horn) under `parent`.
    static void Build(engine::Transform& parent);
};
