// A box on the ground of a track where waiting passengers appear, and the track's spawner set-up.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"
#include "game/core/GameplayEvent.hpp"

class PassengerAI;
class PassengerController;

/// A spawn area (the box collider on its object or a child) of a station or a street. The box is
/// only read for its shape: the spawner disables it when it wakes, so that the people standing in
/// it cost no collision tests.
class PassengerSpawner : public engine::Behaviour {
public:
    enum class Type { Station = 0, Street = 1 };

    std::vector<std::shared_ptr<const engine::ObjectTemplate>> passengerTemplates;
    /// Free radius needed around a spawn point.
    float minDistPassengers = 1.0f;
    /// Layers whose colliders make a spawn point occupied.
    int detectLayers = 0;
    /// Gate ids of the track for which this spawner is used.
    std::vector<std::string> gates;
    Type spawnLocation = Type::Station;
    /// The passengers it made that still wait.
    std::vector<engine::Ref<PassengerAI>> passengerList;
    /// Draws of a free point before the search settles for the last one drawn.
    static constexpr int kMaxSpawnDraws = 64;

    /// Creates `amount` passengers for the leg's next city and records them in the spawner contents.
    void Spawn(int amount, PassengerController* pc);
    /// Recreates one passenger per saved destination, without recording.
    void Spawn(const std::vector<std::string>& destinations, PassengerController* pc);
    bool Contains(const std::string& gateID) const;
    void RemovePassengerFromList(PassengerAI* passenger);
    engine::Vector3 GetSpawnPosition() const;

    void Awake() override;

private:
    PassengerAI* SpawnOne(PassengerController* pc, const std::string& src, const std::string& dest, bool wave);
};

/// Sets up the spawners of one loading of a track scene when it has loaded.
class PassengerSpawnerController : public engine::Behaviour {
public:
    engine::Ref<PassengerController> passengerController;
    std::vector<engine::Ref<PassengerSpawner>> spawners;
    engine::Ref<PassengerSpawner> stationSpawner;
    std::vector<engine::Ref<PassengerSpawner>> streetSpawners;
    engine::Ref<engine::GameObject> dropArea;
    int minPassengerSpawned = 2;
    int maxPassengerSpawned = 4;

    /// The first track from the active one back to the start that is not an in-between track.
    static std::string LegSourceCity();
    /// Sum of the saved leg amounts whose source is `city`.
    static int LegPassengerTotal(const std::string& city);

    void Initialize(const GameplayEvent::SceneLoaded& e);
    void SetupSpawners();
    void SpawnPassenger(int n);
    std::vector<PassengerSpawner*> ChooseSet(int k) const;
    static void HidePassengerSpawners(const std::vector<engine::Ref<PassengerSpawner>>& list);

    void Awake() override;
    void OnDestroy() override;

private:
    std::string EntryGate() const;
    int BoardingTracksOfLeg(const std::string& src) const;
};
