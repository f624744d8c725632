// The route the runner drives: two neighbouring catalogue cities laid out as the route map lays out a route.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/world/MapMenu.hpp"

class Database;

/// A route of two neighbouring cities: the city ids in driving order, the tracks (the source city,
/// the track scenes of the neighbour record in catalogue order, the destination city) and one
/// minimap id per track.
struct RouteChoice {
    std::vector<std::string> shortestPath;
    std::vector<std::shared_ptr<MapMenu::MapTrack>> playerTracks;
    std::vector<std::string> minimapIDs;

    /// The route from the first catalogue city that has a neighbour to its first neighbour; none
    /// (empty lists) when no city has a neighbour in the catalogue.
    static RouteChoice FirstNeighbours(const Database& database);
};
