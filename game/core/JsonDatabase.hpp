// The saved-career models: route, bus state, weather and passengers of a career in progress.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vector.hpp"
#include "game/world/RainGeneratorState.hpp"

/// What one passenger spawner still holds: one destination city id per waiting passenger.
struct PassengerSpawnerInfo {
    /// The spawner's object name.
    std::string name;
    std::vector<std::string> passengerDestinations;

    PassengerSpawnerInfo() = default;
    PassengerSpawnerInfo(std::string spawnerName, std::string firstDestination)
        : name(std::move(spawnerName)), passengerDestinations{std::move(firstDestination)} {}

    template <class V> void Reflect(V& v) {
        v("name", name);
        v("passengerDestinations", passengerDestinations);
    }
};

/// Container of the saved-career models; it has no state or behaviour of its own. The game
/// mode stores "cRoute", "cState" and "cRain" with `engine::JsonUtility` and "cPassengerData"
/// (which holds a map) with `engine::JsonConvert`.
class JsonDatabase {
public:
    /// Base of the saved models. -99 and -99.0 mark a value as not set; readers test for them.
    struct GameplayData {
        static constexpr int EMPTY_INT = -99;
        static constexpr float EMPTY_FLOAT = -99.0f;
    };

    struct GameplayRoute : GameplayData {
        static constexpr const char* TypeName = "GameplayRoute";

        std::string sourceCity;
        std::string destinationCity;
        int trackIndex = EMPTY_INT;
        /// Ids of the gates entered, in order; absent after Reset (written as []).
        std::optional<std::vector<std::string>> enterGate;
        /// Ids of the gates left, in order; absent after Reset (written as []).
        std::optional<std::vector<std::string>> exitGate;
        /// Stations whose income has been taken.
        std::vector<std::string> visitedStations;
        /// Ids of the toll and port gates paid since the bus last arrived on the track `trackIndex`:
        /// a career continued there opens them without charging again. A record written before
        /// there were such records reads as none paid.
        std::vector<std::string> paidGates;

        GameplayRoute() { Reset(); }
        void Reset();
        /// Appends station as it comes, without looking for an existing entry.
        void VisitStation(const std::string& station);
        /// True when visitedStations holds station with the white space at its ends removed;
        /// the stored entries are compared as stored.
        bool IsStationVisited(const std::string& station) const;

        template <class V> void Reflect(V& v) {
            v("sourceCity", sourceCity);
            v("destinationCity", destinationCity);
            v("trackIndex", trackIndex);
            v("enterGate", enterGate);
            v("exitGate", exitGate);
            v("visitedStations", visitedStations);
            v("paidGates", paidGates);
        }
    };

    struct GameplayState : GameplayData {
        static constexpr const char* TypeName = "GameplayState";

        engine::Vector3 worldPosition;
        /// Euler angles in degrees.
        engine::Vector3 worldEulerAngles;
        float hourTime = EMPTY_FLOAT;
        float travelDur = EMPTY_FLOAT;
        float avgSpeed = EMPTY_FLOAT;
        float maxSpeed = EMPTY_FLOAT;
        engine::Vector3 restorePosition;
        engine::Vector3 restoreEulerAngles;
        std::string vehicleId;
        int passengersLimit = EMPTY_INT;

        GameplayState() { Reset(); }
        void Reset();

        template <class V> void Reflect(V& v) {
            v("worldPosition", worldPosition);
            v("worldEulerAngles", worldEulerAngles);
            v("hourTime", hourTime);
            v("travelDur", travelDur);
            v("avgSpeed", avgSpeed);
            v("maxSpeed", maxSpeed);
            v("restorePosition", restorePosition);
            v("restoreEulerAngles", restoreEulerAngles);
            v("vehicleId", vehicleId);
            v("passengersLimit", passengersLimit);
        }
    };

    struct RainData : GameplayData {
        static constexpr const char* TypeName = "RainData";

        RainLevel targetState = RainLevel::Stop;
        RainLevel currentState = RainLevel::Stop;
        float timeToRain = EMPTY_FLOAT;
        float timeToChange = EMPTY_FLOAT;
        float rainDuration = EMPTY_FLOAT;
        bool isStorm = false;
        float timeToLightning = EMPTY_FLOAT;

        RainData() { Reset(); }
        void Reset();

        template <class V> void Reflect(V& v) {
            v("targetState", targetState);
            v("currentState", currentState);
            v("timeToRain", timeToRain);
            v("timeToChange", timeToChange);
            v("rainDuration", rainDuration);
            v("isStorm", isStorm);
            v("timeToLightning", timeToLightning);
        }
    };

    /// One passenger riding the bus.
    struct PassengerState : GameplayData {
        std::string passengerName;
        std::string sourceCity;
        std::string destinationCity;

        PassengerState() { Reset(); }
        void Reset();

        template <class V> void Reflect(V& v) {
            v("passengerName", passengerName);
            v("sourceCity", sourceCity);
            v("destinationCity", destinationCity);
        }
    };

    /// The waiting passengers of one track visit.
    struct PassengerSpawnerState : GameplayData {
        std::string trackID;
        std::vector<PassengerSpawnerInfo> spawnerInfo;

        PassengerSpawnerState() { Reset(); }
        void Reset();

        template <class V> void Reflect(V& v) {
            v("trackID", trackID);
            v("spawnerInfo", spawnerInfo);
        }
    };

    /// Passengers to carry on one leg of the route.
    struct PassengerDestination {
        std::string source;
        std::string destination;
        int amount = 0;

        template <class V> void Reflect(V& v) {
            v("source", source);
            v("destination", destination);
            v("amount", amount);
        }
    };

    struct PassengerData : GameplayData {
        static constexpr const char* TypeName = "PassengerData";

        std::vector<PassengerState> passengerStates;
        std::vector<PassengerSpawnerState> passengerSpawnerStates;
        /// Per city, the dropped-passenger record kept by the passenger controller.
        std::map<std::string, std::string> passengerDroppedPerCity;
        std::vector<std::string> visitedCityTerminals;
        /// Filled when a new career starts; empty until then. Reset leaves it alone.
        std::vector<PassengerDestination> passengerDestination;

        PassengerData() { Reset(); }
        /// Empties everything except passengerDestination, so a new career's legs survive.
        void Reset();

        template <class V> void Reflect(V& v) {
            v("passengerStates", passengerStates);
            v("passengerSpawnerStates", passengerSpawnerStates);
            v("passengerDroppedPerCity", passengerDroppedPerCity);
            v("visitedCityTerminals", visitedCityTerminals);
            v("passengerDestination", passengerDestination);
        }
    };
};
