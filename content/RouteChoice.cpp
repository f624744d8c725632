#include "content/RouteChoice.hpp"

#include "game/core/Database.hpp"

namespace {
std::shared_ptr<MapMenu::MapTrack> CityEntry(const City& city, const std::string& gate, int distance) {
    auto entry = std::make_shared<MapMenu::MapTrack>(city.id, city.name, city.areaType, false, gate, city.station,
                                                     0.0f, 0.0f, city.vehicleGroupId);
    entry->SetHasGate(city.hasGate);
    entry->SetDistance(distance);
    return entry;
}

const City::Neighbor* WayTo(const City& from, const std::string& to) {
    for (const City::Neighbor& way : from.neighbors) {
        if (way.id == to) {
            return &way;
        }
    }
    return nullptr;
}
}  // namespace

RouteChoice RouteChoice::FirstNeighbours(const Database& database) {
    for (const auto& origin : database.cities) {
        if (!origin || origin->neighbors.empty()) {
            continue;
        }
        RouteChoice route = Through({origin->id, origin->neighbors.front().id});
        if (!route.shortestPath.empty()) {
            return route;
        }
    }
    return {};
}

RouteChoice RouteChoice::Through(const std::vector<std::string>& cities) {
    if (cities.size() < 2) {
        return {};
    }
    RouteChoice route;
    std::string enterGate = "S-01";
    for (std::size_t i = 0; i < cities.size(); ++i) {
        const auto city = Database::GetCity(cities[i]);
        if (!city) {
            return {};
        }
        route.shortestPath.push_back(city->id);
        if (i + 1 == cities.size()) {
            route.playerTracks.push_back(CityEntry(*city, enterGate, 0));
            break;
        }
        const City::Neighbor* way = WayTo(*city, cities[i + 1]);
        if (way == nullptr) {
            return {};
        }
        if (i == 0) {
            route.minimapIDs.push_back(city->mapId);
        }
        route.playerTracks.push_back(CityEntry(*city, enterGate, way->distance));
        for (const City::Track& track : way->tracks.value_or(std::vector<City::Track>{})) {
            route.minimapIDs.push_back(track.mapId);
            auto entry = std::make_shared<MapMenu::MapTrack>(track.name, track.label, track.areaType, true,
                                                             track.enterFrom, "", 0.0f, 0.0f, track.vehicleGroupId);
            entry->SetHasGate(track.hasGate);
            route.playerTracks.push_back(std::move(entry));
        }
        route.minimapIDs.push_back(way->mapId);
        enterGate = way->enterFrom;
    }
    return route;
}
