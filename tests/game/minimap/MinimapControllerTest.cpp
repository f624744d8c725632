// The minimap's road graph from a lane network, its search towards a destination and the nearest waypoint.
#include "game/minimap/MinimapController.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/Resources.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "game/minimap/MinimapIcon.hpp"
#include "game/core/EventManager.hpp"
#include "tests/game/minimap/MinimapFixture.hpp"

namespace {

class MinimapControllerTest : public MinimapFixture {
protected:
    std::vector<UserData> Chain(const WaypointPtr& from, bool guided) const {
        std::vector<UserData> out;
        for (WaypointPtr w = from; w && out.size() < 100; w = (guided ? w->prevManipulated : w->prev).lock()) {
            out.push_back(w->userData);
        }
        return out;
    }
    static float LinkLength(const Waypoint& into, const Waypoint& from) {
        for (const Link& link : into.connectedTo) {
            if (link.target == &from) return link.length;
        }
        return -1.0f;
    }
};

TEST_F(MinimapControllerTest, TheGraphHasAWaypointPerPointLinkedInTheDrivingDirection) {
    UseLanes(Fork());
    // Lane 0's three points, each connector's point followed by the entry of the lane it leads into,
    // lanes 1 and 2 reusing their entries, lane 2's connector, lane 3.
    ASSERT_EQ(minimap->waypoints.size(), 12u);
    const std::vector<UserData> order = {{0, -1, 0}, {0, -1, 1}, {0, -1, 2}, {0, 0, 0}, {1, -1, 0}, {0, 1, 0},
                                         {2, -1, 0}, {1, -1, 1}, {2, -1, 1}, {2, 0, 0}, {3, -1, 0}, {3, -1, 1}};
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_TRUE(minimap->waypoints[i]->userData == order[i]) << i;
    // A step takes the length of the point it arrives at.
    EXPECT_FLOAT_EQ(LinkLength(*Find(0, -1, 1), *Find(0, -1, 0)), 10.5f);
    EXPECT_FLOAT_EQ(LinkLength(*Find(0, -1, 2), *Find(0, -1, 1)), 5.0f);
    EXPECT_FLOAT_EQ(LinkLength(*Find(0, 0, 0), *Find(0, -1, 2)), 3.0f);
    EXPECT_FLOAT_EQ(LinkLength(*Find(0, 1, 0), *Find(0, -1, 2)), 4.0f);
    // Two connectors lead into lane 1: one entry, reached from both, at no cost.
    const WaypointPtr entry = Find(1, -1, 0);
    ASSERT_EQ(entry->connectedTo.size(), 2u);
    EXPECT_FLOAT_EQ(LinkLength(*entry, *Find(0, 0, 0)), 0.0f);
    EXPECT_FLOAT_EQ(LinkLength(*entry, *Find(2, 0, 0)), 0.0f);
    EXPECT_TRUE(Find(0, -1, 0)->connectedTo.empty());
    // Chunks of 100 m, in the order they are first needed: x from 0, x below 0, lane 3 far east.
    ASSERT_EQ(minimap->chunks.size(), 3u);
    EXPECT_EQ(minimap->chunks[0].waypoints.size(), 7u);
    EXPECT_EQ(minimap->chunks[0].pos, engine::Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(minimap->chunks[1].i, 999);
    EXPECT_EQ(minimap->chunks[1].pos, engine::Vector3(-100.0f, 0.0f, 0.0f));
    EXPECT_EQ(minimap->chunks[1].waypoints.size(), 3u);
    EXPECT_EQ(minimap->chunks[2].i, 1003);
}

TEST_F(MinimapControllerTest, TheSearchGivesEveryWaypointItsNextStepAndItsFloatCost) {
    UseLanes(Fork());
    const WaypointPtr destination = Find(1, -1, 1);
    minimap->Execute(destination, false);
    EXPECT_EQ(destination->len, 0.0f);
    EXPECT_TRUE(destination->prev.expired());
    // The costs add up in single precision from the destination backwards.
    float expected = 0.0f;
    for (float step : {10.0f, 0.0f, 3.0f, 5.0f, 10.5f}) expected += step;
    EXPECT_EQ(Find(0, -1, 0)->len, expected);
    EXPECT_EQ(Chain(Find(0, -1, 0), false),
              (std::vector<UserData>{{0, -1, 0}, {0, -1, 1}, {0, -1, 2}, {0, 0, 0}, {1, -1, 0}, {1, -1, 1}}));
    EXPECT_EQ(minimap->GetPath(Find(0, -1, 0)).size(), 6u);
    EXPECT_EQ(minimap->GetPath(Find(0, -1, 0), 2).size(), 2u);
    // Lane 3 cannot reach the destination at all.
    EXPECT_EQ(Find(3, -1, 0)->len, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(Find(3, -1, 1)->prev.expired());
}

TEST_F(MinimapControllerTest, LanesClosedToBusesStillLeadToTheDestinationAtTheLargestCost) {
    engine::TSLaneData lanes = Fork();
    lanes.lanes[0].vehicleType = 0;
    UseLanes(std::move(lanes));
    minimap->Execute(Find(1, -1, 1), false);
    EXPECT_EQ(Find(0, -1, 0)->len, 3.4028235e38f);
    EXPECT_EQ(Chain(Find(0, -1, 0), false).back(), (UserData{1, -1, 1}));
    EXPECT_EQ(Find(2, -1, 1)->len, 10.0f + 6.0f) << "the open way round lane 2 keeps its cost";
}

TEST_F(MinimapControllerTest, AGuidedSearchCostsTwiceOnTheGuidedRouteAndLeavesTheNormalResultAlone) {
    engine::TSLaneData lanes = Fork();
    lanes.lanes[2].vehicleType = kBusOnly;  // open to buses, off the guided route
    UseLanes(std::move(lanes));
    const WaypointPtr destination = Find(1, -1, 1);
    minimap->Execute(destination, false);
    const float normal = Find(0, -1, 0)->len;
    minimap->Execute(destination, true);
    EXPECT_EQ(Find(0, -1, 0)->len, 2.0f * normal);
    EXPECT_EQ(Find(2, -1, 1)->len, 3.4028235e38f) << "a bus-only lane is as costly as a closed one";
    EXPECT_EQ(Chain(Find(0, -1, 0), true), Chain(Find(0, -1, 0), false));
    EXPECT_FALSE(Find(0, -1, 0)->prev.expired()) << "the normal search's result stays";
}

TEST_F(MinimapControllerTest, TheNearestWaypointRunsTheBussWay) {
    // Chunk (0..100, 0..100): lane 0 north at x 40, lane 1 south at x 48. Chunks (300..400, 0..100) and
    // (300..400, 100..200): lanes 2 and 3, both north.
    engine::TSLaneData data;
    data.lanes.resize(4);
    data.lanes[0].points = {Point({40, 0, 10}, 10), Point({40, 0, 50}, 40), Point({40, 0, 90}, 40)};
    data.lanes[1].points = {Point({48, 0, 90}, 10), Point({48, 0, 50}, 40), Point({48, 0, 10}, 40)};
    data.lanes[2].points = {Point({340, 0, 10}, 10), Point({340, 0, 50}, 40), Point({340, 0, 90}, 40)};
    data.lanes[3].points = {Point({340, 0, 110}, 10), Point({340, 0, 150}, 40), Point({340, 0, 190}, 40)};
    UseLanes(data);
    struct Case {
        engine::Vector3 at;
        float yaw;
        UserData expected;  // connector index as it is after the query
    } cases[] = {
        {{47, 0, 50}, 10.0f, {0, -1, 1}},   // nearer the southbound lane, facing north
        {{41, 0, 50}, 170.0f, {1, -1, 1}},  // nearer the northbound lane, facing south
        // Facing south against every lane of the nearest chunk: the next nearest chunk fails too and
        // gives its nearest waypoint.
        {{340, 0, 95}, 180.0f, {3, -1, 0}},
        // 60 m from every waypoint: the result counts as a junction waypoint from now on.
        {{100, 0, 50}, 0.0f, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        const WaypointPtr w = minimap->GetNearestWaypoint(Pose(c.at, c.yaw));
        ASSERT_TRUE(w) << c.at.x << "," << c.at.z;
        EXPECT_TRUE(w->userData == c.expected) << c.at.x << "," << c.at.z << " gave " << w->userData.laneIndex << "/"
                                               << w->userData.connectorIndex << "/" << w->userData.pointIndex;
    }
}

TEST_F(MinimapControllerTest, TheTrackerKeepsItsWaypointWhileTheBusIsOffTheLanes) {
    UseLanes(Fork());
    minimap->Execute(Find(1, -1, 1), false);
    bus->transform().SetPosition({0.5f, 0.0f, 10.0f});
    minimap->TrackPlayer();
    EXPECT_EQ(minimap->PlayerWaypoint(), Find(0, -1, 1));
    bus->transform().SetPosition({2.0f, 0.0f, 24.0f});  // on the connector: no new waypoint there
    minimap->TrackPlayer();
    EXPECT_EQ(minimap->PlayerWaypoint(), Find(0, -1, 1));
    bus->transform().SetPosition({4.0f, 0.0f, 31.0f});
    minimap->TrackPlayer();
    EXPECT_EQ(minimap->PlayerWaypoint(), Find(1, -1, 0));
}

TEST_F(MinimapControllerTest, InitWithoutTheTracksLaneObjectKeepsThePreviousGraph) {
    engine::TSMainManager::RegisterTemplate("SceneObjects/MinimapTrack/Lanes", Fork());
    engine::Transform& from = Pose({0, 0, -5}, 0.0f);
    engine::Transform& to = Pose({4, 0, 41}, 0.0f);
    int changes = 0;
    minimap->OnDefaultPathChanged.Add([&changes] { ++changes; });
    minimap->Init("MinimapTrack", from, to, false);
    EXPECT_TRUE(Logged("Minimap Camera reference has not been assigned to Minimap Controller!"));
    EXPECT_TRUE(Logged("Minimap Mesh Creator has not been assigned!"));
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(minimap->waypoints.size(), 12u);
    EXPECT_EQ(Find(0, -1, 0)->len, 28.5f);
    minimap->Init("NoSuchTrack", from, to, false);
    EXPECT_TRUE(Logged("Lanes not found!"));
    EXPECT_EQ(minimap->waypoints.size(), 12u);
    EXPECT_EQ(changes, 1);
}

}  // namespace

namespace {

TEST_F(MinimapControllerTest, TheBusGetsOnePlayerIconForTheWholeRoute) {
    engine::Resources::RegisterTemplate("Minimap/TestIcon", [](engine::GameObject& root) { root.SetName("Icon"); });
    minimap->playerIconTemplate = engine::Resources::LoadTemplate("Minimap/TestIcon");
    for (int spawn = 0; spawn < 2; ++spawn) {
        EventManager::TriggerEvent(GameplayEvent::PlayerSpawnedOnPortal(SpawnAreaProperties{}));
        Step();
    }
    ASSERT_NE(minimap->PlayerIcon(), nullptr);
    EXPECT_EQ(minimap->PlayerIcon()->transform().parent(), &bus->transform());
    EXPECT_EQ(bus->transform().childCount(), 1);
}

}  // namespace

namespace {

TEST_F(MinimapControllerTest, AnotherPlayersCarGetsAnIconOfItsOwnColour) {
    engine::Resources::RegisterTemplate("Minimap/TestColourIcon", [](engine::GameObject& root) {
        root.SetName("Icon");
        auto material = engine::Material::FromShaderName("Unlit/Color");
        material->SetColor("_Color", {0.1f, 0.9f, 0.2f, 0.5f});
        root.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        root.AddComponent<MinimapIcon>();
    });
    minimap->playerIconTemplate = engine::Resources::LoadTemplate("Minimap/TestColourIcon");
    std::vector<engine::Color> colours;
    for (const char* name : {"RemoteCarA", "RemoteCarB"}) {
        engine::GameObject* car = engine::GameObject::Create(name);
        EventManager::TriggerEvent(MultiplayerEvents::NetworkCarComponentSetup(car));
        Step();
        ASSERT_EQ(car->transform().childCount(), 1) << name;
        auto* renderer = car->transform().GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        colours.push_back(renderer->materials()[0]->color());
        EXPECT_EQ(colours.back().a, 1.0f);
    }
    EXPECT_NE(colours[0], (engine::Color{0.1f, 0.9f, 0.2f, 0.5f})) << "the template's colour was replaced";
    EXPECT_NE(colours[0], colours[1]);
    EXPECT_EQ(bus->transform().childCount(), 0) << "the player's own bus gets no icon from it";
}

}  // namespace
