/*
 * Settles which two cities the runner drives between and reports the route the map then lays out.
 * Resolve checks the names given and fills a missing end through Default, which searches a graph
 * built from the catalogue's cities and their neighbours. ResolveFromCatalogue feeds it from the
 * JSON file, so a bad choice is reported before the engine runs. OpenMap and Print work later, on
 * the live route map.
 */
#include "content/RouteChoice.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "content/Content.hpp"
#include "engine/serialization/Json.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Database.hpp"
#include "game/world/Graph.hpp"
#include "game/world/MapMenu.hpp"
#include "game/world/RouteDetailMenu.hpp"
#include "game/world/RouteSelectionMenuV2.hpp"

namespace {
// Each city contributes the ways in its own neighbour list, weighted by distance, so "shortest"
// means distance and not the number of cities. Empty entries are skipped.
Graph WorldMapOf(const std::vector<std::shared_ptr<City>>& cities) {
    Graph graph;
    for (const auto& city : cities) {
        if (!city) continue;
        Graph::EdgeMap edges;
        for (const City::Neighbor& way : city->neighbors) {
            edges.emplace(way.id, way.distance);
        }
        graph.add_vertex(city->id, std::move(edges));
    }
    return graph;
}

bool IsCity(const std::vector<std::shared_ptr<City>>& cities, const std::string& id) {
    return std::any_of(cities.begin(), cities.end(), [&](const auto& city) { return city && city->id == id; });
}

/// True when the ways between the consecutive cities of `path` hold a toll track and a ferry-port track.
bool CrossesTollAndPort(const std::vector<std::shared_ptr<City>>& cities, const std::vector<std::string>& path) {
    // The two kinds may lie on different legs: a toll track between the first two cities and a
    // port track between the next two satisfy the test.
    bool toll = false;
    bool port = false;
    // Written as i + 1 < size because size - 1 would wrap round for an empty path; paths of no or
    // one city give false.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const auto city = std::find_if(cities.begin(), cities.end(), [&](const auto& c) { return c && c->id == path[i]; });
        if (city == cities.end()) continue;
        for (const City::Neighbor& way : (*city)->neighbors) {
            if (way.id != path[i + 1] || !way.tracks) continue;
            for (const City::Track& track : *way.tracks) {
                toll = toll || track.areaType == AreaType::TOLL;
                port = port || track.areaType == AreaType::PORT;
            }
        }
    }
    return toll && port;
}

std::string Known(const std::vector<std::shared_ptr<City>>& cities) {
    std::string names;
    for (const auto& city : cities) {
        if (city) names += (names.empty() ? "" : ", ") + city->id;
    }
    return names;
}
}  // namespace

std::optional<RouteChoice> RouteChoice::Default(const std::vector<std::shared_ptr<City>>& cities,
                                                const std::optional<std::string>& from) {
    std::string source = from.value_or("");
    if (source.empty()) {
        const auto first = std::find_if(cities.begin(), cities.end(), [](const auto& city) { return city != nullptr; });
        if (first == cities.end()) return std::nullopt;
        source = (*first)->id;
    }
    // Built once and used for every candidate below.
    Graph graph = WorldMapOf(cities);
    std::optional<RouteChoice> twoLegs;
    std::optional<RouteChoice> joined;
    for (const auto& city : cities) {
        if (!city || city->id == source) continue;
        const std::vector<std::string> path = graph.shortest_path(city->id, source);
        // Returns at once, while the weaker matches are only remembered. If B is a direct
        // neighbour, C has one city between and D crosses both kinds of track, D wins even when it
        // comes last; without D it is C, and B only without both.
        if (CrossesTollAndPort(cities, path)) return RouteChoice{source, city->id};
        // The path includes both ends, so three entries mean one city between. Only the first
        // match is kept, which makes catalogue order decide.
        if (path.size() == 3 && !twoLegs) twoLegs = RouteChoice{source, city->id};
        if (path.size() > 1 && !joined) joined = RouteChoice{source, city->id};
    }
    return twoLegs ? twoLegs : joined;
}

RouteChoice::Result RouteChoice::Resolve(const std::vector<std::shared_ptr<City>>& cities,
                                         const std::optional<std::string>& from, const std::optional<std::string>& to) {
    // Both names are checked before anything else, so the steps below can rely on every given name
    // being in the catalogue.
    for (const auto* name : {&from, &to}) {
        if (*name && !IsCity(cities, **name)) {
            return {nullptr, fmt::format("unknown city \"{}\"; the cities are {}", **name, Known(cities))};
        }
    }
    if (from && to) {
        if (*from == *to) {
            return {nullptr, fmt::format("the source and the destination are both \"{}\"", *from)};
        }
        // Without a route between them the Ready button cannot be tapped.
        Graph graph = WorldMapOf(cities);
        if (graph.shortest_path(*to, *from).size() < 2) {
            return {nullptr, fmt::format("no route from \"{}\" to \"{}\" on the map", *from, *to)};
        }
        return {std::make_shared<RouteChoice>(RouteChoice{*from, *to}), {}};
    }
    if (to) {
        // Only the destination given: the source is a city the default would pick from it.
        const std::optional<RouteChoice> around = Default(cities, to);
        if (!around) {
            return {nullptr, fmt::format("no route to \"{}\" on the map", *to)};
        }
        // Default searched outwards from the destination, so its pick becomes the source: given D
        // and a pick of A, the result is A to D. Resolving again checks the route in the driving
        // direction, and with both ends now set it goes no deeper than this.
        return Resolve(cities, around->to, to);
    }
    std::optional<RouteChoice> pick = Default(cities, from);
    if (!pick) {
        return {nullptr, "no two joined cities in the catalogue to make a route of"};
    }
    return {std::make_shared<RouteChoice>(*pick), {}};
}

RouteChoice::Result RouteChoice::ResolveFromCatalogue(const std::optional<std::string>& from,
                                                      const std::optional<std::string>& to) {
    // Read from the content folder itself: the check runs before the engine (and its storage) starts.
    std::ifstream file(content::ResourceRoot() / "data" / "catalogue.json", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    CatalogueData data;
    // The stream test catches a file that could not be opened; reading through rdbuf does not set
    // the file stream's own failure flag, so broken content is left to the parser.
    if (!file || !engine::JsonUtility::FromJsonOverwrite(text.str(), data)) {
        return {nullptr, "the catalogue data/catalogue is missing or malformed"};
    }
    return Resolve(data.cities, from, to);
}

// Gives null as soon as the page, its menu component or the map is not there, so callers must
// check the result.
MapMenu* RouteChoice::OpenMap() {
    engine::GameObject* page = engine::GameObject::Find("RouteSelection");
    auto* selection = page != nullptr ? page->GetComponent<RouteSelectionMenuV2>() : nullptr;
    return selection != nullptr ? selection->mapMenu.get() : nullptr;
}

// Call it only once a route is laid out: the path and the track list are dereferenced unchecked.
// The income line is left out when the detail panel or its text is absent.
void RouteChoice::Print(const MapMenu& map, std::ostream& out) {
    std::string chain;
    for (const std::string& city : *map.ShortestPath()) {
        chain += (chain.empty() ? "" : " -> ") + city;
    }
    out << "route: cities " << chain << '\n';
    for (const MapMenu::StopStation& leg : map.StopStations()) {
        out << fmt::format("route: leg {} -> {}, {} km\n", leg.OriginCityName, leg.DestinationCityName,
                           leg.DistanceFromOrigin);
    }
    std::string tracks;
    for (const auto& track : *map.SelectedTrack()) {
        tracks += (tracks.empty() ? "" : ", ") + track->Name() + " (gate " + track->GateId() + ")";
    }
    out << fmt::format("route: {} tracks: {}\n", map.SelectedTrack()->size(), tracks);
    const RouteDetailMenu* panel = map.routeMenu ? map.routeMenu->detailPanel.get() : nullptr;
    if (panel != nullptr && panel->incomeText) {
        out << "route: expected income " << panel->incomeText->text() << '\n';
    }
}
