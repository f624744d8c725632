// The route map: city markers on a scrollable map, the chosen route's tracks, polyline and legs.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"
#include "game/core/CatalogueRecords.hpp"
#include "game/world/CityOnMap.hpp"

class Database;
class RouteScrollView;
class RouteSelectionMenuV2;
class UILineRenderer;

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

/// The city map of the route selection page. When it starts it names the map points under
/// `PositionHolder` and places one marker per catalogue city; a marker tap picks the source or the
/// destination (by the page's tab), searches the world map and lays the route out as tracks, a
/// polyline and a list of legs. The track, polyline, leg and minimap lists are made once and
/// refilled in place: the game controller keeps these very lists when a route starts.
class MapMenu : public engine::Behaviour {
public:
    /// One entry of the chosen route, in travel order: a city or a track scene between two cities.
    /// Route play shares these records through the game controller and compares them by identity.
    class MapTrack {
    public:
        MapTrack(std::string name, std::string label, AreaType areaType, bool isInbetween, std::string gate,
                 std::string station, float x, float y, std::string vehicleGroupId)
            : _name(std::move(name)),
              _label(std::move(label)),
              _areaType(areaType),
              _isInbetween(isInbetween),
              _station(std::move(station)),
              _gate(std::move(gate)),
              _position(x, y, 0.0f),
              _vehicleGroupId(std::move(vehicleGroupId)) {}

        /// Scene name of the entry: the city's id for a city, the track scene's name otherwise.
        const std::string& Name() const { return _name; }
        const std::string& Label() const { return _label; }
        const std::string& StationName() const { return _station; }
        /// Id of the gate through which the bus enters this scene.
        const std::string& GateId() const { return _gate; }

        bool HasGate() const { return _hasGate; }
        void SetHasGate(bool value) { _hasGate = value; }
        ::AreaType GetAreaType() const { return _areaType; }
        void SetAreaType(::AreaType value) { _areaType = value; }
        bool IsInBetween() const { return _isInbetween; }
        void SetIsInBetween(bool value) { _isInbetween = value; }
        int Distance() const { return _distance; }
        void SetDistance(int value) { _distance = value; }
        const engine::Vector3& Location() const { return _position; }
        void SetLocation(const engine::Vector3& value) { _position = value; }
        const std::string& vehicleGroupId() const { return _vehicleGroupId; }
        void SetVehicleGroupId(std::string value) { _vehicleGroupId = std::move(value); }

    private:
        std::string _name;
        std::string _label;
        ::AreaType _areaType;
        bool _isInbetween;
        std::string _station;
        std::string _gate;
        engine::Vector3 _position;
        int _distance = 0;
        bool _hasGate = false;
        std::string _vehicleGroupId;
    };

    /// One leg of the route between two consecutive cities.
    struct StopStation {
        std::string OriginCityId;
        std::string DestinationCityId;
        std::string OriginCityName;
        std::string DestinationCityName;
        std::string OriginStationName;
        std::string DestinationStationName;
        int DistanceFromOrigin = 0;
    };

    using TrackList = std::vector<std::shared_ptr<MapTrack>>;
    using CityIdList = std::vector<std::string>;

    // Set with the scene.
    engine::Ref<RouteScrollView> routeScrollView;
    engine::Ref<RouteSelectionMenuV2> routeMenu;
    engine::Ref<::UILineRenderer> UILineRenderer;
    std::shared_ptr<const engine::ObjectTemplate> cityMarkerTemplate;
    engine::Ref<engine::GameObject> mapContent;
    engine::Ref<engine::Transform> PositionHolder;

    std::map<std::string, engine::Ref<engine::RectTransform>> positionsDictionary;
    std::map<std::string, engine::Ref<CityOnMap>> citiesLookup;
    std::vector<engine::Ref<CityOnMap>> cities;

    /// Raised after the markers are generated with the map content active.
    engine::Event<> CityMapGenerated;
    engine::Event<CityOnMap*> OnSourceCityChanged;
    engine::Event<CityOnMap*> OnDestinationCityChanged;

    void Start() override;

    CityOnMap* SourceCity() const { return _sourceCity.get(); }
    void SetSourceCity(CityOnMap* city);
    CityOnMap* DestinationCity() const { return _destinationCity.get(); }
    void SetDestinationCity(CityOnMap* city);
    /// Select the marker of that id (none when there is no such marker); no route is drawn.
    void SetSourceCity(const std::string& cityId);
    void SetDestinationCity(const std::string& cityId);

    const std::shared_ptr<CityIdList>& ShortestPath() const { return _shortestPath; }
    const std::shared_ptr<TrackList>& SelectedTrack() const { return _currentTrack; }
    const std::shared_ptr<CityIdList>& SelectedMinimapList() const { return _currentMinimapList; }
    const std::vector<engine::Vector3>& TrackPositions() const { return _currentTrackPos; }
    const std::vector<StopStation>& StopStations() const { return _stopStations; }

    void PopulatePositions();
    void GenerateCityOnMap();
    /// Searches the world map for the current choice and lays out, draws and lists the route.
    void DrawRoute();
    /// Lays out a route given as city ids in travel order into the track, polyline, leg and minimap lists.
    void GetDetailTrack(const CityIdList& cityList);
    void AddStopStation(const City& origin, const City& destination, int distance);
    /// Removes the drawn polyline (inactive segments too).
    void ClearLine();
    /// The map point of that name, or none.
    engine::RectTransform* GetPos(const std::string& id) const;

private:
    std::shared_ptr<MapTrack> CityEntry(const City& city, const std::string& gate, int distance) const;
    void AddTracksOf(const City::Neighbor& way);
    Database* Catalogue() const;

    Database* _dbase = nullptr;
    std::vector<engine::Vector3> _routeList;
    std::vector<engine::Vector3> _currentTrackPos;
    std::vector<StopStation> _stopStations;
    engine::Ref<CityOnMap> _sourceCity;
    engine::Ref<CityOnMap> _destinationCity;
    std::shared_ptr<CityIdList> _shortestPath = std::make_shared<CityIdList>();
    std::shared_ptr<TrackList> _currentTrack = std::make_shared<TrackList>();
    std::shared_ptr<CityIdList> _currentMinimapList = std::make_shared<CityIdList>();
};
