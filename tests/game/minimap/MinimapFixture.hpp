// Test fixture of the minimap: the game controller with a route scene controller, a bus to track, and
// a small lane network registered as a track's lane-network object.
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "game/core/GameController.hpp"
#include "game/minimap/MinimapController.hpp"
#include "game/route/RouteSceneController.hpp"
#include "support/GameFixture.hpp"

class MinimapFixture : public GameFixture {
protected:
    static constexpr int kBusAndGuided = (1 << 1) | (1 << 5);
    static constexpr int kBusOnly = 1 << 1;

    MinimapFixture() {
        RegisterTestMenuScene("TestMain");
        EXPECT_TRUE(LoadMenuScene("TestMain"));
        gc = GameController::Instance();
        route = engine::GameObject::Create("SceneStreamer")->AddComponent<RouteSceneController>();
        gc->sceneController = route;
        bus = engine::GameObject::Create("Bus");
        gc->playerBus = bus;
        minimap = engine::GameObject::Create("Minimap")->AddComponent<MinimapController>();
        minimap->objectName = "Lanes";
        route->minimapController = minimap;
        Step();
    }

    static engine::TSPoints Point(engine::Vector3 at, float distance) {
        engine::TSPoints p;
        p.point = at;
        p.distanceToNextPoint = distance;
        return p;
    }

    /// Lane 0 runs north to a fork: connector 0 leads right into lane 1, connector 1 left into lane 2,
    /// whose connector 0 leads into lane 1 as well. Lane 3 stands apart.
    static engine::TSLaneData Fork() {
        engine::TSLaneData data;
        data.lanes.resize(4);
        auto& l0 = data.lanes[0];
        l0.points = {Point({0, 0, 0}, 10.0f), Point({0, 0, 10}, 10.5f), Point({0, 0, 20}, 5.0f)};
        l0.connectors.resize(2);
        l0.connectors[0].points = {Point({2, 0, 25}, 3.0f)};
        l0.connectors[0].nextLane = 1;
        l0.connectors[0].direction = engine::TSConnectorDirection::Right;
        l0.connectors[0].endPointB = {4, 0, 30};
        l0.connectors[1].points = {Point({-2, 0, 25}, 4.0f)};
        l0.connectors[1].nextLane = 2;
        l0.connectors[1].direction = engine::TSConnectorDirection::Left;
        l0.connectors[1].endPointB = {-4, 0, 30};
        l0.endPointB = {0, 0, 20};
        auto& l1 = data.lanes[1];
        l1.points = {Point({4, 0, 30}, 10.0f), Point({4, 0, 40}, 10.0f)};
        auto& l2 = data.lanes[2];
        l2.points = {Point({-4, 0, 30}, 10.0f), Point({-4, 0, 40}, 10.0f)};
        l2.connectors.resize(1);
        l2.connectors[0].points = {Point({0, 0, 45}, 6.0f)};
        l2.connectors[0].nextLane = 1;
        auto& l3 = data.lanes[3];
        l3.points = {Point({300, 0, 0}, 10.0f), Point({300, 0, 10}, 10.0f)};
        for (auto& lane : data.lanes) lane.vehicleType = kBusAndGuided;
        return data;
    }

    /// Builds the minimap's graph from `lanes` (as the set-up of a track does it).
    void UseLanes(engine::TSLaneData lanes) {
        minimap->trafficManager = std::make_shared<const engine::TSLaneData>(std::move(lanes));
        minimap->GetWaypointData(*minimap->trafficManager);
    }

    WaypointPtr Find(int lane, int connector, int point) const {
        for (const WaypointPtr& w : minimap->waypoints) {
            if (w->userData.laneIndex == lane && w->userData.connectorIndex == connector &&
                w->userData.pointIndex == point) {
                return w;
            }
        }
        return nullptr;
    }

    /// A transform at `at` facing `yaw` degrees.
    engine::Transform& Pose(engine::Vector3 at, float yaw) {
        engine::GameObject* object = engine::GameObject::Create("Pose");
        object->transform().SetPosition(at);
        object->transform().SetEulerAngles({0.0f, yaw, 0.0f});
        return object->transform();
    }

    GameController* gc = nullptr;
    RouteSceneController* route = nullptr;
    engine::GameObject* bus = nullptr;
    MinimapController* minimap = nullptr;
};
