// The minimap's lines: one per lane and connector, the default path, and the guidance path's limits.
#include "game/minimap/MinimapMesh.hpp"

#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "game/minimap/MinimapCamera.hpp"
#include "tests/game/minimap/MinimapFixture.hpp"

namespace {

class MinimapMeshTest : public MinimapFixture {
protected:
    MinimapMeshTest() {
        engine::GameObject* root = engine::GameObject::Create("Drawing");
        mesh = root->AddComponent<MinimapMesh>();
        engine::GameObject* line = engine::GameObject::Create("Line", &root->transform());
        line->AddComponent<engine::LineRenderer>();
        line->SetActive(false);
        mesh->template_ = line;
        mesh->roadContainer = engine::GameObject::Create("Roads", &root->transform());
        mesh->startPath =
            engine::GameObject::Create("Default", &root->transform())->AddComponent<engine::LineRenderer>();
        mesh->highlighter =
            engine::GameObject::Create("Guide", &root->transform())->AddComponent<engine::LineRenderer>();
        engine::GameObject* cameraObject = engine::GameObject::Create("MinimapCamera");
        lens = cameraObject->AddComponent<engine::Camera>();
        lens->orthographic = true;
        lens->orthographicSize = 1000.0f;
        lens->SetAspect(1.0f);
        cameraObject->transform().SetPosition({0.0f, 50.0f, 0.0f});
        cameraObject->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        minimap->minimapCamera = cameraObject->AddComponent<MinimapCamera>();
        minimap->meshCreator = mesh;
    }

    /// One straight lane north along x 0 with `points` points a metre apart, and a second one beside
    /// it (x 3) that joins the first's end through a connector.
    static engine::TSLaneData Straight(int points) {
        engine::TSLaneData data;
        data.lanes.resize(2);
        for (int i = 0; i < points; ++i)
            data.lanes[0].points.push_back(Point({0.0f, 0.0f, static_cast<float>(i)}, 1.0f));
        for (int i = 0; i < 10; ++i) data.lanes[1].points.push_back(Point({3.0f, 0.0f, static_cast<float>(i)}, 1.0f));
        data.lanes[1].connectors.resize(1);
        data.lanes[1].connectors[0].points = {Point({1.5f, 0.0f, 11.0f}, 2.0f)};
        data.lanes[1].connectors[0].nextLane = 0;
        for (auto& lane : data.lanes) lane.vehicleType = kBusAndGuided;
        return data;
    }
    void Build(engine::TSLaneData data) {
        UseLanes(std::move(data));
        mesh->Init(*minimap);
        Step();  // the old lines go at the end of the frame
    }

    MinimapMesh* mesh = nullptr;
    engine::Camera* lens = nullptr;
};

TEST_F(MinimapMeshTest, EveryLaneAndConnectorGetsALineAndARebuildReplacesThem) {
    Build(Straight(20));
    const engine::Transform& roads = mesh->roadContainer->transform();
    ASSERT_EQ(roads.childCount(), 3);
    const auto* first = roads.GetChild(0)->GetComponent<engine::LineRenderer>();
    EXPECT_TRUE(roads.GetChild(0)->gameObject().activeSelf());
    ASSERT_EQ(first->positionCount(), 20);
    EXPECT_EQ(first->GetPosition(19), engine::Vector3(0.0f, 0.0f, 19.0f));
    EXPECT_EQ(roads.GetChild(2)->GetComponent<engine::LineRenderer>()->positionCount(), 1);
    Build(Straight(5));
    EXPECT_EQ(roads.childCount(), 3);
    EXPECT_EQ(roads.GetChild(0)->GetComponent<engine::LineRenderer>()->positionCount(), 5);
}

TEST_F(MinimapMeshTest, TheGuidancePathHoldsAtMostFiftyOnePointsAndEndsOutOfView) {
    Build(Straight(200));
    minimap->Execute(Find(0, -1, 199), false);
    mesh->DrawPath(Find(0, -1, 0));
    EXPECT_EQ(mesh->highlighter->positionCount(), 51);
    EXPECT_EQ(mesh->activePath.size(), 51u) << "one beyond the last point drawn";
    EXPECT_EQ(mesh->activePath.front(), Find(0, -1, 1));
    EXPECT_EQ(minimap->GetPath().size(), 51u);
    // A view 20 m across (x and z within 10 m of the camera at the origin): a viewport coordinate of
    // 1.25 lies 15 m north, so the point 16 m out is the last one drawn.
    lens->orthographicSize = 10.0f;
    mesh->DrawPath(Find(0, -1, 0));
    EXPECT_EQ(mesh->highlighter->positionCount(), 17);
    EXPECT_EQ(mesh->highlighter->GetPosition(16), engine::Vector3(0.0f, 0.0f, 16.0f));
    mesh->DrawPath(nullptr);
    EXPECT_EQ(mesh->highlighter->positionCount(), 0);
    EXPECT_TRUE(mesh->activePath.empty());
}

TEST_F(MinimapMeshTest, AGuidancePathOffTheGuidedDefaultPathFollowsTheNormalRoute) {
    Build(Straight(20));
    // The guided default path runs up lane 0 from its middle; lane 1 joins lane 0 before that stretch.
    const WaypointPtr destination = Find(0, -1, 19);
    minimap->Execute(destination, true);
    minimap->Execute(destination, false);
    mesh->DrawDefaultPath(Find(0, -1, 10), true);
    ASSERT_EQ(mesh->startPath->positionCount(), 10);
    EXPECT_TRUE(mesh->FollowsGuidedRoute(*Find(0, -1, 12)));
    EXPECT_FALSE(mesh->FollowsGuidedRoute(*Find(1, -1, 2))) << "lane 1 is not on the drawn default path";
    // Break the guided chain at lane 1: only the normal route still leads on from there.
    for (const WaypointPtr& w : minimap->waypoints) {
        if (w->userData.laneIndex == 1) w->prevManipulated.reset();
    }
    mesh->DrawPath(Find(1, -1, 2));
    EXPECT_EQ(mesh->highlighter->positionCount(), 8 + 1 + 20);
    mesh->DrawDefaultPath(Find(1, -1, 2), false);
    EXPECT_FALSE(mesh->DefaultPathManipulation());
    EXPECT_EQ(mesh->startPath->positionCount(), 29);
}

}  // namespace
