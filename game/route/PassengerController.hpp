// The passenger service of a career route; so far only its bus and the per-track and per-city records it keeps.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/JsonDatabase.hpp"

/// Created by the game controller on a new object named "PassengerController" when the gameplay
/// scene of a career route has loaded; lives until that scene ends.
class PassengerController : public engine::Behaviour {
public:
    /// The player's bus, given by Init.
    engine::Ref<engine::GameObject> targetBus;
    /// Per track id, the contents of that track's passenger spawners.
    std::map<std::string, std::vector<PassengerSpawnerInfo>> passengerSpawnerState;
    /// Per city id, "count|income" of the passengers paid for there.
    std::map<std::string, std::string> passengerDroppedInfo;
    /// The riding passengers' objects, in boarding order.
    std::vector<engine::Ref<engine::GameObject>> passengerOnBus;
    /// A waiting passenger is within reach of a door in this frame.
    bool isAnyPassengerNearPlayerBus = false;

    /// Keeps the bus.
    void Init(engine::GameObject* bus);
};
