// Test fixture for the traffic package: a fresh engine, lane networks and traffic cars made in code.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "engine/packages/traffic/TSLaneBuilder.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/packages/traffic/TSNavigation.hpp"
#include "engine/packages/traffic/TSSimpleCar.hpp"
#include "engine/packages/traffic/TSTrafficAI.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace busgame::test {

class TrafficFixture : public ::testing::Test {
protected:
    TrafficFixture() : engine_(MakeOptions()) {}

    static engine::Engine::Options MakeOptions() {
        engine::Engine::Options o;
        o.inMemoryStore = true;
        o.randomSeed = 7;
        return o;
    }

    /// A straight lane along +z at x, from z0 to z1.
    static std::vector<engine::Vector3> Straight(float x, float z0, float z1) {
        return {engine::Vector3(x, 0, z0), engine::Vector3(x, 0, z1)};
    }

    engine::TSMainManager* MakeManager(engine::TSLaneData data) {
        engine::GameObject* object = engine::GameObject::Create("Lanes");
        auto* manager = object->AddComponent<engine::TSMainManager>();
        manager->data = std::make_shared<engine::TSLaneData>(std::move(data));
        return manager;
    }

    /// A traffic car as the templates build it: navigation, AI and simple car on the root, the body
    /// collider on a child on the "Traffic AI" layer.
    template <class AI = engine::TSTrafficAI>
    engine::GameObject* MakeCar(const char* name = "Car") {
        engine::GameObject* car = engine::GameObject::Create(name);
        car->AddComponent<engine::Rigidbody>();
        car->AddComponent<engine::TSNavigation>();
        car->AddComponent<AI>();
        car->AddComponent<engine::TSSimpleCar>();
        engine::GameObject* body = engine::GameObject::Create("Body", &car->transform());
        body->SetLayer(engine::LayerMask::NameToLayer("Traffic AI"));
        body->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(1.8f, 1.4f, 4.4f));
        return car;
    }

    engine::GameObject* PlaceCar(engine::TSMainManager& m, int lane, int point, const char* name = "Car") {
        engine::GameObject* car = MakeCar(name);
        EXPECT_TRUE(car->GetComponent<engine::TSNavigation>()->Place(m, lane, point));
        return car;
    }

    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / 0.02f + 0.5f);
        for (int i = 0; i < frames; ++i) engine_.Frame(0.02f);
    }

    /// Runs frames until `done` or the time is up; true when done.
    template <class Fn>
    bool RunUntil(float seconds, Fn done) {
        const int frames = static_cast<int>(seconds / 0.02f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            engine_.Frame(0.02f);
            if (done()) return true;
        }
        return false;
    }

    engine::Engine engine_;
};

}  // namespace busgame::test
