#include "game/core/JsonDatabase.hpp"

#include <algorithm>
#include <string_view>

namespace {

std::string_view TrimWhiteSpace(std::string_view s) {
    constexpr std::string_view white = " \t\n\v\f\r";
    auto first = s.find_first_not_of(white);
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(white);
    return s.substr(first, last - first + 1);
}

}  // namespace

void JsonDatabase::GameplayRoute::Reset() {
    sourceCity.clear();
    destinationCity.clear();
    trackIndex = EMPTY_INT;
    enterGate.reset();
    exitGate.reset();
    visitedStations = {};
}

void JsonDatabase::GameplayRoute::VisitStation(const std::string& station) { visitedStations.push_back(station); }

bool JsonDatabase::GameplayRoute::IsStationVisited(const std::string& station) const {
    const std::string_view wanted = TrimWhiteSpace(station);
    return std::find(visitedStations.begin(), visitedStations.end(), wanted) != visitedStations.end();
}

void JsonDatabase::GameplayState::Reset() {
    worldPosition = engine::Vector3::zero();
    worldEulerAngles = engine::Vector3::zero();
    hourTime = EMPTY_FLOAT;
    travelDur = EMPTY_FLOAT;
    avgSpeed = EMPTY_FLOAT;
    maxSpeed = EMPTY_FLOAT;
    restorePosition = engine::Vector3::zero();
    restoreEulerAngles = engine::Vector3::zero();
    vehicleId.clear();
    passengersLimit = EMPTY_INT;
}

void JsonDatabase::RainData::Reset() {
    targetState = RainLevel::Stop;
    currentState = RainLevel::Stop;
    timeToRain = EMPTY_FLOAT;
    timeToChange = EMPTY_FLOAT;
    rainDuration = EMPTY_FLOAT;
    isStorm = false;
    timeToLightning = EMPTY_FLOAT;
}

void JsonDatabase::PassengerState::Reset() {
    passengerName.clear();
    sourceCity.clear();
    destinationCity.clear();
}

void JsonDatabase::PassengerSpawnerState::Reset() {
    trackID.clear();
    spawnerInfo.clear();
}

void JsonDatabase::PassengerData::Reset() {
    visitedCityTerminals.clear();
    passengerStates.clear();
    passengerSpawnerStates.clear();
    passengerDroppedPerCity.clear();
}
