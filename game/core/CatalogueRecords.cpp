// The catalogue's records: buses, cities with their neighbours and tracks, fares, steering kinds,
// traffic vehicle groups and the kind of a city or track area.
#include "game/core/CatalogueRecords.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {

// A text that is not a JSON array of strings gives an empty array.
std::vector<std::string> ParseIdArray(const std::string& text)
{
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    std::vector<std::string> ids;
    if (!parsed.is_array()) {
        return ids;
    }
    for (const nlohmann::json& element : parsed) {
        if (!element.is_string()) {
            return {};
        }
        ids.push_back(element.get<std::string>());
    }
    return ids;
}

// Parses the text into the memo when the text is not empty and the memo is absent or empty.
const std::optional<std::vector<std::string>>& Parsed(const std::string& text,
                                                       std::optional<std::vector<std::string>>& memo)
{
    if (!text.empty() && (!memo || memo->empty())) {
        memo = ParseIdArray(text);
    }
    return memo;
}

bool Contains(const std::optional<std::vector<std::string>>& ids, const std::string& id)
{
    return ids && std::find(ids->begin(), ids->end(), id) != ids->end();
}

}  // namespace

bool Bus::IsDefault(const std::string& purchaseID) const
{
    return Contains(Parsed(defaultPurchaseIDJSON, defaultPurchaseID), purchaseID);
}

bool Bus::IsCompatible(const std::string& accessoryID) const
{
    return Contains(Parsed(compatibleAccessoryJSON, compatibleAccessoryID), accessoryID);
}

std::string Bus::GetPurchaseID(const std::string& containerID) const
{
    const auto& ids = Parsed(defaultPurchaseIDJSON, defaultPurchaseID);
    if (!ids) {
        return {};
    }
    for (const std::string& purchaseID : *ids) {
        const std::size_t separator = purchaseID.rfind('-');
        const std::string container = separator == std::string::npos ? purchaseID : purchaseID.substr(separator + 1);
        if (container == containerID) {
            return purchaseID;
        }
    }
    return {};
}

bool Bus::Equals(const Bus& other) const
{
    return id == other.id && model == other.model && defaultLivery == other.defaultLivery;
}

City::City(const City& city)
    : id(city.id),
      name(city.name),
      areaType(city.areaType),
      station(city.station),
      mapPoint(city.mapPoint),
      mapId(city.mapId),
      licensePlateCode(city.licensePlateCode),
      vehicleGroupId(city.vehicleGroupId),
      neighbors(city.neighbors),
      isInBetween(city.isInBetween),
      hasGate(city.hasGate)
{
}

City& City::operator=(const City& city)
{
    if (this != &city) {
        City copy(city);
        *this = std::move(copy);
    }
    return *this;
}

void City::InitNeighbor()
{
    neighborLookup.clear();
    for (const Neighbor& neighbor : neighbors) {
        neighborLookup.emplace(neighbor.id, neighbor);
    }
}

const City::Neighbor* City::GetNeighbor(const std::string& neighborId) const
{
    auto it = neighborLookup.find(neighborId);
    return it == neighborLookup.end() ? nullptr : &it->second;
}
