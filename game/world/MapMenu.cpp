/*
 * Builds the map's markers and turns a pair of chosen cities into a laid-out route. Start resolves
 * the catalogue, indexes the map points and then creates the markers, in that order, because
 * marker placement looks its points up in the index. The selection setters only change the choice
 * and raise events; DrawRoute does the search, passes the city ids to GetDetailTrack and hands the
 * results to the line renderer and the scroll view. GetDetailTrack owns the refill of the track,
 * position, leg and minimap lists, which the small helpers below it append to.
 */
#include "game/world/MapMenu.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"
#include "game/world/CityOnMap.hpp"
#include "game/world/RouteScrollView.hpp"
#include "game/world/UILineRenderer.hpp"

namespace {
// Gate given to the first city of a route, which has no preceding way to take a gate from.
constexpr const char* kFirstGate = "S-01";

/// Activates an inactive object for the duration of a scope and deactivates it again after.
class ActiveForScope {
public:
    // A null object is accepted and makes the guard do nothing, so callers can pass an unset
    // reference.
    explicit ActiveForScope(engine::GameObject* object)
        : object_(object), activated_(object != nullptr && !object->activeInHierarchy()) {
        if (activated_) {
            object_->SetActive(true);
        }
    }
    ~ActiveForScope() {
        if (activated_) {
            object_->SetActive(false);
        }
    }
    // Not copyable: a copy would deactivate the object when it died, while the first guard's scope
    // was still running.
    ActiveForScope(const ActiveForScope&) = delete;
    ActiveForScope& operator=(const ActiveForScope&) = delete;
    bool Activated() const { return activated_; }

private:
    engine::GameObject* object_;
    bool activated_;
};

// Walks the tree depth first. An inactive object hides its whole subtree from the index, while an
// active one without a RectTransform is left out itself but still has its children visited.
void CollectPoints(engine::GameObject& object, std::map<std::string, engine::Ref<engine::RectTransform>>& into) {
    if (!object.activeSelf()) {
        return;
    }
    if (auto* rect = object.GetComponent<engine::RectTransform>()) {
        // Names must be unique across the tree: the first object found keeps the name and later
        // ones are only logged.
        if (into.count(object.name()) != 0) {
            engine::Log::Error("Position dictionary already contain " + object.name());
        } else {
            into[object.name()] = engine::Ref<engine::RectTransform>(rect);
        }
    }
    for (const auto& child : object.children()) {
        CollectPoints(*child, into);
    }
}
}  // namespace

// Falls back to the controller while nothing is cached, so methods that need the catalogue also
// work before Start has run. The result can be null, and callers check for it.
Database* MapMenu::Catalogue() const {
    if (_dbase != nullptr) {
        return _dbase;
    }
    GameController* controller = GameController::Instance();
    return controller != nullptr ? controller->database : nullptr;
}

void MapMenu::Start() {
    _dbase = Catalogue();
    PopulatePositions();
    GenerateCityOnMap();
}

void MapMenu::PopulatePositions() {
    // Clearing first lets the index be rebuilt without the old entries being reported as
    // duplicates.
    positionsDictionary.clear();
    if (PositionHolder) {
        CollectPoints(PositionHolder->gameObject(), positionsDictionary);
    }
}

engine::RectTransform* MapMenu::GetPos(const std::string& id) const {
    const auto found = positionsDictionary.find(id);
    return found == positionsDictionary.end() ? nullptr : found->second.get();
}

void MapMenu::GenerateCityOnMap() {
    // Keeps the content active while markers are created under it; the destructor restores the
    // inactive state on leaving the function.
    ActiveForScope active(mapContent.get());
    citiesLookup.clear();
    Database* database = Catalogue();
    if (database != nullptr && cityMarkerTemplate && mapContent) {
        for (const auto& city : database->cities) {
            if (!city) {
                continue;
            }
            engine::GameObject* marker = engine::Instantiate(*cityMarkerTemplate, &mapContent->transform());
            auto* onMap = marker->GetComponent<CityOnMap>();
            if (onMap == nullptr) {
                continue;
            }
            engine::RectTransform* point = GetPos(city->mapPoint);
            // A city without a map point still gets its marker and its lookup entry, so it can be
            // selected by id; only the placement is skipped.
            if (point == nullptr) {
                engine::Log::Error("No map point named " + city->mapPoint);
            } else {
                const engine::Vector3 at = point->position();
                onMap->SetLocation({at.x, at.y});
            }
            onMap->SetID(city->id);
            onMap->SetCityName(city->name);
            onMap->station = city->station;
            onMap->mapMenu = engine::Ref<MapMenu>(this);
            cities.emplace_back(onMap);
            citiesLookup[city->id] = engine::Ref<CityOnMap>(onMap);
        }
    }
    // Activated() is also false when there is no map content, so the event can fire with no
    // markers made. Listeners have to look their city up and cope with its absence.
    if (!active.Activated()) {
        CityMapGenerated();
    }
}

void MapMenu::SetSourceCity(CityOnMap* city) {
    // Choosing the current city again ends here, so its state is not switched and no event is
    // raised.
    if (city == _sourceCity.get()) {
        return;
    }
    if (_sourceCity) {
        _sourceCity->SwitchState(false);
    }
    _sourceCity = engine::Ref<CityOnMap>(city);
    if (city != nullptr) {
        city->SwitchState(true);
    }
    // Raised last, so a listener that reads SourceCity() already sees the new choice, with both
    // markers switched.
    OnSourceCityChanged(city);
}

void MapMenu::SetDestinationCity(CityOnMap* city) {
    if (city == _destinationCity.get()) {
        return;
    }
    if (_destinationCity) {
        _destinationCity->SwitchState(false);
    }
    _destinationCity = engine::Ref<CityOnMap>(city);
    if (city != nullptr) {
        city->SwitchState(true);
    }
    OnDestinationCityChanged(city);
}

void MapMenu::SetSourceCity(const std::string& cityId) {
    const auto found = citiesLookup.find(cityId);
    // An unknown id becomes null, which clears the current choice and tells the listeners so.
    SetSourceCity(found == citiesLookup.end() ? nullptr : found->second.get());
}

void MapMenu::SetDestinationCity(const std::string& cityId) {
    const auto found = citiesLookup.find(cityId);
    SetDestinationCity(found == citiesLookup.end() ? nullptr : found->second.get());
}

void MapMenu::DrawRoute() {
    ActiveForScope active(mapContent.get());
    Database* database = Catalogue();
    // Leaving before anything is laid out keeps the previous route's lists intact when one end is
    // not chosen.
    if (!_sourceCity || !_destinationCity || database == nullptr) {
        return;
    }
    _routeList.clear();
    // Searching from the destination back gives the list from the source on.
    _shortestPath =
        std::make_shared<CityIdList>(database->worldMap.shortest_path(_destinationCity->ID(), _sourceCity->ID()));
    // The search result is a new list object each time, so a holder of an earlier ShortestPath()
    // keeps the old route, unlike the lists refilled here. This call must come before drawing and
    // listing, which read what it fills.
    GetDetailTrack(*_shortestPath);
    if (UILineRenderer && UILineRenderer->gameObject().activeInHierarchy()) {
        UILineRenderer->Draw(_currentTrackPos);
    }
    if (routeScrollView) {
        routeScrollView->SetData(_stopStations);
    }
}

// The gate is a parameter because it depends on the way by which the city is reached, not on the
// city. A city without a marker is placed at the zero vector.
std::shared_ptr<MapMenu::MapTrack> MapMenu::CityEntry(const City& city, const std::string& gate, int distance) const {
    engine::Vector3 location = engine::Vector3::zero();
    if (const auto marker = citiesLookup.find(city.id); marker != citiesLookup.end() && marker->second) {
        location = marker->second->GetCityLocation();
    }
    auto entry = std::make_shared<MapTrack>(city.id, city.name, city.areaType, false, gate, city.station, location.x,
                                            location.y, city.vehicleGroupId);
    entry->SetHasGate(city.hasGate);
    entry->SetDistance(distance);
    return entry;
}

void MapMenu::AddTracksOf(const City::Neighbor& way) {
    if (!way.tracks) {
        return;
    }
    // Each track adds exactly one minimap id, one entry and one position, which keeps the three
    // lists in step. A track whose map point is missing is logged but still added, at zero.
    for (const City::Track& track : *way.tracks) {
        _currentMinimapList->push_back(track.mapId);
        engine::Vector3 location = engine::Vector3::zero();
        if (engine::RectTransform* point = GetPos(track.mapPoint)) {
            location = point->transform().localPosition();
        } else {
            engine::Log::Error("No map point named" + track.mapPoint);
        }
        auto entry = std::make_shared<MapTrack>(track.name, track.label, track.areaType, true, track.enterFrom, "",
                                                location.x, location.y, track.vehicleGroupId);
        entry->SetHasGate(track.hasGate);
        _currentTrack->push_back(entry);
        _currentTrackPos.push_back(entry->Location());
    }
}

// For cities A, B, C with one track t between A and B, the entries are A, t, B, C and the legs
// A-B, B-C. The minimap ids are those of A, t, way A-B and way B-C, so index n in that list
// belongs to entry n.
void MapMenu::GetDetailTrack(const CityIdList& cityList) {
    _currentTrack->clear();
    _currentTrackPos.clear();
    _stopStations.clear();
    _currentMinimapList->clear();
    Database* database = Catalogue();
    // Tested after the clearing, so an empty route leaves empty lists instead of the previous
    // route.
    if (cityList.empty() || database == nullptr) {
        return;
    }
    std::string carriedGate;
    for (std::size_t i = 0; i < cityList.size(); ++i) {
        const auto origin = Database::GetCity(cityList[i]);
        if (!origin) {
            // A list that names a city the catalogue lacks cannot be laid out past it.
            engine::Log::Error("No city named " + cityList[i] + " in the catalogue");
            return;
        }
        if (i == 0) {
            // Only the first city adds its own id here; each later city's id is added by the leg
            // that leads to it.
            _currentMinimapList->push_back(origin->mapId);
        }
        const auto next = i + 1 < cityList.size() ? Database::GetCity(cityList[i + 1]) : nullptr;
        if (!next) {
            // The last city is entered by the carried gate; a route of one city has none.
            _currentTrack->push_back(CityEntry(*origin, carriedGate, 0));
            _currentTrackPos.push_back(_currentTrack->back()->Location());
            if (i + 1 < cityList.size()) {
                engine::Log::Error("No city named " + cityList[i + 1] + " in the catalogue");
            }
            return;
        }
        int distance = 0;
        // The distance is the edge weight from this city to the next, and stays 0 if the world map
        // has no such edge.
        if (const auto from = database->worldMap.Vertices().find(origin->id); from != database->worldMap.Vertices().end()) {
            if (const auto edge = from->second.find(next->id); edge != from->second.end()) {
                distance = edge->second;
            }
        }
        AddStopStation(*origin, *next, distance);
        _currentTrack->push_back(CityEntry(*origin, i == 0 ? std::string(kFirstGate) : carriedGate, distance));
        _currentTrackPos.push_back(_currentTrack->back()->Location());
        const City::Neighbor* way = origin->GetNeighbor(next->id);
        // Overwritten on every leg, also with an empty string, so that a gate from an earlier leg
        // cannot reach a later city.
        carriedGate = way != nullptr ? way->enterFrom : std::string();
        if (way != nullptr) {
            AddTracksOf(*way);
            _currentMinimapList->push_back(way->mapId);
        } else {
            // The way is listed only from the other side: the next city keeps one minimap id.
            _currentMinimapList->push_back(next->mapId);
        }
    }
}

void MapMenu::AddStopStation(const City& origin, const City& destination, int distance) {
    StopStation stop;
    stop.OriginCityId = origin.id;
    stop.DestinationCityId = destination.id;
    stop.OriginCityName = origin.name;
    stop.DestinationCityName = destination.name;
    stop.OriginStationName = origin.station;
    stop.DestinationStationName = destination.station;
    stop.DistanceFromOrigin = distance;
    _stopStations.push_back(std::move(stop));
}

void MapMenu::ClearLine() {
    if (UILineRenderer) {
        // Only the drawn objects go; the laid-out route lists stay as they are.
        GameController::ClearChildren(&UILineRenderer->gameObject(), true);
    }
}
