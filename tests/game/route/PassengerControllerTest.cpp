/*
 * Plays whole stops of a career route A, B, C against the passenger controller and checks fares,
 * figures, records and restored state. A typical test starts the route at a track, puts riders
 * aboard, raises a drop-off or pickup event and steps frames until the income popup or the end of
 * boarding. The popup shows the single fare, and the test then settles it with onComplete, or with
 * OnVideoRewarded for the double. Tests that build several routes in a row destroy controller, bus
 * and route in between, because the fixture points at just one of each.
 */
#include "game/route/PassengerController.hpp"

#include <gtest/gtest.h>

#include "PassengerFixture.hpp"
#include "game/bus/CameraFade.hpp"
#include "engine/storage/StoredSettings.hpp"

namespace {

class PassengerControllerTest : public PassengerFixture {};

// The city list runs from the destination back to the source, while the trips are listed from the
// source onwards. Three cities give three pairs, none of them running backwards, and the counts
// start at 0. A is the source, so nobody can get off there and no city comes before it.
TEST_F(PassengerControllerTest, RouteTripsListEveryOrderedPairSourceFirst) {
    StartRoute();
    EXPECT_EQ(pc->cities, (std::vector<std::string>{"C", "B", "A"}));
    std::vector<std::string> pairs;
    for (const auto& [trip, count] : pc->tripInfo.passengerLookup()) {
        pairs.push_back(trip->sourceCity + trip->destinationCity);
        EXPECT_EQ(count, 0);
    }
    EXPECT_EQ(pairs, (std::vector<std::string>{"AB", "AC", "BC"}));
    EXPECT_TRUE(pc->IsDestinationArea("B"));
    EXPECT_TRUE(pc->IsDestinationArea("C"));
    EXPECT_FALSE(pc->IsDestinationArea("A"));
    EXPECT_EQ(pc->GetPreviousCity("C"), "B");
    EXPECT_EQ(pc->GetPreviousCity("A"), "");
}

struct FareCase {
    const char* name;
    int stopTrack;  // index of the city in the route A, B, C
    // Source first, then destination; each pair boards one passenger, so two equal pairs are two
    // riders.
    std::vector<std::pair<std::string, std::string>> riders;
    bool bonus;
    int passengers;
    int income;      // shown in the popup: the single fare
    int paid;        // added to the player's money
    // Counts riders for any other city, including one the bus has already passed: an A to B rider
    // is still aboard after the stop at C.
    int stillRiding;
};

TEST_F(PassengerControllerTest, FaresOfAStopPaidIntoTheMoney) {
    const std::vector<FareCase> cases = {
        {"nobody leaving", 1, {{"B", "C"}}, false, 0, 0, 0, 1},
        {"one leg", 1, {{"A", "B"}, {"A", "B"}, {"A", "C"}}, false, 2, 10000, 10000, 1},
        {"one leg doubled", 1, {{"A", "B"}, {"A", "B"}, {"A", "C"}}, true, 2, 10000, 20000, 1},
        // A to C passes B: 5000 + 8000 each.
        {"two legs and one", 2, {{"A", "C"}, {"A", "C"}, {"B", "C"}, {"A", "B"}}, false, 3, 34000, 34000, 1},
        {"two legs doubled", 2, {{"A", "C"}, {"B", "C"}}, true, 2, 21000, 42000, 0},
    };
    for (const FareCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameMode::CAREER_MODE->LastPassengerData().Reset();  // each case is a new route
        // The track index picks the stop under test: 1 is B and 2 is C. Riders whose destination
        // is that city leave, the others stay.
        StartRoute(c.stopTrack);
        for (const auto& [from, to] : c.riders) {
            pc->AddPassengers(from, to, 1);
        }
        // Set after boarding and right before the stop, so the difference checked below is the
        // fare alone.
        gc->player->cash = 1000;
        ASSERT_TRUE(DropOffUntilPopup());
        // A reference into the fixture's vector: another popup arriving while it is in use could
        // move the elements and leave it dangling.
        const auto& popup = incomePopups.back();
        EXPECT_EQ(popup.totalPassenger, c.passengers);
        EXPECT_EQ(popup.totalIncome, c.income);
        EXPECT_EQ(popup.currentStation, std::string("Station ") + (c.stopTrack == 1 ? "B" : "C"));
        // The two ways to settle a popup exclude each other here. With two riders on one leg,
        // onComplete pays 10000 and the video reward pays 20000, though the popup shows 10000 both
        // times.
        if (c.bonus) {
            pc->OnVideoRewarded();
        } else {
            popup.onComplete();
        }
        EXPECT_EQ(Cash(), 1000 + c.paid);
        EXPECT_EQ(static_cast<int>(pc->passengerOnBus.size()), c.stillRiding);
        const std::string city = c.stopTrack == 1 ? "B" : "C";
        // The record is "count|money", holding the amount really paid and not the one shown: the
        // doubled single leg gives "2|20000", and a stop where nobody leaves still writes "0|0".
        EXPECT_EQ(pc->passengerDroppedInfo[city], std::to_string(c.passengers) + "|" + std::to_string(c.paid));
        // Settling the popup ends the stop, so the driver has the controls back and another stop
        // can begin.
        EXPECT_FALSE(pc->eventInProgress);
        EXPECT_TRUE(machine->standardInput()->enabled());
        // StartRoute overwrites the fixture's pointers without removing what they pointed to, so
        // the old route has to go here or it would stay in the scene during the next case.
        engine::DestroyImmediate(&pc->gameObject());
        engine::DestroyImmediate(bus);
        engine::DestroyImmediate(&route->gameObject());
    }
}

// A repeated stop in the same city must not pay twice for the same riders. Money runs 1000, 11000,
// 11000, 16000 over the three stops, while the A to C rider stays aboard and is not counted.
TEST_F(PassengerControllerTest, ACityPaidForPaysAgainOnlyForPassengersWhoBoardedSince) {
    StartRoute(1);
    pc->AddPassengers("A", "B", 2);
    pc->AddPassengers("A", "C", 1);
    gc->player->cash = 1000;
    const struct {
        int boardedBefore;  // riders for B taken on before the stop
        int passengers;
        int paid;
    } stops[] = {
        {0, 2, 10000},
        {0, 0, 0},  // the bus back at B with nobody new for it
        {1, 1, 5000},
    };
    int cash = 1000;
    for (const auto& stop : stops) {
        // A count of 0 boards nobody, which is how the first two stops go without new riders.
        pc->AddPassengers("A", "B", stop.boardedBefore);
        ASSERT_TRUE(DropOffUntilPopup());
        EXPECT_EQ(incomePopups.back().totalPassenger, stop.passengers);
        EXPECT_EQ(incomePopups.back().totalIncome, stop.paid);
        incomePopups.back().onComplete();
        cash += stop.paid;
        EXPECT_EQ(Cash(), cash);
    }
    // Later stops add to the money but leave this record alone, so it reads neither "0|0" nor
    // "1|5000" after the third stop.
    EXPECT_EQ(pc->passengerDroppedInfo["B"], "2|10000") << "the city's record keeps its first payment";
}

TEST_F(PassengerControllerTest, LeavingPassengersStepOffAndWalkAwayFromTheDoors) {
    StartRoute(1);
    pc->AddPassengers("A", "B", 4);
    pc->AddPassengers("A", "C", 2);
    // Raw pointers are enough because the popup is never settled in this test. Settling it takes
    // the leaving riders off passengerOnBus, which owns them.
    std::vector<PassengerAI*> leaving;
    for (const auto& p : pc->passengerOnBus) {
        if (p->DestinationCity == "B") leaving.push_back(p.get());
    }
    ASSERT_TRUE(DropOffUntilPopup());
    // The popup may come while figures are still walking, so the test waits until the state of
    // every leaving passenger is None.
    ASSERT_TRUE(StepUntil(
        [&] {
            return std::all_of(leaving.begin(), leaving.end(),
                               [](PassengerAI* p) { return p->passengerState == PassengerAI::State::None; });
        },
        60 * 30));
    for (PassengerAI* p : leaving) {
        EXPECT_TRUE(p->gameObject().activeInHierarchy());
        // Measured from the bus's origin, not from a door. The rear door point lies about 2.2 from
        // it, so a figure left standing there would fail.
        EXPECT_GT((p->transform().position() - bus->transform().position()).magnitude(), 3.0f);
    }
    // Riders aboard are kept as inactive objects, and those for C must not appear at a stop in B.
    for (const auto& p : pc->passengerOnBus) {
        if (p->DestinationCity == "C") EXPECT_FALSE(p->gameObject().activeSelf());
    }
}

// The number of visible figures is capped at ten but the fare is not: 11 riders at 5000 make
// 55000, in a single popup.
TEST_F(PassengerControllerTest, ElevenLeavingShowTenAndPayForAll) {
    StartRoute(1);
    pc->AddPassengers("A", "B", 11);
    ASSERT_TRUE(DropOffUntilPopup());
    // Gives a late eleventh figure or a second popup 600 more frames to show up before counting.
    // The popup stays unsettled, so the leaving riders are still listed in passengerOnBus.
    Step(60 * 10);
    int shown = 0;
    for (const auto& p : pc->passengerOnBus) {
        if (p->gameObject().activeSelf()) ++shown;
    }
    EXPECT_EQ(shown, 10);
    EXPECT_EQ(incomePopups.back().totalPassenger, 11);
    EXPECT_EQ(incomePopups.back().totalIncome, 55000);
    EXPECT_EQ(incomePopups.size(), 1u);
}

// B is only a stop on the way, so paying there raises no table. Paying at C, the end of the route,
// raises one with a row for B as well.
TEST_F(PassengerControllerTest, DestinationPaymentRaisesTheCareerTableOneRowPerCity) {
    StartRoute(1);
    pc->AddPassengers("A", "B", 2);
    pc->AddPassengers("A", "C", 1);
    ASSERT_TRUE(DropOffUntilPopup());
    incomePopups.back().onComplete();
    EXPECT_TRUE(careerTables.empty());
    // Moves the same route on to C instead of building a new one, so the payment made in B is
    // still known to the controller. DropOffUntilPopup reads the index from here.
    route->SetTrackIndex(2);
    ASSERT_TRUE(DropOffUntilPopup());
    pc->OnVideoRewarded();
    ASSERT_EQ(careerTables.size(), 1u);
    const auto& rows = careerTables.back();
    ASSERT_EQ(rows.size(), 2u);
    // Rows start with the final destination and carry display names, not the route's city codes.
    // The A to C rider pays 5000 + 8000 = 13000, doubled to 26000 by the video; B keeps its single
    // 10000.
    EXPECT_EQ(rows[0]->destinationCity, "Gamma");
    EXPECT_EQ(rows[0]->totalPassenger, 1);
    EXPECT_EQ(rows[0]->totalIncome, 26000);
    EXPECT_EQ(rows[1]->destinationCity, "Beta");
    EXPECT_EQ(rows[1]->totalPassenger, 2);
    EXPECT_EQ(rows[1]->totalIncome, 10000);
}

// Three riders doubled are worth 30000, but only 647 fit below the largest 32-bit int. The sum
// must stop at that limit, since overflowing a signed int is undefined.
TEST_F(PassengerControllerTest, MoneyNeverWrapsPastTheTop) {
    StartRoute(1);
    pc->AddPassengers("A", "B", 3);
    gc->player->cash = 2147483000;
    ASSERT_TRUE(DropOffUntilPopup());
    pc->OnVideoRewarded();
    EXPECT_EQ(Cash(), 2147483647);
}

// Five wait and the bus takes three, so boarding has to stop by itself with two left. Both the
// spawner's list and the stored state of the track must agree on those two.
TEST_F(PassengerControllerTest, StationBoardingEndsWhenTheBusIsFull) {
    StartRoute(0, 3);
    PassengerSpawner* station = MakeSpawner("Station", {8.0f, 0.0f, 2.0f});
    auto* spawners = engine::GameObject::Create("Spawners")->AddComponent<PassengerSpawnerController>();
    spawners->minPassengerSpawned = 2;
    Step();
    station->Spawn(5, pc);
    ASSERT_EQ(station->passengerList.size(), 5u);
    engine::GameObject* pickup = engine::GameObject::Create("PickupPoint");
    EventManager::TriggerEvent(GameplayEvent::PickupArea(pickup));
    EXPECT_TRUE(pc->eventInProgress);
    // eventInProgress falls back to false when boarding is over, so it serves as the end signal,
    // with 3600 frames as the limit.
    ASSERT_TRUE(StepUntil([&] { return !pc->eventInProgress; }, 60 * 60));
    EXPECT_EQ(pc->passengerOnBus.size(), 3u);
    EXPECT_EQ(station->passengerList.size(), 2u);
    // Entries are stored per track, one per spawner, with the destinations of those still waiting.
    // Someone who boarded must drop out here, or would be waiting again on return to the track.
    const auto& infos = pc->passengerSpawnerState.at(PassengerController::CurrentTrackID());
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].passengerDestinations, (std::vector<std::string>{"B", "B"}));
    EXPECT_TRUE(pc->IsBusPassengesrLimitReached());
    EXPECT_FALSE(pickup->activeSelf());
    // Doors closed again, and the waiting ones stay put.
    StepUntil([&] { return !machine->isDoorsOpened(); }, 600);
    EXPECT_FALSE(machine->isDoorsOpened());
    for (const auto& p : pc->passengerOnBus) EXPECT_FALSE(p->gameObject().activeSelf());
    // A second pickup with the bus full is ignored.
    EventManager::TriggerEvent(GameplayEvent::PickupArea(engine::GameObject::Create("PickupPoint2")));
    EXPECT_FALSE(pc->eventInProgress);
}

// Saves a career with riders aboard and people waiting, removes the live objects, loads it again
// and compares. Three ride at the time of saving: two A to C added directly and one A to B taken
// from the station.
TEST_F(PassengerControllerTest, ContinuedCareerRestoresRidingAndWaitingPassengersExactly) {
    StartRoute(0, 0);
    PassengerSpawner* station = MakeSpawner("Station", {30.0f, 0.0f, 30.0f});
    PassengerSpawner* street = MakeSpawner("Street1", {-30.0f, 0.0f, 30.0f}, PassengerSpawner::Type::Street);
    Step();
    station->Spawn(3, pc);
    street->Spawn(2, pc);
    pc->AddPassengers("A", "C", 2);
    pc->passengerDroppedInfo["B"] = "4|20000";
    // One waiting passenger boards.
    PassengerAI* boarding = station->passengerList.front().get();
    EventManager::TriggerEvent(GameplayEvent::PassengerOnBoard(boarding, station));
    boarding->gameObject().SetActive(false);

    std::vector<std::string> ridingBefore;
    // Figure name, source and destination joined into one string, so the comparison covers who
    // rides, between which cities and in what order.
    for (const auto& p : pc->passengerOnBus) ridingBefore.push_back(p->gameObject().name() + p->SourceCity + p->DestinationCity);
    // Must run while the controller and its passengers exist: SetState is handed the live objects
    // before SaveState stores them.
    GameMode::CAREER_MODE->SetState(route, bus, nullptr, pc);
    GameMode::CAREER_MODE->SaveState();
    const std::string trackID = PassengerController::CurrentTrackID();

    // Everything goes; a fresh process reads the stored career.
    engine::DestroyImmediate(&pc->gameObject());
    engine::DestroyImmediate(&station->gameObject());
    engine::DestroyImmediate(&street->gameObject());
    // Clears the copy in memory first, so whatever comes back must have come from storage.
    GameMode::CAREER_MODE->LastPassengerData().Reset();
    GameMode::CAREER_MODE->LoadGameplayState();
    // Only the controller is rebuilt; the route and the bus from StartRoute are still there and
    // are used again.
    MakeController();
    PassengerSpawner* station2 = MakeSpawner("Station", {30.0f, 0.0f, 30.0f});
    PassengerSpawner* street2 = MakeSpawner("Street1", {-30.0f, 0.0f, 30.0f}, PassengerSpawner::Type::Street);
    engine::GameObject::Create("Spawners")->AddComponent<PassengerSpawnerController>();
    auto gate = std::make_shared<Gate>();
    gate->id = "S-01";
    // The gate has to be known before the scene-loaded event, because spawners are chosen by the
    // gate the bus came in through.
    route->GetGateVisited().Add(gate, true);
    Step();
    EventManager::TriggerEvent(GameplayEvent::SceneLoaded("A"));

    std::vector<std::string> ridingAfter;
    for (const auto& p : pc->passengerOnBus) {
        ridingAfter.push_back(p->gameObject().name() + p->SourceCity + p->DestinationCity);
        EXPECT_FALSE(p->gameObject().activeSelf());
        // Riders hang under a container object for their destination city.
        EXPECT_EQ(p->transform().parent(), &pc->containers.at(p->DestinationCity)->transform());
    }
    EXPECT_EQ(ridingAfter, ridingBefore);
    ASSERT_EQ(station2->passengerList.size(), 2u);
    ASSERT_EQ(street2->passengerList.size(), 2u);
    for (const auto& p : station2->passengerList) EXPECT_EQ(p->DestinationCity, "B");
    EXPECT_TRUE(street2->passengerList.back()->waving);
    // One entry for the station and one for the street, so restoring has not recorded either a
    // second time.
    EXPECT_EQ(pc->passengerSpawnerState.at(trackID).size(), 2u);
    EXPECT_EQ(pc->passengerDroppedInfo.at("B"), "4|20000");
    // The test never fills this list; it only wrote the payment record for B before saving.
    EXPECT_EQ(pc->visitedCityTerminals, (std::vector<std::string>{"B"}));
    // The restored riders count for the fares: two A to C and the one that boarded (A to B).
    int counted = 0;
    for (const auto& [trip, count] : pc->tripInfo.passengerLookup()) counted += count;
    EXPECT_EQ(counted, 3);
}

struct DamagedRecord {
    const char* name;
    std::string json;
};

// Each record holds one value that does not fit the route, and a single one is enough to drop the
// whole passenger record. Money and visited stations must survive, and the route must still work.
TEST_F(PassengerControllerTest, DamagedSavedPassengerRecordGivesAFreshStateAndKeepsTheRest) {
    // The sound remainder shared by most cases, so the entry put in front of it is the only reason
    // for refusal.
    const std::string good = R"("passengerSpawnerStates":[],"passengerDestination":[{"source":"A","destination":"B","amount":12}])";
    const std::vector<DamagedRecord> cases = {
        {"unknown city", R"({"passengerStates":[{"passengerName":"psg_pljr1","sourceCity":"A","destinationCity":"Z"}],)" + good + "}"},
        {"source as destination", R"({"passengerStates":[{"passengerName":"psg_pljr1","sourceCity":"B","destinationCity":"A"}],)" + good + "}"},
        {"unknown figure", R"({"passengerStates":[{"passengerName":"../../etc","sourceCity":"A","destinationCity":"B"}],)" + good + "}"},
        {"negative count", R"({"passengerDroppedPerCity":{"B":"-3|5000"},)" + good + "}"},
        {"negative income", R"({"passengerDroppedPerCity":{"B":"3|-5000"},)" + good + "}"},
        {"malformed payment", R"({"passengerDroppedPerCity":{"B":"three"},)" + good + "}"},
        {"waiting for an unknown city", R"({"passengerSpawnerStates":[{"trackID":"0A","spawnerInfo":[{"name":"Station","passengerDestinations":["Q"]}]}],"passengerDestination":[]})"},
        {"visited unknown city", R"({"visitedCityTerminals":["Nowhere"],)" + good + "}"},
    };
    for (const DamagedRecord& c : cases) {
        SCOPED_TRACE(c.name);
        engine::StoredSettings::SetString("cPassengerData", c.json);
        GameMode::CAREER_MODE->LastRoute().visitedStations = {"A"};
        GameMode::CAREER_MODE->LoadGameplayState();
        gc->player->cash = 5000;
        // Cleared after loading, so the message looked for below has to come from StartRoute in
        // this very case and not from an earlier one.
        logLines.clear();
        StartRoute(1);
        EXPECT_TRUE(pc->passengerOnBus.empty());
        EXPECT_TRUE(pc->passengerSpawnerState.empty());
        EXPECT_TRUE(pc->passengerDroppedInfo.empty());
        EXPECT_TRUE(pc->visitedCityTerminals.empty());
        EXPECT_TRUE(Logged("Saved passenger record is damaged; the route continues without it"));
        EXPECT_EQ(Cash(), 5000);
        EXPECT_EQ(GameMode::CAREER_MODE->LastRoute().visitedStations, (std::vector<std::string>{"A"}));
        // The route still pays: a stop works as on a fresh career.
        pc->AddPassengers("A", "B", 1);
        ASSERT_TRUE(DropOffUntilPopup());
        incomePopups.back().onComplete();
        // 5000 kept from before plus one A to B fare of 5000.
        EXPECT_EQ(Cash(), 10000);
        engine::DestroyImmediate(&pc->gameObject());
        engine::DestroyImmediate(bus);
        engine::DestroyImmediate(&route->gameObject());
    }
}

}  // namespace

namespace {

// Removes the controller during a stop, before its popup. The remaining frames must bring no late
// popup, no payment and no leftover camera fade.
TEST_F(PassengerControllerTest, LeavingTheRouteMidStopEndsTheStopQuietly) {
    StartRoute(1);
    pc->AddPassengers("A", "B", 2);
    gc->player->cash = 700;
    // Raised directly and not through DropOffUntilPopup, which would wait for the very popup that
    // must not come.
    EventManager::TriggerEvent(GameplayEvent::DropArea(engine::GameObject::Create("DropPoint"), 1));
    Step(60);
    engine::Destroy(&pc->gameObject());
    Step(60 * 8);
    EXPECT_TRUE(incomePopups.empty());
    EXPECT_EQ(Cash(), 700);
    EXPECT_EQ(CameraFade::CameraFadeObj(), nullptr);
}

}  // namespace
