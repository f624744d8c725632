// The catalogue's records: buses, cities with their neighbours and tracks, fares, steering kinds,
// traffic vehicle groups and the kind of a city or track area (track gates: Gate.hpp, included here).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Gate.hpp"

/// The kind of a city or track area.
enum class AreaType : int { CITY = 0, TOLL = 1, PORT = 2, INBETWEEN = 3 };

/// A bus model of the catalogue (a value record).
///
/// The two JSON texts hold arrays of ids; each record value parses them on first use and keeps
/// the result. A text that is not a JSON array of strings parses as an empty array.
struct Bus {
    static constexpr const char* TypeName = "Bus";
    std::string id;  ///< also the name of the bus's template under "Bus/"
    std::string model;
    std::string defaultLivery;
    std::string defaultPurchaseIDJSON;    ///< JSON array of purchase ids ("<accessory>-<container>")
    std::string compatibleAccessoryJSON;  ///< JSON array of accessory ids

    template <class V> void Reflect(V& v)
    {
        v("id", id); v("model", model); v("defaultLivery", defaultLivery);
        v("defaultPurchaseIDJSON", defaultPurchaseIDJSON); v("compatibleAccessoryJSON", compatibleAccessoryJSON);
    }

    /// Whether purchaseID is one of the default purchase ids (exact match).
    bool IsDefault(const std::string& purchaseID) const;
    /// Whether accessoryID is one of the compatible accessory ids (exact match).
    bool IsCompatible(const std::string& accessoryID) const;
    /// The first default purchase id whose part after the last "-" is containerID, or "".
    std::string GetPurchaseID(const std::string& containerID) const;

    /// Equal when id, model and default livery are equal.
    bool Equals(const Bus& other) const;
    bool operator==(const Bus& other) const { return Equals(other); }
    bool operator!=(const Bus& other) const { return !Equals(other); }

private:
    // Memo of the parsed JSON texts; filled by the const queries above.
    mutable std::optional<std::vector<std::string>> defaultPurchaseID;
    mutable std::optional<std::vector<std::string>> compatibleAccessoryID;
};

/// A city of the catalogue, with its neighbours and the track scenes between them.
///
/// Cities are shared by `std::shared_ptr<City>`. A copy is a new record: its neighbours are new
/// records and its neighbour lookup starts empty until `InitNeighbor()`.
class City {
public:
    static constexpr const char* TypeName = "City";

    /// One track scene between two cities.
    struct Track {
        static constexpr const char* TypeName = "City+Track";
        std::string name;  ///< track scene name
        bool hasGate = false;
        std::string label = "-";
        std::string enterFrom;  ///< gate id by which the track scene is entered
        std::string mapPoint;
        std::string mapId;
        AreaType areaType = AreaType::CITY;
        std::string vehicleGroupId;
        bool isInBetween = false;

        template <class V> void Reflect(V& v)
        {
            v("name", name); v("hasGate", hasGate); v("label", label); v("enterFrom", enterFrom);
            v("mapPoint", mapPoint); v("mapId", mapId); v("areaType", areaType);
            v("vehicleGroupId", vehicleGroupId); v("isInBetween", isInBetween);
        }
    };

    /// The way from this city to one neighbour.
    struct Neighbor {
        static constexpr const char* TypeName = "City+Neighbor";
        std::string id;
        int distance = 0;       ///< edge weight of the world map and the distance shown
        std::string enterFrom;  ///< gate id by which the neighbour's city scene is entered
        std::string mapId;      ///< minimap id added after the way's tracks
        std::optional<std::vector<Track>> tracks;  ///< in driving order; may be absent

        template <class V> void Reflect(V& v)
        {
            v("id", id); v("distance", distance); v("enterFrom", enterFrom); v("mapId", mapId); v("tracks", tracks);
        }
    };

    std::string id;  ///< also the name of the city's own track scene
    std::string name;
    AreaType areaType = AreaType::CITY;
    std::string station;
    std::string mapPoint;
    std::string mapId;
    std::string licensePlateCode;
    std::string vehicleGroupId;
    std::vector<Neighbor> neighbors;
    bool isInBetween = false;
    std::map<std::string, Neighbor> neighborLookup;  ///< filled by InitNeighbor()
    bool hasGate = false;

    City() = default;
    City(const City& city);
    City& operator=(const City& city);
    City(City&&) = default;
    City& operator=(City&&) = default;

    template <class V> void Reflect(V& v)
    {
        v("id", id); v("name", name); v("areaType", areaType); v("station", station); v("mapPoint", mapPoint);
        v("mapId", mapId); v("licensePlateCode", licensePlateCode); v("vehicleGroupId", vehicleGroupId);
        v("neighbors", neighbors); v("isInBetween", isInBetween); v("hasGate", hasGate);
    }

    /// Empties the neighbour lookup and adds each neighbour under its id, in order; a repeated
    /// id keeps the first neighbour.
    void InitNeighbor();
    /// The neighbour of that id from the lookup, or null. Valid until the next InitNeighbor().
    const Neighbor* GetNeighbor(const std::string& neighborId) const;
};

/// The fares and passenger counts from one city to its neighbours.
struct Fare {
    static constexpr const char* TypeName = "Fare";

    struct Neighbor {
        static constexpr const char* TypeName = "Fare+Neighbor";
        std::string cityID;         ///< destination city
        int fare = 0;               ///< money for one passenger on the leg
        int passengerPerRoute = 0;  ///< passengers to carry on the leg
        template <class V> void Reflect(V& v)
        {
            v("cityID", cityID); v("fare", fare); v("passengerPerRoute", passengerPerRoute);
        }
    };

    std::string cityID;  ///< source city
    std::vector<Neighbor> neighbors;

    template <class V> void Reflect(V& v) { v("cityID", cityID); v("neighbors", neighbors); }
};

/// A steering kind (a value record); the settings select one by id.
struct Steer {
    static constexpr const char* TypeName = "Steer";
    enum class SteerMode : int { Wheel = 0, Tilt = 1, Arrow = 2 };

    std::string id;
    SteerMode mode = SteerMode::Wheel;

    template <class V> void Reflect(V& v) { v("id", id); v("mode", mode); }
    bool operator==(const Steer&) const = default;
};

/// One traffic vehicle of a group and its weight.
struct Vehicle {
    static constexpr const char* TypeName = "Vehicle";
    std::string vehicleId;  ///< the traffic car template's name
    int frequency = 0;
    template <class V> void Reflect(V& v) { v("vehicleId", vehicleId); v("frequency", frequency); }
};

/// A group of traffic vehicles, each with a frequency weight. Copies are new records.
struct VehicleGroup {
    static constexpr const char* TypeName = "VehicleGroup";
    std::string GroupId;
    std::vector<Vehicle> Vehicles;
    template <class V> void Reflect(V& v) { v("GroupId", GroupId); v("Vehicles", Vehicles); }
};
