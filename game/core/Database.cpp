// The game's catalogue: buses, horns, cities, steering kinds, traffic groups, accessories, fares,
// shop offers, the static lookups by id and the world map of the cities.
#include "game/core/Database.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Ref.hpp"
#include "engine/serialization/Json.hpp"
#include "engine/storage/StoredSettings.hpp"

// Keeps the game catalogue and answers queries on it in two ways. Static getters read one
// process-wide set of maps, which SetDictionary refills from the arrays of whichever component
// becomes the owner, while fares, vehicle groups and shop offers are searched directly in the
// component's own arrays. Awake must run before the static getters find anything, and OnDestroy
// passes ownership on to a component that is still alive. The world map is separate and is built
// only when SetWorldMap is called.
struct Database::Lookups {
    engine::Ref<Database> owner;
    /// Every catalogue component alive, in the order they woke.
    std::vector<engine::Ref<Database>> live;
    std::map<std::string, Bus> busLookup;
    std::vector<std::string> busOrder;  // GetAllBus answers in the order the lookup was filled
    std::map<std::string, std::shared_ptr<City>> cityLookup;
    std::map<std::string, Steer> steerLookup;
    std::map<std::string, AccessoryPrice::Price> accessoryPriceDetailLookup;

    // Leaves the live list alone, because it tracks components rather than records and OnDestroy
    // needs it to choose the next owner.
    void Clear()
    {
        owner = nullptr;
        busLookup.clear();
        busOrder.clear();
        cityLookup.clear();
        steerLookup.clear();
        accessoryPriceDetailLookup.clear();
    }
};

Database::Lookups& Database::lookups()
{
    static Lookups instance;
    return instance;
}

namespace {

// Ids are unique in an authored catalogue; a repeated one keeps the first entry and is reported.
template <class Map, class Value>
bool AddUnique(Map& map, const std::string& id, Value&& value, const char* what)
{
    // emplace does not overwrite, so the first entry stays; the result tells SetDictionary whether
    // the id was new.
    if (!map.emplace(id, std::forward<Value>(value)).second) {
        engine::Log::Error(std::string("Catalogue has a second ") + what + " with id:" + id);
        return false;
    }
    return true;
}

}  // namespace

bool Database::LoadCatalogue(const std::string& jsonText)
{
    // Parsing works on a copy that starts with the current fields, so keys missing from the text
    // keep their values and the component's fields are replaced only after a successful parse.
    CatalogueData data = *this;
    if (!engine::JsonUtility::FromJsonOverwrite(jsonText, data)) {
        return false;
    }
    static_cast<CatalogueData&>(*this) = std::move(data);
    // A component that does not own the lookups must not replace another's entries just because it
    // loaded new data.
    if (lookups().owner == this) {
        SetDictionary();
    }
    return true;
}

void Database::Awake()
{
    lookups().live.push_back(this);
    SetDictionary();
}

void Database::SetDictionary()
{
    Lookups& l = lookups();
    // Must precede the owner assignment, since Clear resets the owner to null.
    l.Clear();
    l.owner = this;
    for (const Bus& bus : buses) {
        // An id joins busOrder only when its bus was inserted, so GetAllBus returns no bus twice
        // and its at() call always finds the id.
        if (AddUnique(l.busLookup, bus.id, bus, "bus")) {
            l.busOrder.push_back(bus.id);
        }
    }
    for (const std::shared_ptr<City>& city : cities) {
        if (!city) {
            continue;
        }
        AddUnique(l.cityLookup, city->id, city, "city");
        // The map shares this City object instead of copying it, so the neighbour lookup filled
        // here is also seen through GetCity.
        city->InitNeighbor();
    }
    for (const Steer& steer : steers) {
        AddUnique(l.steerLookup, steer.id, steer, "steer");
    }
    for (const AccessoryPrice::Price& price : accessoryCost.priceList) {
        AddUnique(l.accessoryPriceDetailLookup, price.id, price, "price");
    }
    accessoryList.BuildLookups();
}

void Database::OnDestroy()
{
    Lookups& l = lookups();
    // Removing this component first keeps the hand-over below from choosing the one being
    // destroyed.
    std::erase_if(l.live, [this](const engine::Ref<Database>& live) { return !live || live == this; });
    if (l.owner != this) {
        return;
    }
    // The lookups hold copies of the records, so they may outlive their arrays; a catalogue that is
    // still alive (the persistent one, when a scene's copy goes) takes them back.
    if (!l.live.empty()) {
        l.live.back()->SetDictionary();
    } else {
        // Only the owner is reset; the maps stay filled, so the static getters keep answering.
        l.owner = nullptr;
    }
}

void Database::Update()
{
    if (DoResetPlayerPrefs) {
        DoResetPlayerPrefs = false;
        engine::StoredSettings::DeleteAll();
        engine::StoredSettings::Save();
    }
    // Pointers to the members let the loop clear the switch itself, so each request runs once.
    const std::pair<bool*, const char*> keyedSwitches[] = {
        {&DoResetFuel, "fuels"},
        {&DoResetPlayerBusId, "busId"},
        {&DoResetLiveryNameHD, "sCustomLiveryHD"},
        {&DoResetLiveries, "sLiveries"},
    };
    for (const auto& [flag, key] : keyedSwitches) {
        if (*flag) {
            *flag = false;
            engine::StoredSettings::DeleteKey(key);
            engine::StoredSettings::Save();
        }
    }
}

Steer Database::GetSteer(const std::string& id)
{
    const auto& map = lookups().steerLookup;
    auto it = map.find(id);
    return it == map.end() ? Steer{} : it->second;
}

Bus Database::GetBus(const std::string& id)
{
    const auto& map = lookups().busLookup;
    auto it = map.find(id);
    return it == map.end() ? Bus{} : it->second;
}

std::vector<Bus> Database::GetAllBus()
{
    const Lookups& l = lookups();
    std::vector<Bus> all;
    all.reserve(l.busOrder.size());
    for (const std::string& id : l.busOrder) {
        all.push_back(l.busLookup.at(id));
    }
    return all;
}

int Database::GetAccessoryPrice(const std::string& id)
{
    const auto& map = lookups().accessoryPriceDetailLookup;
    auto it = map.find(id);
    // -1 tells an unknown id apart from a price of 0.
    return it == map.end() ? -1 : it->second.value;
}

std::shared_ptr<City> Database::GetCity(const std::string& id)
{
    const auto& map = lookups().cityLookup;
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

// Scans every row of the source in order, so a destination listed only in a later row of the
// same source is still found.
template <class Field>
int Database::FindFareField(const std::string& sourceID, const std::string& destinationID, Field field) const
{
    // The first matching pair wins; field selects which number of the entry is returned, so both
    // public queries share this search.
    for (const Fare& row : fares) {
        if (row.cityID != sourceID) {
            continue;
        }
        for (const Fare::Neighbor& neighbor : row.neighbors) {
            if (neighbor.cityID == destinationID) {
                return neighbor.*field;
            }
        }
    }
    return 0;
}

int Database::GetFare(const std::string& sourceID, const std::string& destinationID) const
{
    return FindFareField(sourceID, destinationID, &Fare::Neighbor::fare);
}

int Database::GetPassengerRoute(const std::string& sourceID, const std::string& destinationID) const
{
    return FindFareField(sourceID, destinationID, &Fare::Neighbor::passengerPerRoute);
}

int Database::GetAccumulatedFare(const std::vector<std::string>& cityIds, int maxIndex) const
{
    // The size is cast before subtracting, so an empty list gives -1 and the loop does not run.
    // With cities A, B, C and maxIndex 5, last is 2 and the sum is fare C to B plus fare B to A.
    const int last = static_cast<int>(cityIds.size()) - 1;
    int sum = 0;
    for (int i = std::min(maxIndex, last); i >= 1; --i) {
        sum += GetFare(cityIds[i], cityIds[i - 1]);
    }
    return sum;
}

VehicleGroup* Database::GetVehicleGroup(const std::string& groupId)
{
    auto it = std::find_if(vehicleGroups.begin(), vehicleGroups.end(),
                           [&](const VehicleGroup& group) { return group.GroupId == groupId; });
    return it == vehicleGroups.end() ? nullptr : &*it;
}

ShopBusModel* Database::GetBusModel(const std::string& busId)
{
    auto it = std::find_if(shopBusData.begin(), shopBusData.end(),
                           [&](const ShopBusModel& offer) { return offer.BusId == busId; });
    return it == shopBusData.end() ? nullptr : &*it;
}

void Database::SetJsonToPlayerPrefs(const std::string& key, const std::string& value)
{
    engine::StoredSettings::SetString(key, value);
}

void Database::SetWorldMap()
{
    // Starting from an empty graph drops vertices of cities no longer in the array. LoadCatalogue
    // does not rebuild the map, so it must be called again after new data.
    worldMap = Graph();
    for (const std::shared_ptr<City>& city : cities) {
        if (!city) {
            continue;
        }
        Graph::EdgeMap edges;
        for (const City::Neighbor& neighbor : city->neighbors) {
            edges.emplace(neighbor.id, neighbor.distance);
        }
        worldMap.add_vertex(city->id, std::move(edges));
    }
}
