// Gate lookups of a track's scene data, and where the route scene controller places an arriving bus.
#include "game/route/RouteSceneData.hpp"

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/route/RouteScenePortal.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// Builds a track's gates in memory and checks what RouteSceneData makes of them and where
// RouteSceneController puts a bus that arrives at one. AddGate only appends a gate and its portal
// object to the list, so Initialize has to run before poses, lookups or portal components are
// read. The last test skips Initialize and writes the gate poses by hand, because it passes the
// gates straight to the controller.
class RouteSceneDataTest : public busgame::test::EngineFixture {
protected:
    // The pose goes on the portal object alone; the gate's own position and angles stay unset
    // until Initialize copies them.
    std::shared_ptr<Gate> AddGate(const std::string& id, engine::Vector3 position, float yaw, float roadWidth) {
        auto gate = std::make_shared<Gate>();
        gate->id = id;
        gate->roadWidth = roadWidth;
        gate->deadZone = 2.0f;
        engine::GameObject* portal = engine::GameObject::Create("Portal " + id);
        portal->transform().SetPosition(position);
        portal->transform().SetEulerAngles({0.0f, yaw, 0.0f});
        gate->portal = engine::Ref<engine::GameObject>(portal);
        data->gates.push_back(gate);
        return gate;
    }

    RouteSceneData* data = engine::GameObject::Create("SceneData")->AddComponent<RouteSceneData>();
};

TEST_F(RouteSceneDataTest, InitializeCopiesPortalPosesAndPortalsReportHits) {
    auto road = AddGate("G-01", {10.0f, 0.0f, 20.0f}, 90.0f, 12.0f);
    auto bare = std::make_shared<Gate>();
    bare->id = "G-09";
    data->gates.push_back(bare);
    int hits = 0;
    data->OnHit.Add([&hits] { ++hits; });
    data->Initialize();
    data->Initialize();  // a track loaded again must not report a hit twice

    EXPECT_EQ(road->position, (engine::Vector3{10.0f, 0.0f, 20.0f}));
    EXPECT_NEAR(road->activeEulerAngles.y, 90.0f, 1e-3f);
    EXPECT_TRUE(log.Contains("Gate:G-09 has no portal gameobject"));
    // A gate without a portal is logged and kept out of the lookup, so asking for its id gives
    // null and a second log line.
    EXPECT_EQ(data->GetGate("G-09"), nullptr);
    EXPECT_TRUE(log.Contains("Gate not found in gateLookup: G-09"));
    auto* portal = road->portal->GetComponent<RouteScenePortal>();
    ASSERT_NE(portal, nullptr);
    EXPECT_TRUE(road->portal->GetComponent<engine::BoxCollider>()->isTrigger());
    // The portal component and its trigger box come from Initialize, as AddGate creates a plain
    // object. OnHit is called directly, with no bus driving in; a second subscription from the
    // second Initialize would make the count 2.
    portal->OnHit();
    EXPECT_EQ(hits, 1);
}

TEST_F(RouteSceneDataTest, LookupsFollowArrayOrderAndOpenGates) {
    auto first = AddGate("G-01", {0.0f, 0.0f, 10.0f}, 0.0f, 12.0f);
    auto second = AddGate("G-02", {0.0f, 0.0f, -10.0f}, 180.0f, 12.0f);
    auto terminal = AddGate("S-01", {50.0f, 0.0f, 0.0f}, 0.0f, 0.0f);
    second->isEntryDestScene = "Beta";
    data->Initialize();
    EXPECT_EQ(terminal->signPostText, "Terminal");
    EXPECT_TRUE(terminal->portal->activeSelf()) << "outside the career the terminal stays";

    // The player stands at the origin, 10 from both G-01 and G-02 and 50 from S-01, so the first
    // two tie.
    engine::GameObject* player = engine::GameObject::Create("Player");
    EXPECT_EQ(data->GetNearestGate(player->transform()), first) << "a tie keeps the earlier gate";
    EXPECT_EQ(data->GetEntryGate("Beta"), second);
    EXPECT_EQ(data->GetEntryGate(), nullptr);
    EXPECT_EQ(data->GetExitGate(), first);
    first->Close();
    EXPECT_EQ(data->GetExitGate(), second) << "a closed gate is no way out";
    // Only the ids passed in are left out: G-01 is closed by now and is still returned, and list
    // order is kept.
    EXPECT_EQ(data->GetGateExcept({"G-02"}), (std::vector<std::shared_ptr<Gate>>{first, terminal}));
    player->transform().SetPosition({200000.0f, 0.0f, 0.0f});
    EXPECT_EQ(data->GetNearestGate(player->transform()), nullptr);

    const engine::Vector3 turned = RouteSceneData::Turn180({0.0f, 30.0f, 0.0f}, engine::Vector3::up());
    EXPECT_NEAR(turned.y, 210.0f, 1e-3f);
}

TEST_F(RouteSceneDataTest, ArrivingBusKeepsItsSideOfTheRoad) {
    RouteSceneController* route = engine::GameObject::Create("SceneStreamer")->AddComponent<RouteSceneController>();
    auto from = std::make_shared<Gate>();
    from->position = engine::Vector3::zero();
    from->activeEulerAngles = {0.0f, 0.0f, 0.0f};
    auto to = AddGate("G-01", {100.0f, 0.0f, 50.0f}, 90.0f, 12.0f);
    to->position = {100.0f, 3.0f, 50.0f};
    to->activeEulerAngles = {0.0f, 90.0f, 0.0f};
    engine::GameObject* player = engine::GameObject::Create("Player");

    struct Case {
        engine::Vector3 bus;
        float side;
    };
    // Offset = dead zone / 2 + (road width - dead zone) / 4 = 1 + 2.5; right of a gate facing +x is -z.
    for (const Case& c : {Case{{4.0f, 0.0f, 2.0f}, 1.0f}, Case{{-4.0f, 0.0f, 2.0f}, -1.0f},
                          Case{{0.0f, 5.0f, 2.0f}, -1.0f}}) {
        player->transform().SetPosition(c.bus);
        // `to` has to stay unchanged, since the next pass shifts from the same z of 50. A bus at x
        // 4 is right of `from`, which gives 50 - 3.5 = 46.5; x -4 gives 53.5, and x 0 counts as
        // left. The bus's height of 5 is not carried over: y stays the gate's 3.
        auto actual = route->GetActualGate(from, to, player->transform());
        EXPECT_EQ(actual->id, "G-01");
        EXPECT_NEAR(actual->position.x, 100.0f, 1e-3f);
        EXPECT_NEAR(actual->position.z, 50.0f - 3.5f * c.side, 1e-3f) << c.bus.x;
        EXPECT_NEAR(actual->position.y, 3.0f, 1e-3f);
        EXPECT_NEAR(actual->activeEulerAngles.y, 90.0f, 1e-3f);
    }
    EXPECT_EQ(route->GetActualGate(nullptr, to, player->transform()), to) << "the first load stands on the gate";
}

}  // namespace
