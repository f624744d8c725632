// Nodes of the minimap road graph: waypoints, their links, where they come from, and the ground chunks.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/math/Vector.hpp"

/// Where a waypoint comes from in the lane network: lane index, connector index within that lane (-1
/// for a point of the lane itself) and the point's index. A connector's points name the lane it leaves.
struct UserData {
    std::int32_t laneIndex = -1;
    std::int32_t connectorIndex = -1;
    std::int32_t pointIndex = -1;
    bool operator==(const UserData&) const = default;
};

class Waypoint;

/// A driving step into the waypoint that stores it: `target` is the waypoint the bus comes from. The
/// pointer is valid as long as the graph that holds both waypoints.
struct Link {
    Link(Waypoint* target, float distance) : target(target), length(distance) {}
    Waypoint* target = nullptr;
    float length = 0.0f;
};

/// One waypoint of the road graph. The search results name the next waypoint towards the destination
/// weakly: a waypoint kept beyond its graph (the tracker's previous one) leads nowhere once the graph goes.
class Waypoint {
public:
    Waypoint(engine::Vector3 pos, UserData data) : userData(data), pos(pos) {}

    /// Records the driving step from this waypoint to `target` in `target.connectedTo`.
    void AddLink(Waypoint& target, float distance) { target.connectedTo.emplace_back(this, distance); }

    UserData userData;
    engine::Vector3 pos;
    /// The links into this waypoint.
    std::vector<Link> connectedTo;
    float len = std::numeric_limits<float>::infinity();
    bool ready = false;
    std::weak_ptr<Waypoint> prev;
    std::weak_ptr<Waypoint> prevManipulated;
};

using WaypointPtr = std::shared_ptr<Waypoint>;

/// A square cell of the ground plane and the waypoints in it, in insertion order.
struct Chunk {
    engine::Vector3 pos;
    std::int32_t i = 0;
    std::int32_t j = 0;
    std::vector<WaypointPtr> waypoints;
};
