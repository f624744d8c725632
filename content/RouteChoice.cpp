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
}  // namespace

RouteChoice RouteChoice::FirstNeighbours(const Database& database) {
    RouteChoice route;
    for (const auto& origin : database.cities) {
        if (!origin || origin->neighbors.empty()) {
            continue;
        }
        const City::Neighbor& way = origin->neighbors.front();
        const auto next = Database::GetCity(way.id);
        if (!next) {
            continue;
        }
        route.shortestPath = {origin->id, next->id};
        route.minimapIDs.push_back(origin->mapId);
        route.playerTracks.push_back(CityEntry(*origin, "S-01", way.distance));
        for (const City::Track& track : way.tracks.value_or(std::vector<City::Track>{})) {
            route.minimapIDs.push_back(track.mapId);
            auto entry = std::make_shared<MapMenu::MapTrack>(track.name, track.label, track.areaType, true,
                                                             track.enterFrom, "", 0.0f, 0.0f, track.vehicleGroupId);
            entry->SetHasGate(track.hasGate);
            route.playerTracks.push_back(std::move(entry));
        }
        route.minimapIDs.push_back(way.mapId);
        route.playerTracks.push_back(CityEntry(*next, way.enterFrom, 0));
        return route;
    }
    return route;
}
