// Simple-car physics: limits, forced throttle, brake lamp, and cars that never drive into each other.
#include "engine/packages/traffic/TSSimpleCar.hpp"

#include <cmath>

#include "engine/physics/PhysicsCallbacks.hpp"
#include "tests/engine/packages/traffic/TrafficFixture.hpp"

namespace busgame::test {
namespace {

/// Counts the physics contacts of a trigger box the size of the car body.
class ContactCounter : public engine::Behaviour, public engine::PhysicsCallbacks {
public:
    int contacts = 0;
    void OnTriggerEnter(engine::Collider& other) override {
        if (other.gameObject().name() == "Body") ++contacts;
    }
};

class TSSimpleCarTest : public TrafficFixture {};

TEST_F(TSSimpleCarTest, SpeedGrowsAtMostByTheAccelerationUpToTheLimitAndForcingLiftsTheThrottleOnly) {
    engine::TSLaneBuilder b;
    b.AddLane(Straight(0, 0, 2000), 30.0f);
    engine::TSMainManager* m = MakeManager(b.Build());
    engine::GameObject* car = PlaceCar(*m, 0, 1);
    auto* simple = car->GetComponent<engine::TSSimpleCar>();
    simple->maxAcceleration = 2.0f;
    simple->maxSpeed = 10.0f;
    Run(1.0f);
    // One second at 2 m/s² can add no more than 2 m/s; the lower bound shows that the car did pull
    // away.
    EXPECT_LE(simple->speed, 2.0f + 1e-3f);
    EXPECT_GT(simple->speed, 1.0f);
    // Going from 0 to 10 m/s at 2 m/s² takes 5 s, so 15 s leave ample time to settle at the limit.
    Run(15.0f);
    EXPECT_NEAR(simple->speed, 10.0f, 1e-3f);
    const float v = engine::Vector3::Distance(car->GetComponent<engine::Rigidbody>()->velocity(), engine::Vector3::zero());
    EXPECT_NEAR(v, 10.0f, 0.2f) << "the body moves at the car's speed";

    simple->useForcedThrottle = true;
    simple->forcedThrottle = 10000.0f;
    simple->maxAcceleration = 10000.0f;
    simple->maxSpeed = 10000.0f;
    Run(1.0f);
    // Starting from 10 m/s, one second adds just peakAcceleration, not the 10000 that was asked
    // for.
    EXPECT_NEAR(simple->speed, 10.0f + simple->peakAcceleration, 0.01f) << "the vehicle's own acceleration still holds";
    Run(4.0f);
    EXPECT_NEAR(simple->speed, simple->topSpeed, 1e-3f) << "and so does its top speed";
}

TEST_F(TSSimpleCarTest, TheBrakeLampFollowsTheBrake) {
    engine::TSLaneBuilder b;
    b.AddLane(Straight(0, 0, 300));
    engine::TSMainManager* m = MakeManager(b.Build());
    // An id that belongs to no car here, placed on the lane's point 20, makes the car stop before
    // it as if another vehicle stood there.
    m->Point({0, -1, 20})->reservationID = 3;
    engine::GameObject* car = PlaceCar(*m, 0, 1);
    auto* simple = car->GetComponent<engine::TSSimpleCar>();
    std::vector<bool> lamp;
    simple->onBrakeLampChanged = [&](bool on) { lamp.push_back(on); };
    Run(1.0f);
    EXPECT_FALSE(simple->brakeLamp);
    Run(20.0f);
    EXPECT_TRUE(simple->brakeLamp);
    m->Point({0, -1, 20})->reservationID = 0;
    Run(3.0f);
    EXPECT_FALSE(simple->brakeLamp);
    // The callback may fire more often while the car creeps up, so only the first change, on, and
    // the last, off, are fixed.
    ASSERT_GE(lamp.size(), 2u);
    EXPECT_TRUE(lamp.front());
    EXPECT_FALSE(lamp.back());
}

TEST_F(TSSimpleCarTest, AFastCarBehindASlowOneOnALoopNeverTouchesIt) {
    // A closed loop: two straights joined by half circles at both ends.
    engine::TSLaneBuilder b;
    std::vector<engine::Vector3> east = {engine::Vector3(0, 0, 0), engine::Vector3(0, 0, 200)};
    // One straight runs up at x = 0 and the other down at x = 40, so a lap is 2 * 200 m plus two
    // half circles of 20 m radius, about 526 m.
    std::vector<engine::Vector3> west = {engine::Vector3(40, 0, 200), engine::Vector3(40, 0, 0)};
    const int up = b.AddLane(east);
    const int down = b.AddLane(west);
    b.Connect(up, down, engine::TSConnectorDirection::Right);
    b.Connect(down, up, engine::TSConnectorDirection::Right);
    engine::TSMainManager* m = MakeManager(b.Build());
    engine::GameObject* slow = PlaceCar(*m, up, 20, "Slow");
    engine::GameObject* fast = PlaceCar(*m, up, 2, "Fast");
    slow->GetComponent<engine::TSSimpleCar>()->maxSpeed = 5.0f;
    fast->GetComponent<engine::TSSimpleCar>()->maxSpeed = 15.0f;
    // With lane changes off, the fast car can only follow, so the run tests the gap and not an
    // overtaking.
    fast->GetComponent<engine::TSTrafficAI>()->allowLaneChanges = false;
    // The fast car carries a trigger the size of its body that counts what it touches.
    engine::GameObject* sensor = engine::GameObject::Create("Sensor", &fast->transform());
    auto* box = sensor->AddComponent<engine::BoxCollider>();
    box->SetSize(engine::Vector3(1.8f, 1.4f, 4.4f));
    box->SetIsTrigger(true);
    auto* counter = fast->AddComponent<ContactCounter>();

    float closest = 1e9f;
    float travelled = 0.0f;
    engine::Vector3 last = fast->transform().position();
    // 9000 steps of 0.02 s make 180 s. The slow car at 5 m/s covers at most about 900 m in that
    // time, and the follower is tied to that, which leaves the 800 m below within reach and still
    // beyond one lap.
    for (int i = 0; i < 180 * 50; ++i) {
        engine_.Frame(0.02f);
        const engine::Vector3 now = fast->transform().position();
        travelled += engine::Vector3::Distance(now, last);
        last = now;
        closest = std::min(closest, engine::Vector3::Distance(now, slow->transform().position()));
    }
    EXPECT_EQ(counter->contacts, 0);
    EXPECT_GT(travelled, 800.0f) << "both cars went round the loop more than once";
    EXPECT_LT(closest, 12.0f) << "the fast car caught up and queued behind";
    // Bodies are 4.4 m long; the follower keeps the release margin and its stop margin besides.
    EXPECT_GT(closest, 4.4f + 1.4f);

    // The sensor does count: placed on the slow car it touches at once.
    sensor->transform().SetPosition(slow->transform().position());
    // A positive control: a trigger that could not fire would also have given zero contacts above.
    Run(0.1f);
    EXPECT_GT(counter->contacts, 0);
}

/// Counts contacts with the bodies of other cars.
class OtherBodyCounter : public engine::Behaviour, public engine::PhysicsCallbacks {
public:
    int contacts = 0;
    void OnTriggerEnter(engine::Collider& other) override {
        // The trigger overlaps the car's own body all the time, so bodies below this counter's
        // root are left out.
        if (other.gameObject().name() == "Body" && !other.transform().IsChildOf(transform())) ++contacts;
    }
};

TEST_F(TSSimpleCarTest, CarsThroughASplitAndAMergeNeverTouchOverALongRun) {
    // One shared stretch; at its end the road splits into two loops that merge again at its start.
    engine::TSLaneBuilder b;
    // A lap is the shared 120 m, one 160 m side and two links of at least 36 m each, so at least
    // 352 m.
    const int shared = b.AddLane({engine::Vector3(0, 0, 0), engine::Vector3(0, 0, 120)});
    const int east = b.AddLane({engine::Vector3(30, 0, 140), engine::Vector3(30, 0, -20)});
    const int west = b.AddLane({engine::Vector3(-30, 0, 140), engine::Vector3(-30, 0, -20)});
    b.Connect(shared, east, engine::TSConnectorDirection::Right);
    b.Connect(shared, west, engine::TSConnectorDirection::Left);
    b.Connect(east, shared, engine::TSConnectorDirection::Right);
    b.Connect(west, shared, engine::TSConnectorDirection::Left);
    engine::TSMainManager* m = MakeManager(b.Build());
    std::vector<engine::GameObject*> cars;
    std::vector<OtherBodyCounter*> counters;
    const int starts[][2] = {{shared, 2}, {shared, 14}, {shared, 26}, {east, 4}, {east, 20}, {west, 4}, {west, 20}, {east, 34}};
    for (std::size_t i = 0; i < std::size(starts); ++i) {
        engine::GameObject* car = PlaceCar(*m, starts[i][0], starts[i][1]);
        // Top speeds go 7, 9, 11, 13 and round again, so faster cars keep closing on slower ones.
        car->GetComponent<engine::TSSimpleCar>()->maxSpeed = 7.0f + 2.0f * static_cast<float>(i % 4);
        engine::GameObject* sensor = engine::GameObject::Create("Sensor", &car->transform());
        auto* box = sensor->AddComponent<engine::BoxCollider>();
        box->SetSize(engine::Vector3(1.8f, 1.4f, 4.4f));
        box->SetIsTrigger(true);
        counters.push_back(car->AddComponent<OtherBodyCounter>());
        cars.push_back(car);
    }
    std::vector<int> merges(cars.size(), 0);
    std::vector<int> lastLane(cars.size(), -1);
    for (int frame = 0; frame < 240 * 50; ++frame) {
        engine_.Frame(0.02f);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const int lane = cars[i]->GetComponent<engine::TSNavigation>()->currentLane;
            // A merge is the frame a car comes onto the shared lane from another. The -1 start
            // value keeps the three cars that begin there from counting one at once.
            if (lane == shared && lastLane[i] != shared && lastLane[i] != -1) ++merges[i];
            lastLane[i] = lane;
        }
    }
    int contacts = 0;
    for (OtherBodyCounter* c : counters) contacts += c->contacts;
    EXPECT_EQ(contacts, 0);
    // At 7 m/s a free run of 240 s is 1680 m, fewer than five laps; asking for three merges leaves
    // room for queuing, and fails if the traffic locks up, which no contact count would show.
    for (std::size_t i = 0; i < cars.size(); ++i) EXPECT_GE(merges[i], 3) << "car " << i << " kept going round";
}

/// While its navigation overtakes, the car's throttle is forced with every limit lifted, as game code does.
class OvertakeBooster : public engine::Behaviour {
public:
    void Update() override {
        auto* simple = gameObject().GetComponent<engine::TSSimpleCar>();
        const bool boost = gameObject().GetComponent<engine::TSNavigation>()->overtaking;
        if (boost) {
            // Saved only on the first boosted frame; on a later one the limits already read 10000,
            // and saving that would lose the real ones.
            if (!simple->useForcedThrottle) saved = {simple->maxAcceleration, simple->maxSpeed};
            simple->useForcedThrottle = true;
            simple->forcedThrottle = simple->maxAcceleration = simple->maxSpeed = 10000.0f;
        } else if (simple->useForcedThrottle) {
            // useForcedThrottle doubles as the mark that saved holds values, so clearing it here
            // makes the restore happen once.
            simple->useForcedThrottle = false;
            simple->maxAcceleration = saved.first;
            simple->maxSpeed = saved.second;
        }
    }
    std::pair<float, float> saved;
};

struct LoopRun {
    int contacts = 0;
    int laneChanges = 0;
    // Cars outside the road's outline at the end of the run, not frames spent outside.
    int offRoad = 0;
};

class TwoLaneLoopTest : public TSSimpleCarTest {
protected:
    LoopRun RunTwoLaneLoop(bool boostWhileOvertaking);
};

/// Two lanes each way joined into a loop; 16 cars of mixed speeds for 200 s.
LoopRun TwoLaneLoopTest::RunTwoLaneLoop(bool boostWhileOvertaking) {
    // Two lanes each way joined into a loop; the inner and the outer lane are linked as parallels.
    engine::TSLaneBuilder b;
    const int upOuter = b.AddLane({engine::Vector3(0, 0, 0), engine::Vector3(0, 0, 300)});
    const int upInner = b.AddLane({engine::Vector3(3.5f, 0, 0), engine::Vector3(3.5f, 0, 300)});
    // The inner lanes lie 33 m apart and the outer ones 40 m, so the inner turns nest inside the
    // outer ones and a car gets from one ring to the other only by a lane change.
    const int downInner = b.AddLane({engine::Vector3(36.5f, 0, 300), engine::Vector3(36.5f, 0, 0)});
    const int downOuter = b.AddLane({engine::Vector3(40, 0, 300), engine::Vector3(40, 0, 0)});
    b.Link(upOuter, false, upInner);
    b.Link(upInner, true, upOuter);
    b.Link(downOuter, true, downInner);
    b.Link(downInner, false, downOuter);
    b.Connect(upOuter, downOuter, engine::TSConnectorDirection::Right);
    b.Connect(upInner, downInner, engine::TSConnectorDirection::Right);
    b.Connect(downOuter, upOuter, engine::TSConnectorDirection::Right);
    b.Connect(downInner, upInner, engine::TSConnectorDirection::Right);
    engine::TSMainManager* m = MakeManager(b.Build());
    std::vector<OtherBodyCounter*> counters;
    std::vector<engine::GameObject*> cars;
    const int lanes[] = {upOuter, upInner, downInner, downOuter};
    for (int i = 0; i < 16; ++i) {
        // Car i goes to lane i % 4 at point 3, 19, 35 or 51: car 6, for one, starts on downInner
        // at point 19.
        engine::GameObject* car = PlaceCar(*m, lanes[i % 4], 3 + (i / 4) * 16);
        if (boostWhileOvertaking) car->AddComponent<OvertakeBooster>();
        // Every third car does 4 m/s and the rest 12 to 16, which puts at least one slow car on
        // each lane for the others to pass.
        car->GetComponent<engine::TSSimpleCar>()->maxSpeed = i % 3 == 0 ? 4.0f : 12.0f + static_cast<float>(i % 5);
        car->GetComponent<engine::TSTrafficAI>()->changeLaneAfterBlocked = 1.5f;
        engine::GameObject* sensor = engine::GameObject::Create("Sensor", &car->transform());
        auto* box = sensor->AddComponent<engine::BoxCollider>();
        box->SetSize(engine::Vector3(1.8f, 1.4f, 4.4f));
        box->SetIsTrigger(true);
        counters.push_back(car->AddComponent<OtherBodyCounter>());
        cars.push_back(car);
    }
    int changes = 0;
    std::vector<float> lastChange(cars.size(), -1000.0f);
    for (int frame = 0; frame < 200 * 50; ++frame) {
        engine_.Frame(0.02f);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const float t = cars[i]->GetComponent<engine::TSNavigation>()->laneChangeTime;
            // laneChangeTime is copied and compared whole, so a new value marks a change; several
            // changes within one frame would count as one.
            if (t != lastChange[i]) {
                lastChange[i] = t;
                ++changes;
            }
        }
    }
    LoopRun run;
    for (OtherBodyCounter* c : counters) run.contacts += c->contacts;
    run.laneChanges = changes;
    for (engine::GameObject* car : cars) {
        const engine::Vector3 p = car->transform().position();
        // The lanes span x 0 to 40 and z 0 to 300. The margins are 1 m at the sides and 25 m at
        // the ends, where the 20 m half circles bulge out.
        run.offRoad += (p.x > -1.0f && p.x < 41.0f) && p.z > -25.0f && p.z < 325.0f ? 0 : 1;
    }
    return run;
}

TEST_F(TwoLaneLoopTest, MixedSpeedsWithLaneChangesNeverTouch) {
    const LoopRun run = RunTwoLaneLoop(false);
    EXPECT_EQ(run.contacts, 0);
    // Zero contacts would prove little if no car had left its lane, so a minimum of changes is
    // required too.
    EXPECT_GT(run.laneChanges, 10) << "fast cars changed lanes to pass slow ones";
    EXPECT_EQ(run.offRoad, 0);
}

TEST_F(TwoLaneLoopTest, CarsForcedToFullThrottleWhileOvertakingStillNeverTouch) {
    const LoopRun run = RunTwoLaneLoop(true);
    EXPECT_EQ(run.contacts, 0);
    EXPECT_GT(run.laneChanges, 10);
    EXPECT_EQ(run.offRoad, 0);
}

TEST_F(TSSimpleCarTest, TwoLoopsCrossingAtTwoJunctionsNeverTouch) {
    using V = engine::Vector3;
    engine::TSLaneBuilder b;
    // East-west loop: out along z = 0, back along z = -40; north-south loop: up along x = 0, back along x = -150.
    const int a1 = b.AddLane({V(-100, 0, 0), V(-8, 0, 0)});
    const int a2 = b.AddLane({V(8, 0, 0), V(100, 0, 0)});
    const int r1 = b.AddLane({V(100, 0, -40), V(8, 0, -40)});
    const int r2 = b.AddLane({V(-8, 0, -40), V(-100, 0, -40)});
    const int v1 = b.AddLane({V(0, 0, -100), V(0, 0, -48)});
    const int v2 = b.AddLane({V(0, 0, -32), V(0, 0, -8)});
    const int v3 = b.AddLane({V(0, 0, 8), V(0, 0, 100)});
    const int back = b.AddLane({V(-150, 0, 100), V(-150, 0, -100)});
    // This link runs from x = -8 to 8 along z = 0 and meets the v2 to v3 link at the origin; the
    // r1 to r2 link meets v1 to v2 the same way at z = -40.
    const int eastJunction = b.Connect(a1, a2);
    b.Connect(a2, r1, engine::TSConnectorDirection::Right);
    const int southJunction = b.Connect(r1, r2);
    b.Connect(r2, a1, engine::TSConnectorDirection::Right);
    b.Connect(v1, v2);
    b.Connect(v2, v3);
    b.Connect(v3, back, engine::TSConnectorDirection::Left);
    b.Connect(back, v1, engine::TSConnectorDirection::Left);
    engine::TSMainManager* m = MakeManager(b.Build());
    // A point inside each link must list points of the crossing one; otherwise the run would test
    // two loops that know nothing of each other.
    ASSERT_FALSE(m->Connector(a1, eastJunction)->points[2].otherConnectorsPoints.empty());
    ASSERT_FALSE(m->Connector(r1, southJunction)->points[2].otherConnectorsPoints.empty());

    const int starts[][2] = {{a1, 2}, {a1, 14}, {a2, 5}, {r1, 3}, {r2, 10}, {r1, 16},
                             {v1, 1}, {v3, 3}, {v3, 15}, {back, 5}, {back, 20}, {back, 35}};
    std::vector<engine::GameObject*> cars;
    std::vector<OtherBodyCounter*> counters;
    for (std::size_t i = 0; i < std::size(starts); ++i) {
        engine::GameObject* car = PlaceCar(*m, starts[i][0], starts[i][1]);
        car->GetComponent<engine::TSSimpleCar>()->maxSpeed = 8.0f + 1.5f * static_cast<float>(i % 5);
        engine::GameObject* sensor = engine::GameObject::Create("Sensor", &car->transform());
        auto* box = sensor->AddComponent<engine::BoxCollider>();
        box->SetSize(engine::Vector3(1.8f, 1.4f, 4.4f));
        box->SetIsTrigger(true);
        counters.push_back(car->AddComponent<OtherBodyCounter>());
        cars.push_back(car);
    }
    int junctionPasses = 0;
    std::vector<bool> inJunction(cars.size(), false);
    for (int frame = 0; frame < 180 * 50; ++frame) {
        engine_.Frame(0.02f);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const engine::Vector3 p = cars[i]->transform().position();
            // Each junction is an 8 m square, centred at z = 0 and at z = -40, hence the + 40.
            const bool inside = std::abs(p.x) < 4.0f && (std::abs(p.z) < 4.0f || std::abs(p.z + 40.0f) < 4.0f);
            // Counts entries, not frames: a car standing in the square counts once.
            if (inside && !inJunction[i]) ++junctionPasses;
            inJunction[i] = inside;
        }
    }
    int contacts = 0;
    for (OtherBodyCounter* c : counters) contacts += c->contacts;
    EXPECT_EQ(contacts, 0);
    EXPECT_GT(junctionPasses, 40) << "traffic kept flowing through both junctions";
}

}  // namespace
}  // namespace busgame::test
