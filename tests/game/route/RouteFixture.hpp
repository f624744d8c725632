// Test fixture of route play in a bare scene: the game controller, a route of three tracks with its
// scene controller, and a bus body that the physics step carries into trigger boxes.
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/core/TagManager.hpp"
#include "game/route/RouteSceneController.hpp"
#include "support/GameFixture.hpp"

class RouteFixture : public GameFixture {
protected:
    /// Where the bus waits outside every trigger box.
    static constexpr engine::Vector3 kAway{0.0f, 0.0f, -500.0f};

    RouteFixture() {
        RegisterTestMenuScene("TestMain");
        EXPECT_TRUE(LoadMenuScene("TestMain"));
        gc = GameController::Instance();
        for (const char* name : {"Source", "Middle", "Destination"}) {
            gc->playerTracks->push_back(std::make_shared<MapMenu::MapTrack>(name, name, AreaType::CITY, false,
                                                                            "S-01", "", 0.0f, 0.0f, ""));
        }
        route = engine::GameObject::Create("SceneStreamer")->AddComponent<RouteSceneController>();
        gc->sceneController = route;
        bus = MakeBus();
        gc->playerBus = &bus->gameObject();
        Step();
    }

    /// A body tagged "Player" with a 2 x 3 x 10 box, facing +z, floating where it is put; its vehicle
    /// controller only measures the speed along its facing.
    engine::Rigidbody* MakeBus() {
        engine::GameObject* object = engine::GameObject::Create("Bus");
        object->SetTag(TagManager::Player);
        object->transform().SetPosition(kAway);
        object->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 3.0f, 10.0f});
        auto* body = object->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetAngularDrag(0.0f);
        object->AddComponent<engine::VehicleController>()->SetEnabled(false);
        return body;
    }

    /// A 10 x 6 x 2 trigger box at `position` facing `yaw`, with the tag.
    static engine::GameObject* MakeTrigger(const std::string& name, const std::string& tag,
                                           engine::Vector3 position, float yaw = 0.0f) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetTag(tag);
        object->transform().SetPosition(position);
        object->transform().SetEulerAngles({0.0f, yaw, 0.0f});
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize({10.0f, 6.0f, 2.0f});
        box->SetIsTrigger(true);
        return object;
    }

    /// Puts the bus at `position`, moving along its facing at `speed`, and steps one frame.
    void PlaceBus(engine::Vector3 position, float speed = 0.0f) {
        bus->transform().SetPosition(position);
        bus->SetVelocity(bus->transform().forward() * speed);
        Step();
    }

    /// Steps `seconds` of frames, holding the bus's speed along its facing.
    void Hold(float speed, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            bus->SetVelocity(bus->transform().forward() * speed);
            Step();
        }
    }

    GameController* gc = nullptr;
    RouteSceneController* route = nullptr;
    engine::Rigidbody* bus = nullptr;
};
