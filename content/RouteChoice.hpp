// The runner's choice of a career route: the two cities it taps on the route map and what it prints of the route.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class City;
class MapMenu;

/// The source and destination city ids of the route the runner picks on the route map.
struct RouteChoice {
    std::string from;
    std::string to;

    /// The pick for the runner's --from and --to against the catalogue's cities: given names must
    /// be city ids of the catalogue; a missing end takes the default (with only a destination,
    /// the source is the city the default would pick from that destination). Without a default (fewer
    /// than two joined cities), with an unknown name, the same city twice or two cities that no
    /// route joins, `error` says why.
    struct Result {
        /// The pick; none with an error.
        std::shared_ptr<RouteChoice> choice;
        std::string error;
    };
    static Result Resolve(const std::vector<std::shared_ptr<City>>& cities, const std::optional<std::string>& from,
                          const std::optional<std::string>& to);
    /// As Resolve, over the cities of the content folder's catalogue "data/catalogue.json".
    static Result ResolveFromCatalogue(const std::optional<std::string>& from, const std::optional<std::string>& to);

    /// The default: `from` (the first catalogue city when none) and the first city in catalogue
    /// order whose shortest route from it crosses a toll track and a ferry-port track; else the
    /// first whose shortest route runs through exactly one city between; else the first city
    /// joined to it at all. None when no other city can be reached.
    static std::optional<RouteChoice> Default(const std::vector<std::shared_ptr<City>>& cities,
                                              const std::optional<std::string>& from);

    /// The route map of the open route selection page, or none.
    static MapMenu* OpenMap();
    /// Prints the laid-out route of the map: its chain of cities, its legs with their distances and
    /// the Ready tab's income text.
    static void Print(const MapMenu& map, std::ostream& out);
};
