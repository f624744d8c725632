// Culling groups: spheres seen from a camera within a distance band, reported only on a change.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/streaming/StreamingLoadingScreen.hpp"
#include "engine/packages/terrain/Terrain.hpp"
#include "engine/render/Camera.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class CullingGroupTest : public busgame::test::EngineFixture {};

TEST_F(CullingGroupTest, SpheresAreVisibleInViewAndInsideTheBandAndChangesAreReported) {
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    // With the camera at the origin looking along +z and a band of 100, the second sphere is
    // behind it and the third starts at 150 - 1 = 149, too far. The fourth starts at 99 - 2 = 97,
    // so it counts as inside.
    std::vector<BoundingSphere> spheres = {{{0, 0, 50}, 1}, {{0, 0, -50}, 1}, {{0, 0, 150}, 1}, {{0, 0, 99}, 2}};
    CullingGroup group;
    group.targetCamera = engine::Ref<engine::Camera>(camera);
    group.SetBoundingSpheres(&spheres);
    group.SetBoundingSphereCount(4);
    group.SetBoundingDistances({100.0f});
    group.SetDistanceReferencePoint(&camera->transform());
    std::vector<CullingGroupEvent> events;
    group.onStateChanged = [&](const CullingGroupEvent& e) { events.push_back(e); };
    group.Update();
    EXPECT_TRUE(group.IsVisible(0));
    EXPECT_FALSE(group.IsVisible(1)) << "behind the camera";
    EXPECT_FALSE(group.IsVisible(2)) << "past the band";
    EXPECT_TRUE(group.IsVisible(3)) << "its near side is inside the band";
    // Spheres 0 and 3 turned visible. Spheres 1 and 2 count as hidden from the start, so staying
    // hidden produces no event.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].index, 0);
    EXPECT_TRUE(events[0].isVisible);
    group.Update();
    EXPECT_EQ(events.size(), 2u) << "no change, no report";

    camera->transform().SetEulerAngles({0, 180, 0});
    group.Update();
    EXPECT_FALSE(group.IsVisible(0));
    EXPECT_TRUE(group.IsVisible(1));
    // The half turn hides spheres 0 and 3 and shows sphere 1, which adds three events to the first
    // two. Sphere 2 is now behind the camera but was already hidden, so it adds none.
    EXPECT_EQ(events.size(), 5u);

    group.Dispose();
    group.Update();
    // Sphere 1 was visible just before Dispose; it now reads as hidden, yet that change is not
    // reported as an event.
    EXPECT_FALSE(group.IsVisible(1));
    EXPECT_EQ(events.size(), 5u);
}

TEST_F(CullingGroupTest, LoadingScreenCompletionReachesItsListenersUntilTheyAreRemoved) {
    GameObject* object = GameObject::Create("Loading");
    auto* screen = object->AddComponent<StreamingLoadingScreen>();
    int heard = 0;
    screen->onDone.Add([&] { ++heard; });
    screen->Complete();
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(object->activeSelf());
    screen->onDone.Clear();
    // Completing a second time shows that Clear took the listener off: the count stays at 1.
    screen->Complete();
    EXPECT_EQ(heard, 1);
}

}  // namespace
