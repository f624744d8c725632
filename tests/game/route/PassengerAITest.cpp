/*
 * Follows passengers through their states, from waiting at a spawner over walking and boarding to
 * riding, getting off and walking away. A passenger reacts to the bus's speed, doors, free seats
 * and door points, so the tests set these and step frames until the state changes. The passenger
 * controller holds those aboard and the drop-off queue, and a DropArea event picks who leaves.
 * OneWaiting must come first, since it starts the route that creates the bus and controller used
 * afterwards.
 */
#include "game/route/PassengerAI.hpp"

#include <gtest/gtest.h>

#include "PassengerFixture.hpp"

namespace {

class PassengerAITest : public PassengerFixture {
protected:
    /// One waiting passenger at a station spawner `distance` metres beside the front door.
    PassengerAI* OneWaiting(float distance, int seats = 0) {
        // The default of 0 seats does not mean a full bus: the passenger still sets off with it.
        StartRoute(0, seats);
        PassengerSpawner* station = MakeSpawner("Station", {1.6f + distance, 0.0f, 4.2f});
        // A tiny spawn area keeps the passenger close to the requested distance from the door.
        station->GetComponent<engine::BoxCollider>()->SetSize({0.2f, 1.0f, 0.2f});
        Step();
        station->Spawn(1, pc);
        EXPECT_EQ(station->passengerList.size(), 1u);
        return station->passengerList.front().get();
    }

    // Sets the speed again before each frame, so the bus neither slows down nor picks up speed in
    // between.
    void HoldBus(float speed, int frames) {
        auto* body = bus->GetComponent<engine::Rigidbody>();
        for (int i = 0; i < frames; ++i) {
            body->SetVelocity({0.0f, 0.0f, speed});
            Step();
        }
    }
};

// One set of conditions for a waiting passenger. The first row allows boarding and each other row
// spoils a single condition, so a failure points to that one.
struct WaitCase {
    const char* name;
    float distance;
    bool doorsOpen;
    float busSpeed;
    bool busFull;
    bool doorPoints;
    PassengerAI::State expected;
};

TEST_F(PassengerAITest, AWaitingPassengerSetsOffOnlyForAHaltedBusWithOpenDoorsAndSeats) {
    const std::vector<WaitCase> cases = {
        {"halted, open, seats", 6.0f, true, 0.0f, false, true, PassengerAI::State::Walking},
        {"doors closed", 6.0f, false, 0.0f, false, true, PassengerAI::State::Idle},
        {"bus moving", 6.0f, true, 2.0f, false, true, PassengerAI::State::Idle},
        {"bus full", 6.0f, true, 0.0f, true, true, PassengerAI::State::Idle},
        {"no door points", 6.0f, true, 0.0f, false, false, PassengerAI::State::Idle},
        {"out of reach", 16.0f, true, 0.0f, false, true, PassengerAI::State::Idle},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A full bus is made with a single seat, which the next line fills.
        PassengerAI* passenger = OneWaiting(c.distance, c.busFull ? 1 : 0);
        if (c.busFull) pc->AddPassengers("A", "B", 1);
        if (!c.doorPoints) {
            effects->frontDoorPoint = nullptr;
            effects->rearDoorPoint = nullptr;
            // The door points are removed after the route has started, so the controller is set up
            // again with the bus as it is now.
            pc->Init(bus);
        }
        SetDoors(c.doorsOpen);
        HoldBus(c.busSpeed, 10);
        EXPECT_EQ(passenger->passengerState, c.expected);
        EXPECT_EQ(pc->isAnyPassengerNearPlayerBus, false);  // cleared after every frame
        // Destroyed at once instead of at the end of the frame, so that the next row does not
        // start beside a second bus, route or controller.
        engine::DestroyImmediate(&pc->gameObject());
        engine::DestroyImmediate(bus);
        engine::DestroyImmediate(&route->gameObject());
        engine::DestroyImmediate(&passenger->passSpawner->gameObject());
    }
}

TEST_F(PassengerAITest, APassengersWholeTripThroughItsStates) {
    PassengerAI* passenger = OneWaiting(6.0f);
    const PassengerAI::State startIdle = passenger->passengerState;
    EXPECT_EQ(startIdle, PassengerAI::State::Idle);
    SetDoors(true);
    ASSERT_TRUE(StepUntil([&] { return passenger->passengerState == PassengerAI::State::Walking; }, 30));
    // The bus drives off: the walking passenger queues, and walks on once it halts again.
    HoldBus(3.0f, 3);
    EXPECT_EQ(passenger->passengerState, PassengerAI::State::Queue);
    HoldBus(0.0f, 2);
    // The bus rolled a little way off; putting it back restores the distance to the door.
    bus->transform().SetPosition(engine::Vector3::zero());
    ASSERT_TRUE(StepUntil([&] { return passenger->passengerState == PassengerAI::State::Walking; }, 120));
    ASSERT_TRUE(StepUntil([&] { return passenger->passengerState == PassengerAI::State::Boarding; }, 600));
    EXPECT_TRUE(passenger->GetComponent<engine::Animator>()->GetBool("getOn"));
    ASSERT_TRUE(StepUntil([&] { return !passenger->gameObject().activeSelf(); }, 300));
    ASSERT_EQ(pc->passengerOnBus.size(), 1u);
    EXPECT_EQ(pc->passengerOnBus.front().get(), passenger);
    // A passenger aboard is inactive and sits under the container named after its destination.
    EXPECT_EQ(passenger->transform().parent(), &pc->containers.at("B")->transform());
    // At a city that is not its destination it stays aboard.
    EventManager::TriggerEvent(GameplayEvent::DropArea(nullptr, 2));
    EXPECT_FALSE(passenger->dropInProgress);
    // City 1 is this passenger's stop. The event only queues it: it stays hidden until
    // PrepareToLeaveBus lets it out.
    EventManager::TriggerEvent(GameplayEvent::DropArea(nullptr, 1));
    EXPECT_EQ(passenger->passengerState, PassengerAI::State::OffBoarding);
    EXPECT_EQ(passenger->passengerPhase, PassengerAI::Phase::DroppedOff);
    ASSERT_EQ(pc->dropOffQueue.size(), 1u);
    EXPECT_FALSE(passenger->gameObject().activeSelf());
    // Taken off the queue because the test lets the passenger out itself and chooses the door.
    pc->dropOffQueue.clear();
    passenger->PrepareToLeaveBus(1);  // odd: the rear door
    EXPECT_TRUE(passenger->gameObject().activeSelf());
    // It appears on the rear stairs first and starts walking only once it has come down to the
    // rear door.
    EXPECT_LT((passenger->transform().position() - effects->rearStairPoint->transform().position()).magnitude(), 1e-3f);
    ASSERT_TRUE(StepUntil([&] { return passenger->passengerState == PassengerAI::State::Walking; }, 300));
    EXPECT_LT((passenger->transform().position() - effects->rearDoorPoint->transform().position()).magnitude(), 0.5f);
    ASSERT_TRUE(StepUntil([&] { return passenger->passengerState == PassengerAI::State::None; }, 600));
    // None is the end of the trip, so another 60 frames must not start anything new.
    Step(60);
    EXPECT_EQ(passenger->passengerState, PassengerAI::State::None);
}

TEST_F(PassengerAITest, AFullBusSendsABoardingPassengerBackToTheQueue) {
    // One metre from the door and with two seats free, so the passenger begins to board before the
    // seats are taken.
    PassengerAI* passenger = OneWaiting(1.0f, 2);
    SetDoors(true);
    ASSERT_TRUE(StepUntil([&] { return passenger->passengerState == PassengerAI::State::Boarding; }, 600));
    // Both seats go while the passenger is still on its way in, so the seats have to be checked
    // during boarding as well as before it.
    pc->AddPassengers("A", "B", 2);
    Step(2);
    EXPECT_EQ(passenger->passengerState, PassengerAI::State::Queue);
    EXPECT_TRUE(passenger->gameObject().activeSelf());
}

// Of three passengers at a street spawner only the last in the list waves, and only that one is
// turned; the first keeps its angle of 0.
TEST_F(PassengerAITest, TheLastPassengerOfAStreetWavesTurnedSixtyDegrees) {
    StartRoute(0);
    PassengerSpawner* street = MakeSpawner("Street", {40.0f, 0.0f, 0.0f}, PassengerSpawner::Type::Street);
    Step();
    street->Spawn(3, pc);
    ASSERT_EQ(street->passengerList.size(), 3u);
    EXPECT_FALSE(street->passengerList[0]->waving);
    EXPECT_FALSE(street->passengerList[1]->waving);
    EXPECT_TRUE(street->passengerList[2]->waving);
    EXPECT_NEAR(street->passengerList[2]->transform().eulerAngles().y, 60.0f, 0.01f);
    EXPECT_NEAR(street->passengerList[0]->transform().eulerAngles().y, 0.0f, 0.01f);
}

}  // namespace
