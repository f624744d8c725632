// The lane-graph manager: where its lanes live and lane templates read without building them.
#include "engine/packages/traffic/TSMainManager.hpp"

#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Resources.hpp"
#include "tests/engine/packages/traffic/TrafficFixture.hpp"

namespace busgame::test {
namespace {

class TSMainManagerTest : public TrafficFixture {};

TEST_F(TSMainManagerTest, LanesComeFromTheDataAssetWhenOneIsSet) {
    engine::GameObject* object = engine::GameObject::Create("Lanes");
    auto* m = object->AddComponent<engine::TSMainManager>();
    m->lanes.resize(3);
    EXPECT_EQ(m->Lanes().size(), 3u);
    m->data = std::make_shared<engine::TSLaneData>();
    m->data->lanes.resize(1);
    EXPECT_EQ(m->Lanes().size(), 1u);
    // With a data asset set, SetLanes writes into the asset and leaves the component's own list at
    // its three lanes, so reads and writes go to the same place.
    m->SetLanes(std::vector<engine::TSLane>(5));
    EXPECT_EQ(m->data->lanes.size(), 5u);
    EXPECT_EQ(m->lanes.size(), 3u);
    // A point reference names lane, connector and point, with -1 as the connector for a point on
    // the lane itself. Lane 4 exists but has no points, and lane 9 lies past the five lanes; both
    // give null, so callers must check the result when the reference may not exist.
    EXPECT_EQ(m->Point({4, -1, 0}), nullptr);
    EXPECT_EQ(m->Point({9, -1, 0}), nullptr);
    EXPECT_EQ(m->Connector(0, 0), nullptr);
}

TEST_F(TSMainManagerTest, ATemplatesLanesAreReadableWithoutBuildingItAndEveryInstanceHasItsOwnCopy) {
    engine::TSLaneBuilder b;
    b.AddLane(Straight(0, 0, 40));
    b.AddLane(Straight(4, 40, 0));
    engine::TSMainManager::RegisterTemplate("SceneObjects/TestTrack/Lanes", b.Build(),
                                            [](engine::GameObject& root) { root.SetTag("TrafficManager"); });
    auto read = engine::TSMainManager::ReadTemplate("SceneObjects/TestTrack/Lanes");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->lanes.size(), 2u);
    // Reading the template gives access to its lanes without putting a manager into the scene.
    EXPECT_EQ(engine::FindObjectOfType<engine::TSMainManager>(), nullptr);
    EXPECT_EQ(engine::TSMainManager::ReadTemplate("SceneObjects/TestTrack/Missing"), nullptr);

    auto tmpl = engine::Resources::LoadTemplate("SceneObjects/TestTrack/Lanes");
    ASSERT_NE(tmpl, nullptr);
    engine::GameObject* first = engine::Instantiate(*tmpl);
    EXPECT_TRUE(first->CompareTag("TrafficManager"));
    auto* m1 = first->GetComponent<engine::TSMainManager>();
    ASSERT_NE(m1, nullptr);
    // Reservations are stored in the lane points themselves, so instances sharing lanes would
    // block each other's cars. The id written here must show up neither in the second instance nor
    // in the template data read earlier.
    m1->Point({0, -1, 3})->reservationID = 12;
    auto* m2 = engine::Instantiate(*tmpl)->GetComponent<engine::TSMainManager>();
    EXPECT_EQ(m2->Point({0, -1, 3})->reservationID, 0);
    EXPECT_EQ(read->lanes[0].points[3].reservationID, 0);
}

}  // namespace
}  // namespace busgame::test
