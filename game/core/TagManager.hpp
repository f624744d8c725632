// Object tags used by the game; each constant is named after its tag.
#pragma once

struct TagManager {
    static constexpr const char* Player = "Player";
    static constexpr const char* OtherPlayer = "OtherPlayer";
    static constexpr const char* Passenger = "Passenger";
    static constexpr const char* RestorePoint = "RestorePoint";
    static constexpr const char* TrafficCar = "TrafficCar";
    static constexpr const char* DestinationPoint = "DestinationPoint";
    static constexpr const char* DropPoint = "DropPoint";
    static constexpr const char* PickupPoint = "PickupPoint";
    static constexpr const char* SceneData = "SceneData";
    static constexpr const char* Spawner = "Spawner";
    static constexpr const char* SceneStreamer = "SceneStreamer";
    static constexpr const char* AccessoryObject = "AccessoryObject";
    /// Tag of the traffic system's manager object in a track scene.
    static constexpr const char* TrafficManager = "TrafficManager";
};
