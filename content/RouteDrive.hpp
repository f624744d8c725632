// The runner's way through a career route: the road through each track scene to its exit gate.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/math/Vector.hpp"

class BusDriver;
class RouteSceneController;

/// Watches the route scene controller: each time a track has been set up and its arrival fade is
/// over, it prints the track and hands the driver the road through it: a little ahead of the
/// bus, the track's middle, the portal of the gate it leaves by and on beyond it, so that the bus
/// drives through the portal into the next track. On the last track the road ends at the middle,
/// where the driver stops. Call Step once after every engine frame, before the driver's.
class RouteDrive {
public:
    RouteDrive(BusDriver& driver, std::ostream& out);

    void Step();
    /// The bus stands on the route's last track, the driver done.
    bool Arrived() const;
    /// Tracks driven onto so far.
    int TracksVisited() const { return visited_; }

    /// The gate by which the bus leaves the active track towards the next one: for a city the
    /// gate facing the next city (the one that city's way enters it by), for a road the gate it
    /// did not enter by; empty on the last track or when there is none.
    static std::string ExitGate(const RouteSceneController& route);
    /// The road through the active track from `busPosition` facing `busForward`.
    static std::vector<engine::Vector3> RoadThrough(const RouteSceneController& route, engine::Vector3 busPosition,
                                                    engine::Vector3 busForward);

private:
    BusDriver& driver_;
    std::ostream& out_;
    int lastIndex_ = -1;
    int visited_ = 0;
    bool onLastTrack_ = false;
};
