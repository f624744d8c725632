// The route the runner drives: catalogue cities laid out as the route map lays out a route.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/world/MapMenu.hpp"

class Database;

/// A route through neighbouring cities: the city ids in driving order, the tracks (each city,
/// with the track scenes of the neighbour record between two cities in catalogue order) and one
/// minimap id per track.
struct RouteChoice {
    std::vector<std::string> shortestPath;
    std::vector<std::shared_ptr<MapMenu::MapTrack>> playerTracks;
    std::vector<std::string> minimapIDs;

    /// The route from the first catalogue city that has a neighbour to its first neighbour; none
    /// (empty lists) when no city has a neighbour in the catalogue.
    static RouteChoice FirstNeighbours(const Database& database);

    /// The route through `cities` in driving order; none (empty lists) when a city is not in the
    /// catalogue, two following cities are no neighbours, or fewer than two cities are given.
    static RouteChoice Through(const std::vector<std::string>& cities);
};
