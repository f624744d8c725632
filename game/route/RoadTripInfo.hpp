// The fare model of a career route: every ordered pair of its cities and the passengers counted for it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class Graph;

/// One possible trip of the route. Two trips are never equal by value: lookups compare the two
/// city ids field by field.
struct TripDetail {
    std::string sourceCity;
    std::string destinationCity;
    /// The trip's cities as the route search returns them: the destination first, the source last.
    std::vector<std::string> routePassed;
};

/// The trip counts of one route. Built once from the route's city list; counts grow as passengers
/// board and go back to 0 when their city is paid (ClearTripsTo) or through ClearPassengers.
class RoadTripInfo {
public:
    using Entry = std::pair<std::shared_ptr<TripDetail>, int>;

    RoadTripInfo() = default;
    /// `cities` lists the route destination first and the source last; every ordered pair (earlier
    /// city, later city) becomes a trip, the source's trips first, each boarding city's trips from
    /// the nearest destination to the farthest. `map` finds each trip's path.
    RoadTripInfo(const std::vector<std::string>& cities, Graph& map);

    /// Adds 1 to the first trip from `source` to `destination`; nothing when the route has no such trip.
    void RecordPassengerData(const std::string& source, const std::string& destination);
    /// Sets every count back to 0.
    void ClearPassengers();
    /// The trips that end at `city` have been paid for: their counts go back to 0, so a later stop
    /// there (the bus back on the city's track) pays only for passengers who boarded since.
    void ClearTripsTo(const std::string& city);
    /// The trips (with their counts) that end at `city`, whatever their count.
    std::vector<Entry> TripsTo(const std::string& city) const;

    const std::vector<Entry>& passengerLookup() const { return passengerLookup_; }

private:
    std::vector<Entry> passengerLookup_;
};
