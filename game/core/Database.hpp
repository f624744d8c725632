// The game's catalogue: buses, horns, cities, steering kinds, traffic groups, accessories, fares,
// shop offers, the static lookups by id and the world map of the cities.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "game/core/CatalogueRecords.hpp"
#include "game/garage/CatalogueShopTypes.hpp"
#include "game/world/Graph.hpp"

/// The authored fields of the catalogue, in declaration order (the keys of the catalogue file).
struct CatalogueData {
    std::vector<Bus> buses;
    std::vector<std::string> defaultHorns;  ///< horn resources, loaded as "Sounds/" + name
    std::vector<std::shared_ptr<City>> cities;
    std::vector<Steer> steers;
    std::vector<VehicleGroup> vehicleGroups;
    VehicleAccessoryList accessoryList;
    std::vector<Fare> fares;
    AccessoryPrice accessoryCost;
    std::vector<ShopBusModel> shopBusData;

    template <class V> void Reflect(V& v)
    {
        v("buses", buses); v("defaultHorns", defaultHorns); v("cities", cities); v("steers", steers);
        v("vehicleGroups", vehicleGroups); v("accessoryList", accessoryList); v("fares", fares);
        v("accessoryCost", accessoryCost); v("shopBusData", shopBusData);
    }
};

/// The catalogue component: its `CatalogueData` is authored with the scene or filled by `LoadCatalogue`.
///
/// When it wakes it builds the static lookups by id (`SetDictionary`) from its own arrays; the
/// static operations read those lookups. The lookups are the data of the component that filled
/// them last and live for the whole process: they hold copies of the records, and when the
/// component that filled them is destroyed (a scene's copy of the persistent controller), the
/// catalogue still alive that woke last fills them again. `worldMap` is built by `SetWorldMap`,
/// which the game controller calls.
class Database : public engine::Behaviour, public CatalogueData {
public:
    Graph worldMap;

    // Developer switches: each deletes stored settings on the next frame, then clears itself.
    bool DoResetPlayerPrefs = false;   ///< every stored setting
    bool DoResetFuel = false;          ///< "fuels"
    bool DoResetPlayerBusId = false;   ///< "busId"
    bool DoResetLiveryNameHD = false;  ///< "sCustomLiveryHD"
    bool DoResetLiveries = false;      ///< "sLiveries"

    /// Fills the authored fields from a catalogue JSON text; keys it lacks keep their values.
    /// Malformed text changes nothing and gives false. Meant to run before the component wakes;
    /// when this component already owns the lookups, they are rebuilt at once from the new data.
    bool LoadCatalogue(const std::string& jsonText);

    /// The steering kind of id, or a record without id in mode Wheel.
    static Steer GetSteer(const std::string& id);
    /// A copy of the bus of id, or an empty record.
    static Bus GetBus(const std::string& id);
    /// Copies of all buses, in catalogue order.
    static std::vector<Bus> GetAllBus();
    /// The price of the price id, or -1.
    static int GetAccessoryPrice(const std::string& id);
    /// The city of id, or null.
    static std::shared_ptr<City> GetCity(const std::string& id);

    /// The fare of one passenger from a city to a neighbour; 0 when no fare row lists the pair.
    int GetFare(const std::string& sourceID, const std::string& destinationID) const;
    /// Passengers to carry from a city to a neighbour; 0 when no fare row lists the pair.
    int GetPassengerRoute(const std::string& sourceID, const std::string& destinationID) const;
    /// Sum of the fares cities[i] to cities[i-1] for i from maxIndex down to 1. Legs outside the
    /// list are left out, so a maxIndex past the end counts up to the last city.
    int GetAccumulatedFare(const std::vector<std::string>& cityIds, int maxIndex) const;
    /// The first vehicle group of that id, or null; valid while `vehicleGroups` is unchanged.
    VehicleGroup* GetVehicleGroup(const std::string& groupId);
    /// The first shop offer of that bus, or null; valid while `shopBusData` is unchanged.
    ShopBusModel* GetBusModel(const std::string& busId);

    /// Stores value as the text setting key.
    void SetJsonToPlayerPrefs(const std::string& key, const std::string& value);
    /// Rebuilds `worldMap`: one vertex per city, in catalogue order, with its neighbour distances.
    void SetWorldMap();
    /// Rebuilds the static lookups from this component's arrays and makes it their owner.
    void SetDictionary();

    /// Builds the lookups (`SetDictionary`).
    void Awake() override;
    /// Acts on the developer switches; each removal is written to storage at once.
    void Update() override;
    /// When this component filled the lookups, hands them to the live catalogue that woke last;
    /// without one they keep this component's records.
    void OnDestroy() override;

private:
    struct Lookups;
    static Lookups& lookups();

    template <class Field>
    int FindFareField(const std::string& sourceID, const std::string& destinationID, Field field) const;
};
