// The passenger stops of the sample tracks: city stations with pickup and drop points, street spawners.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"
#include "game/core/GameplayEvent.hpp"

class PassengerSpawner;

namespace engine {
class Transform;
}

/// One city station: the stop of the buses that come in by one gate. Every gate of a city (and its
/// terminal "S-01", where a route that starts there sets the bus down) has its own station on the
/// way from that gate to the track's middle, so that a bus always meets the station of its own gate
/// driving forward. The bus drives out through the stations of the other gates, so once the track
/// has been set up only the entry gate's pickup and drop points stay switched on, and a pickup point
/// whose station has nobody waiting is switched off (its stop would never end).
class StationStops : public engine::Behaviour {
public:
    std::string gateId;
    engine::Ref<engine::GameObject> pickupPoint;
    engine::Ref<engine::GameObject> dropPoint;
    engine::Ref<PassengerSpawner> spawner;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnTrackSetUp(const GameplayEvent::SceneLoaded& e);
    bool pending_ = false;
};

/// Places the stations of a city track and the street spawners of a road track, and the track's
/// spawner controller with its drop points.
class TrackStations {
public:
    /// Metres from a gate towards the track's middle to its drop point and to its pickup point.
    static constexpr float kDropDistance = 30.0f;
    static constexpr float kPickupDistance = 50.0f;
    /// Metres to the door side (left) of a stop where its passengers wait.
    static constexpr float kKerbOffset = 8.0f;

    /// Places the passenger stops of the track `trackName` under `root`, the track's "SceneData"
    /// object, whose gates are already in place.
    static void Place(engine::GameObject& root, const std::string& trackName, bool isCity);
    /// Where along a road track (z) the street spawners of the buses entering by `gateId` stand.
    static const std::vector<float>& StreetSpots(const std::string& gateId);
};
