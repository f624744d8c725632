// The spawner's pool and how it keeps cars on the road.
#include "engine/packages/traffic/TSTrafficSpawner.hpp"

#include <map>

#include "engine/core/Resources.hpp"
#include "tests/engine/packages/traffic/TrafficFixture.hpp"

namespace busgame::test {
namespace {

/// Counts enables, so that a re-used pool car is seen to run its enable again.
class EnableCounter : public engine::Behaviour {
public:
    int enables = 0;
    int awakes = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
};

class TSTrafficSpawnerTest : public TrafficFixture {
protected:
    TSTrafficSpawnerTest() {
        // Both templates carry the same parts and differ only in name, so the share test can tell
        // them apart by kind.
        for (const char* kind : {"Traffic/Sedan", "Traffic/Van"}) {
            engine::Resources::RegisterTemplate(kind, [](engine::GameObject& root) {
                root.AddComponent<engine::Rigidbody>();
                root.AddComponent<engine::TSNavigation>();
                root.AddComponent<engine::TSTrafficAI>();
                root.AddComponent<engine::TSSimpleCar>();
                root.AddComponent<EnableCounter>();
                engine::GameObject* body = engine::GameObject::Create("Body", &root.transform());
                body->SetLayer(engine::LayerMask::NameToLayer("Traffic AI"));
                body->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(1.8f, 1.4f, 4.4f));
            });
        }
        engine::TSLaneBuilder b;
        const int north = b.AddLane(Straight(0, -400, 400));
        const int south = b.AddLane(Straight(4, 400, -400));
        b.Link(north, false, south);
        manager = MakeManager(b.Build());
        // The road surface under the lanes.
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        // The box is 1 m thick, so a centre at -0.5 puts its top at y = 0, level with the lanes.
        ground->transform().SetPosition(engine::Vector3(0, -0.5f, 0));
        ground->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(100, 1, 900));
        engine::GameObject* object = engine::GameObject::Create("Spawner");
        spawner = object->AddComponent<engine::TSTrafficSpawner>();
        spawner->manager = manager;
        // The weights are 3 to 1. The null slot's 5 must drop out of the sum: the shares are 3/4
        // and 1/4, not 3/9 and 1/9.
        spawner->vehicles = {{engine::Resources::LoadTemplate("Traffic/Sedan"), 3},
                             {nullptr, 5},
                             {engine::Resources::LoadTemplate("Traffic/Van"), 1}};
    }

    static std::string Kind(engine::GameObject* car) { return car->name(); }

    engine::TSMainManager* manager;
    engine::TSTrafficSpawner* spawner;
};

TEST_F(TSTrafficSpawnerTest, ThePoolIsBuiltWholeAtOnceUnderTheContainerAndAnnouncedWhenTheSpawnerStarts) {
    spawner->totalCars = 12;
    spawner->amount = 0;
    std::vector<engine::GameObject*> announced;
    const auto token = engine::TSTrafficSpawner::TrafficSpawnerInitialized().Add(
        [&](engine::GameObject* box) { announced.push_back(box); });
    spawner->InitializeSpawner();
    // Before any frame: every car exists, woke once, and waits inactive in the container.
    engine::GameObject* box = engine::GameObject::Find("TrafficCarsContainer");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(spawner->container(), box);
    EXPECT_EQ(box->children().size(), 12u);
    EXPECT_EQ(spawner->pool().size(), 12u);
    for (const auto& ref : spawner->pool()) {
        ASSERT_TRUE(ref);
        EXPECT_FALSE(ref->activeSelf());
        EXPECT_EQ(ref->GetComponent<EnableCounter>()->awakes, 1);
    }
    // The listener has heard nothing yet although the pool is complete; the event waits for the
    // frame in which the spawner starts, so objects that subscribe before that still hear it.
    EXPECT_TRUE(announced.empty());
    Run(0.02f);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], box);
    // The event is static and outlives the test, while the listener refers to the local list, so
    // it has to be removed here.
    engine::TSTrafficSpawner::TrafficSpawnerInitialized().Remove(token);
}

TEST_F(TSTrafficSpawnerTest, KeepsTheWantedNumberOfCarsOnTheRoadAndReEnablesPooledCars) {
    spawner->totalCars = 10;
    spawner->amount = 6;
    spawner->InitializeSpawner();
    Run(2.0f);
    EXPECT_EQ(spawner->ActiveCount(), 6);
    for (const auto& ref : spawner->pool()) {
        if (!ref->activeSelf()) continue;
        const auto* nav = ref->GetComponent<engine::TSNavigation>();
        EXPECT_TRUE(nav->placed());
        const float d = engine::Vector3::Distance(ref->transform().position(), spawner->transform().position());
        // The cars have driven since they were placed, so 25 m of slack is allowed on both bounds.
        EXPECT_GE(d, spawner->spawnMinDistance - 25.0f);
        EXPECT_LE(d, spawner->spawnMaxDistance + 25.0f);
    }
    spawner->amount = 2;
    Run(1.0f);
    EXPECT_EQ(spawner->ActiveCount(), 2);
    spawner->amount = 10;
    Run(3.0f);
    EXPECT_EQ(spawner->ActiveCount(), 10);
    int reused = 0;
    // Going from 6 to 2 switches off at least four cars, and 10 wanted out of a pool of 10 needs
    // each of them again, so at least four are enabled a second time.
    for (const auto& ref : spawner->pool()) reused += ref->GetComponent<EnableCounter>()->enables >= 2 ? 1 : 0;
    EXPECT_GE(reused, 4) << "cars taken off the road come back through their enable";
}

TEST_F(TSTrafficSpawnerTest, NoCarIsPlacedOnThePlayer) {
    // The player's bus covers the whole northbound lane; the spawner puts every car on the other one.
    engine::GameObject* bus = engine::GameObject::Create("Bus");
    bus->SetLayer(engine::LayerMask::NameToLayer("Player"));
    // 800 m centred on z = 0 spans the lane from -400 to 400, while its 1.25 m half width leaves
    // the lane at x = 4 clear.
    bus->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(2.5f, 3, 800));
    bus->transform().SetPosition(engine::Vector3(0, 1.5f, 0));
    spawner->totalCars = 8;
    spawner->amount = 8;
    spawner->InitializeSpawner();
    Run(2.0f);
    EXPECT_EQ(spawner->ActiveCount(), 8);
    for (const auto& ref : spawner->pool()) EXPECT_EQ(ref->GetComponent<engine::TSNavigation>()->currentLane, 1);
}

TEST_F(TSTrafficSpawnerTest, EachKindTakesItsFrequencyShareOfThePool) {
    spawner->totalCars = 400;
    spawner->amount = 0;
    spawner->InitializeSpawner();
    std::map<std::string, int> counts;
    for (const auto& ref : spawner->pool()) ++counts[Kind(ref.get())];
    // Stops here if a kind is absent, because reading counts below with operator[] would quietly
    // add a zero entry.
    ASSERT_EQ(counts.size(), 2u) << "the empty slot is skipped";
    const int sedans = counts["Sedan(Clone)"];
    const int vans = counts["Van(Clone)"];
    EXPECT_EQ(sedans + vans, 400);
    // A tolerance of 0.06 is 24 cars out of 400, so 276 to 324 sedans pass.
    EXPECT_NEAR(sedans / 400.0, 0.75, 0.06);
    EXPECT_NEAR(vans / 400.0, 0.25, 0.06);
}

TEST_F(TSTrafficSpawnerTest, WhenTheLaneNetworkGoesTheCarsLeaveTheRoadAndNothingDangles) {
    spawner->totalCars = 6;
    spawner->amount = 6;
    spawner->InitializeSpawner();
    Run(1.0f);
    ASSERT_EQ(spawner->ActiveCount(), 6);
    // The network goes while six cars still stand on it, so they have to come off by themselves
    // rather than keep references into it.
    engine::Destroy(&manager->gameObject());
    Run(0.1f);
    EXPECT_EQ(spawner->ActiveCount(), 0);
    for (const auto& ref : spawner->pool()) EXPECT_FALSE(ref->GetComponent<engine::TSNavigation>()->placed());
    Run(1.0f);
    EXPECT_EQ(spawner->ActiveCount(), 0) << "no network, no spawning";
}

TEST_F(TSTrafficSpawnerTest, AHandAuthoredConnectorIntoAMissingLaneIsADeadEnd) {
    // The lane is filled in by hand, without the builder: ten points 4 m apart, from z = 0 to 36.
    engine::TSLane lane;
    for (int i = 0; i < 10; ++i) {
        engine::TSPoints p;
        p.point = engine::Vector3(50, 0, 4.0f * static_cast<float>(i));
        p.distanceToNextPoint = 4.0f;
        lane.points.push_back(p);
    }
    engine::TSLaneConnector broken;
    // 2 is the index this lane gets when it is appended behind the fixture's two; 17 names no lane
    // at all.
    broken.previousLane = 2;
    broken.nextLane = 17;
    lane.connectors.push_back(broken);
    manager->Lanes().push_back(lane);
    engine::GameObject* car = PlaceCar(*manager, 2, 1);
    Run(10.0f);
    // The position is the car's centre, so 2.2 m, half its length, is added to test the front
    // against the lane's end at 36.
    EXPECT_LT(car->transform().position().z + 2.2f, 36.0f + 0.1f);
    EXPECT_EQ(car->GetComponent<engine::TSNavigation>()->block, engine::TSNavigation::Block::DeadEnd);
}

}  // namespace
}  // namespace busgame::test
