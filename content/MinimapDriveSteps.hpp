// The minimap part of the runner's status line: how far the guidance path still runs to the exit.
#pragma once

#include <optional>
#include <string>

class MinimapController;

/// Metres along the minimap's guidance path from the waypoint it tracks for the bus to the end of
/// the path (the waypoint at the gate the route guides to), following the route the display follows.
/// None before the minimap tracks the bus.
std::optional<float> MinimapDistanceToExit(const MinimapController& minimap);
/// The route's minimap controller, or null.
MinimapController* RouteMinimap();
/// " | minimap 123 m to exit", or empty without a tracked path.
std::string MinimapStatus();
