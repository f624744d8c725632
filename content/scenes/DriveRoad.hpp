// Builder of the sample driving road: a flat road with a few bends, and the way points along it.
#pragma once

#include <vector>

#include "engine/math/Vector.hpp"

/// A flat road at height 0, starting at the origin and heading along +z (where the bus spawns),
/// with bends to the right and to the left, on a wide ground slab so nothing drops off the edge.
/// The road's centre line is kept as the ordered children "RoadPoint NN" of the object "DriveRoad",
/// which the runner's driver steers along.
class DriveRoad {
public:
    /// Name of the object that holds the road and its way points.
    static constexpr const char* kRootName = "DriveRoad";
    static constexpr float kRoadWidth = 12.0f;

    /// Adds the ground, the road segments and the way points to the scene being built.
    static void Build();
    /// The centre line of the road in the loaded scenes, in driving order; empty without one.
    static std::vector<engine::Vector3> Points();
    /// The centre line the builder lays out, in driving order.
    static const std::vector<engine::Vector3>& Layout();
};
