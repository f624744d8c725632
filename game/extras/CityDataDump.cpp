/*
 * Copies each non-null city into an object of its own, so the kept list can be shorter than the
 * one given.
 */
#include "game/extras/CityDataDump.hpp"

void CityDataDump::Clone(const std::vector<std::shared_ptr<City>>& targetCities,
                         const std::vector<VehicleGroup>& vehicleGroups) {
    data.cities.clear();
    for (const auto& city : targetCities) {
        if (city) data.cities.push_back(std::make_shared<City>(*city));
    }
    data.vehicleGroups = vehicleGroups;
}
