// A data asset that keeps copies of the catalogue's cities and vehicle groups.
#pragma once

#include <memory>
#include <vector>

#include "game/core/CatalogueRecords.hpp"

class CityDataDump {
public:
    struct CityData {
        std::vector<std::shared_ptr<City>> cities;
        std::vector<VehicleGroup> vehicleGroups;
    };

    CityData data;

    /// Replaces the kept data with copies of the given records, in the given order: later changes to
    /// the catalogue do not reach them.
    void Clone(const std::vector<std::shared_ptr<City>>& targetCities, const std::vector<VehicleGroup>& vehicleGroups);
};
