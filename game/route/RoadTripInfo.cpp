/*
 * Lists every trip of a route once, in the constructor, and afterwards only changes the counts
 * beside them. Lookups walk the list from the front and compare city ids.
 */
#include "game/route/RoadTripInfo.hpp"

#include "game/world/Graph.hpp"

RoadTripInfo::RoadTripInfo(const std::vector<std::string>& cities, Graph& map) {
    const int n = static_cast<int>(cities.size());
    // For the cities C, B, A (destination first) this gives A to B, A to C, then B to C, each with
    // count 0. A list of fewer than two cities gives no trips.
    for (int i = n - 1; i >= 1; --i) {
        for (int k = i - 1; k >= 0; --k) {
            auto trip = std::make_shared<TripDetail>();
            trip->sourceCity = cities[i];
            trip->destinationCity = cities[k];
            trip->routePassed = map.shortest_path(cities[i], cities[k]);
            passengerLookup_.emplace_back(std::move(trip), 0);
        }
    }
}

void RoadTripInfo::RecordPassengerData(const std::string& source, const std::string& destination) {
    for (auto& [trip, count] : passengerLookup_) {
        if (trip->sourceCity == source && trip->destinationCity == destination) {
            ++count;
            return;
        }
    }
}

void RoadTripInfo::ClearPassengers() {
    for (auto& entry : passengerLookup_) {
        entry.second = 0;
    }
}

void RoadTripInfo::ClearTripsTo(const std::string& city) {
    for (auto& entry : passengerLookup_) {
        if (entry.first->destinationCity == city) {
            entry.second = 0;
        }
    }
}

std::vector<RoadTripInfo::Entry> RoadTripInfo::TripsTo(const std::string& city) const {
    std::vector<Entry> trips;
    for (const auto& entry : passengerLookup_) {
        if (entry.first->destinationCity == city) {
            // The count is copied, but the trip itself is shared with the lookup.
            trips.push_back(entry);
        }
    }
    return trips;
}
