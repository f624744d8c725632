// The route map's records handed to route play: one entry per city or track scene of the chosen route.
#pragma once

#include <string>

#include "engine/math/Vector.hpp"
#include "game/core/CatalogueRecords.hpp"

/// The city map of the route selection page. Only its track record exists so far.
class MapMenu {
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
};
