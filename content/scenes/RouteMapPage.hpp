// Builder of the route selection page's furniture: the city map, its markers, line and leg list, the tabs.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector.hpp"

class Database;
class RouteSelectionMenuV2;

namespace engine {
class GameObject;
}

/// The map content is 1600 x 1000 map units with its origin at the page's; the map points are
/// named after the catalogue's "mapPoint" names: each city at its place in `CityPoints`, each
/// track of a way between two cities evenly spaced on the straight line between them. Tabs
/// "1. Source", "2. Destination", "3. Ready"; "Previous", "Next", "Reset"; the Ready tab's panel
/// holds the income and the "Ready" button. The marker of the newest city, "Ngarasari", is
/// pointed at while it is off screen.
class RouteMapPage {
public:
    struct CityPoint {
        std::string mapPoint;
        engine::Vector2 at;
    };
    static constexpr const char* kNewCity = "Ngarasari";
    static constexpr const char* kMapTexture = "Textures/RouteMap";

    /// Map places of the sample cities.
    static const std::vector<CityPoint>& CityPoints();
    /// Builds the page's map (map points from `database`'s cities) and tabs under `root` for `page`.
    static void Build(engine::GameObject& root, RouteSelectionMenuV2& page, const Database& database);
};
