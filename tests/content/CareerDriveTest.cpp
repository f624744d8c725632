// A whole career route through a toll gate and a gas station, driven and paid as the runner does it.
#include "content/CareerDriveSteps.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <vector>

#include "content/BusDriver.hpp"
#include "content/RouteDrive.hpp"
#include "content/Content.hpp"
#include "content/DriveInterfaceSteps.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "game/core/Database.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/core/UIEvent.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "game/route/CareerStatistics.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/PassengerAI.hpp"
#include "game/route/PassengerController.hpp"
#include "game/bus/MachineController.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/route/RouteSceneController.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

class CareerDriveTest : public MenuSceneFixture {
protected:
    /// Steps until the route has ended into the menu scene and its main menu shows.
    bool BackInTheMainMenu() {
        // Two waits in a row, each with its own 900 steps. The page is asked for only after the
        // scene and its controller are there, and the loading screen must be gone too, because a
        // page can already be open behind it.
        return StepUntil(
                   [] {
                       return engine::SceneManager::GetActiveScene().name() == content::kMainScene &&
                              TitleScreenController::Instance() != nullptr;
                   },
                   900) &&
               StepUntil([] { return InterfaceProbe::IsOpen("page MainMenu") && !InterfaceProbe::IsFullScreenLoading(); },
                         900);
    }
};

TEST_F(CareerDriveTest, ARouteThroughATollAndAGasStationPaysEachFromItsPopupAndDialog) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(OpenRouteSelection());
    ASSERT_TRUE(PickRoute("Wanasari", "Mojolangu"));
    ASSERT_TRUE(InterfaceProbe::Press("Ready"));
    std::vector<int> fuelPaid;
    int income = 0;
    EventManager::AddListener<UIEvent::ShowIncomePopupUI>(ListenerIdentity::Of(this), [&income](const UIEvent::ShowIncomePopupUI& e) {
        // Events with active false add nothing, so an event that closes the popup cannot count its
        // income a second time.
        if (e.active) income += e.totalIncome;
    });
    GameController* gc = GameController::Instance();
    std::vector<float> levelWhenPaid;
    EventManager::AddListener<GameplayEvent::PayFuel>(ListenerIdentity::Of(this), [&](const GameplayEvent::PayFuel& e) {
        fuelPaid.push_back(e.TotalPaid);
        // The level has to be read inside the event, before the fill raises it: the price check
        // below works from the litres missing at the moment of paying. Both vectors grow together,
        // so the same index belongs to the same payment.
        levelWhenPaid.push_back(gc->playerBus->GetComponent<MachineController>()->FuelLevel());
    });
    std::ostringstream log;
    BusDriver driver(Keys(), log);
    RouteDrive drive(driver, log);
    CareerDriveSteps career(driver, log, false);
    const int cashBefore = gc->player->cash;
    std::vector<std::string> visited;
    int lastIndex = -1;
    // At most 28,800 frames, which is 8 minutes at 60 a second, so a bus that gets stuck fails the
    // test at the arrival check and does not hang it.
    for (int frame = 0; frame < 60 * 60 * 8 && !drive.Arrived(); ++frame) {
        Step();
        drive.Step();
        career.Step();
        driver.Step(kDt);
        const auto& route = gc->sceneController;
        // Notes a track once, when its index differs from the last one noted and the track has
        // begun to detect positions. Starting lastIndex at -1 lets track 0 count as well.
        if (route && route->StartDetectPos() && route->CurrentScene() && route->TrackIndex() != lastIndex) {
            lastIndex = route->TrackIndex();
            visited.push_back(route->CurrentScene()->Name());
        }
    }
    // The listeners hold references to locals of this test. They are removed before the first
    // assertion that can return early, so no later event reaches variables that are gone.
    EventManager::RemoveListener<GameplayEvent::PayFuel>(ListenerIdentity::Of(this));
    EventManager::RemoveListener<UIEvent::ShowIncomePopupUI>(ListenerIdentity::Of(this));
    ASSERT_TRUE(drive.Arrived()) << log.str();
    // The order matters as much as the names: the toll road and the connecting road each count as
    // a track of their own between the cities.
    EXPECT_EQ(visited, (std::vector<std::string>{"Wanasari", "Toll_Wanasari_Batugading", "Batugading",
                                                 "Batugading_Mojolangu_01", "Mojolangu"}));
    EXPECT_EQ(career.TollsPaid(), 1);
    ASSERT_EQ(fuelPaid.size(), 1u) << log.str();
    const auto* machine = gc->playerBus->GetComponent<MachineController>();
    ASSERT_NE(machine, nullptr);
    EXPECT_GT(fuelPaid[0], 0);
    // The cast drops the fraction, so 40.5 missing litres cost 607 and not 607.5. The expected
    // value has to be cut the same way to match exactly.
    EXPECT_EQ(fuelPaid[0], static_cast<int>((machine->capacity - levelWhenPaid[0]) * 15.0f))
        << "a fill to the top is charged at 15 for the litres that fit";
    EXPECT_GT(income, 0) << "the passengers pay at Batugading and Mojolangu";
    // Balances all the money of the trip: the toll of 1400 and the fuel go out, the collected
    // fares come in. Any payment made twice or left out breaks the equality.
    EXPECT_EQ(gc->player->cash, cashBefore - 1400 - fuelPaid[0] + income);
    EXPECT_NE(log.str().find("career: paid 1400 at gate Toll_Wanasari_Batugading"), std::string::npos) << log.str();
    EXPECT_GT(machine->FuelLevel(), machine->capacity - 5.0f) << "filled up at the pump, a few litres used since";
    EXPECT_LE(machine->FuelLevel(), machine->capacity);
}

TEST_F(CareerDriveTest, ATwoCityCareerTakesPeopleOnAndPaysForThemAtTheDestinationWhoseTableEndsIt) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(OpenRouteSelection());
    ASSERT_TRUE(PickRoute("Karangsegara", "Sekarwangi"));
    ASSERT_TRUE(InterfaceProbe::Press("Ready"));
    std::vector<CareerStatistics> table;
    int fuelPaid = 0;
    EventManager::AddListener<UIEvent::ShowCareerCompletePopupUI>(
        ListenerIdentity::Of(this), [&table](const UIEvent::ShowCareerCompletePopupUI& e) {
            // Copies each row, so the table can be examined after the event and its pointers are
            // gone.
            for (const auto& row : e.careerStatistics) table.push_back(*row);
        });
    EventManager::AddListener<GameplayEvent::PayFuel>(
        ListenerIdentity::Of(this), [&fuelPaid](const GameplayEvent::PayFuel& e) { fuelPaid += e.TotalPaid; });
    std::ostringstream log;
    BusDriver driver(Keys(), log);
    RouteDrive drive(driver, log);
    CareerDriveSteps career(driver, log, false);
    GameController* gc = GameController::Instance();
    // Taken after the route was started, so only what happens on the road enters the balance at
    // the end.
    const int cashBefore = gc->player->cash;
    // The drive goes on past the arrival: the table is confirmed once the bus stands.
    DriveUntil(drive, career, driver, 60 * 60 * 8, [&] { return career.passengers().CareerCompleted(); });
    EventManager::RemoveListener<UIEvent::ShowCareerCompletePopupUI>(ListenerIdentity::Of(this));
    EventManager::RemoveListener<GameplayEvent::PayFuel>(ListenerIdentity::Of(this));
    // Asserted again because the drive may also have ended by running out of its 28,800 frames.
    ASSERT_TRUE(career.passengers().CareerCompleted()) << log.str();
    const std::string text = log.str();
    EXPECT_NE(text.find("boarded at Karangsegara"), std::string::npos) << text;
    EXPECT_NE(text.find("boarded by the road"), std::string::npos) << "the road's people are picked up too\n" << text;
    const int boarded = career.passengers().Boarded();
    // The leg's people are spread over its two boarding tracks (the city and the road).
    const int leg = gc->database->GetPassengerRoute("Karangsegara", "Sekarwangi");
    // With a leg of 18 people, 10 to 19 boarded would pass. More than half is asked for, so that
    // boarding at just one of two equal shares is not enough.
    EXPECT_GT(boarded, leg / 2) << text;
    EXPECT_LE(boarded, leg + 1) << text;
    EXPECT_EQ(career.passengers().Dropped(), boarded);
    EXPECT_EQ(career.passengers().IncomePopups(), 1);
    const std::vector<std::string> trip = gc->database->worldMap.shortest_path("Karangsegara", "Sekarwangi");
    // The index is that of the last city, so a trip of two cities asks for the fare at index 1.
    const int fare = gc->database->GetAccumulatedFare(trip, static_cast<int>(trip.size()) - 1);
    ASSERT_GT(fare, 0);
    // Must hold before table[0] is read below, as an empty table has no first row.
    ASSERT_EQ(table.size(), 1u) << "one row per city after the source";
    EXPECT_EQ(table[0].destinationCity, "Sekarwangi");
    EXPECT_EQ(table[0].totalPassenger, boarded);
    EXPECT_EQ(table[0].totalIncome, boarded * fare);
    // This balance has no toll in it. With 10 people at a fare of 500 and 200 spent on fuel, the
    // cash must have grown by 4800.
    EXPECT_EQ(gc->player->cash, cashBefore + boarded * fare - fuelPaid);

    // The confirmed table ends the route: back in the menu, with no career left to continue.
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name() == content::kMainScene; }, 900));
    ASSERT_TRUE(StepUntil(
        [] { return InterfaceProbe::IsOpen("page MainMenu") && !InterfaceProbe::IsFullScreenLoading(); }, 900));
    Step(2);
    ASSERT_TRUE(OpenRouteSelection());
    // Gives the popup a few steps to appear, so that its absence means something.
    Step(5);
    EXPECT_FALSE(InterfaceProbe::IsOpen("popup")) << "a completed career is not offered again";
}

TEST_F(CareerDriveTest, ADamagedSavedPassengerRecordContinuesTheCareerWithFreshPassengersAndTheSameMoney) {
    ASSERT_TRUE(ReachMainMenu());
    // On to the road track: its arrival saves the career with the riders taken on at the station;
    // then left as a player leaves it.
    std::string log;
    ASSERT_TRUE(DriveACareerOntoTheRoadAndLeave(log)) << log;
    ASSERT_TRUE(BackInTheMainMenu());
    // Makes sure that riders really were saved. Otherwise the empty bus expected after each
    // damaged record would prove nothing.
    ASSERT_NE(engine::StoredSettings::GetString("cPassengerData").find("\"passengerName\""), std::string::npos)
        << "the riders are saved with the career: " << engine::StoredSettings::GetString("cPassengerData");
    // The one reference for all four cases: no round may gain or lose money, so the same amount
    // must be found again each time.
    const int cash = GameController::Instance()->player->cash;
    // Stops right after "amount":, so each case that uses it adds its own amount and the closing
    // brackets. That allows text, a valid 18 or a negative number in the same place.
    const std::string leg = R"("passengerDestination":[{"source":"Karangsegara","destination":"Sekarwangi","amount":)";
    const struct {
        const char* what;
        std::string json;
    } cases[] = {
        {"wrong types", R"({"passengerStates":"many",)" + leg + R"("lots"}]})"},
        {"unknown city", R"({"passengerStates":[{"passengerName":"psg_pljr1","sourceCity":"Karangsegara","destinationCity":"Atlantis"}],)" + leg + "18}]}"},
        {"negative counts", R"({"passengerDroppedPerCity":{"Sekarwangi":"-4|-100"},)" + leg + "-18}]}"},
        {"no legs", R"({"passengerStates":[],"passengerSpawnerStates":[]})"},
    };
    // Each round damages the record, restarts, continues the career and leaves it again, so the
    // next one starts from the main menu. A failed ASSERT ends the whole test, not only its case;
    // the trace tells which case it was.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::StoredSettings::SetString("cPassengerData", c.json);
        RestartEngine();
        // A new process starts with an empty career in memory.
        GameMode::CAREER_MODE->LastPassengerData() = JsonDatabase::PassengerData{};
        // Drops the lines of earlier rounds, so the warning looked for below must come from
        // loading this record.
        logLines.clear();
        ASSERT_TRUE(ReachMainMenu());
        ASSERT_TRUE(OpenRouteSelection());
        ASSERT_TRUE(InterfaceProbe::IsOpen("popup")) << "the career is still offered";
        ASSERT_TRUE(Tap("Continue"));
        GameController* gc = GameController::Instance();
        ASSERT_TRUE(StepUntil([gc] { return gc->sceneController && gc->sceneController->StartDetectPos(); }, 1800));
        Step(2);
        // Accepts either form of warning: one for a record that cannot be read at all, or any line
        // about a saved passenger.
        EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& line) {
            return line.starts_with("Saved passenger") || line == "Saved career record is unreadable: cPassengerData";
        })) << "a warning says the record was not used";
        ASSERT_TRUE(gc->passengerController);
        EXPECT_TRUE(gc->passengerController->passengerOnBus.empty());
        EXPECT_EQ(gc->player->cash, cash) << "a damaged record costs no money";
        int waiting = 0;
        for (const PassengerAI* p : engine::FindObjectsOfType<PassengerAI>()) {
            // The phase PickedUp is the one counted as waiting here; people in other phases do not
            // add to the number.
            waiting += p->passengerPhase == PassengerAI::Phase::PickedUp ? 1 : 0;
        }
        EXPECT_GT(waiting, 0) << "people wait again for the rest of the route";
        gc->EndGame(content::kMainScene);
        ASSERT_TRUE(BackInTheMainMenu());
    }
}

TEST_F(CareerDriveTest, APaidFillAndTheTimeDrivenCarryOverIntoAContinuedCareer) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(OpenRouteSelection());
    ASSERT_TRUE(PickRoute("Wanasari", "Mojolangu"));
    ASSERT_TRUE(InterfaceProbe::Press("Ready"));
    GameMode* mode = GameMode::CAREER_MODE;
    float filled = 0.0f;
    // The block ends the first drive's log, driver and helpers before the engine is restarted; the
    // second drive makes new ones under the same names.
    float drove = 0.0f;
    {
        std::ostringstream log;
        BusDriver driver(Keys(), log);
        RouteDrive drive(driver, log);
        CareerDriveSteps career(driver, log, false);
        int fills = 0;
        EventManager::AddListener<GameplayEvent::PayFuel>(ListenerIdentity::Of(this),
                                                          [&fills](const GameplayEvent::PayFuel&) { ++fills; });
        // Through three track switches to the pump on the fourth track, until its fill is done.
        const auto refilled = [&fills] {
            const auto& bus = GameController::Instance()->playerBus;
            const auto* machine = bus ? bus->GetComponent<MachineController>() : nullptr;
            return fills > 0 && machine != nullptr && machine->FuelLevel() > machine->capacity - 5.0f;
        };
        DriveUntil(drive, career, driver, 60 * 60 * 8, [&] { return refilled(); });
        EventManager::RemoveListener<GameplayEvent::PayFuel>(ListenerIdentity::Of(this));
        ASSERT_TRUE(refilled()) << log.str();
        // Track indexes start at 0, so 3 is the fourth track.
        ASSERT_EQ(GameController::Instance()->sceneController->TrackIndex(), 3);
        filled = GameController::Instance()->playerBus->GetComponent<MachineController>()->FuelLevel();
        // Read before leaving, as the time since level load starts again with the menu scene.
        drove = engine::Time::timeSinceLevelLoad();
        // Left at once, before the next track switch saves the career.
        DriveInterfaceSteps steps(Keys(), log);
        ASSERT_TRUE(steps.LeaveRoute()) << log.str();
    }
    ASSERT_TRUE(BackInTheMainMenu());
    EXPECT_NEAR(engine::StoredSettings::GetFloat("cFuelSecure"), filled, 0.05f) << "the paid fill is saved as it ends";

    RestartEngine();
    // The career mode outlives the restart within this test process. Emptying its state makes sure
    // that the travel time read below comes from the saved career and not from memory.
    mode->LastState() = JsonDatabase::GameplayState{};
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(OpenRouteSelection());
    const float saved = mode->LastState().travelDur;
    // The time must have been saved, but it may be shorter than the drive, because whatever was
    // driven after the last save is not in it.
    EXPECT_GT(saved, 0.0f);
    EXPECT_LE(saved, drove) << "the saved travel time is the game time driven up to the last save";
    ASSERT_TRUE(Tap("Continue"));
    GameController* gc = GameController::Instance();
    ASSERT_TRUE(StepUntil([gc] { return gc->sceneController && gc->sceneController->StartDetectPos(); }, 1800));
    const auto* machine = gc->playerBus->GetComponent<MachineController>();
    // The margin of 1 litre leaves room for fuel used since the engine was restarted, while a
    // career continued without the fill would miss it.
    EXPECT_NEAR(machine->FuelLevel(), filled, 1.0f) << "the continued career has the fuel paid for";

    std::ostringstream log;
    BusDriver driver(Keys(), log);
    RouteDrive drive(driver, log);
    CareerDriveSteps career(driver, log, false);
    // Index 4 is the fifth and last track. Waiting for position detection too puts the check after
    // the arrival there, not in the middle of the switch.
    const auto onTheLastTrack = [gc] { return gc->sceneController->TrackIndex() == 4 && gc->sceneController->StartDetectPos(); };
    DriveUntil(drive, career, driver, 60 * 60 * 4, [&] { return onTheLastTrack(); });
    ASSERT_TRUE(onTheLastTrack()) << log.str();
    // Saved at the track switch and again at the arrival: each counts this drive's time once.
    EXPECT_NEAR(mode->LastState().travelDur, saved + engine::Time::timeSinceLevelLoad(), 2.0f);
    DriveUntil(drive, career, driver, 60 * 60 * 4, [&] { return career.passengers().CareerCompleted(); });
    ASSERT_TRUE(career.passengers().CareerCompleted()) << log.str();
    // Worked out anew, because the bus has driven on since the check above.
    const float travel = saved + engine::Time::timeSinceLevelLoad();
    // What the route-complete panel showed, opened from the career table.
    const std::string text = log.str();
    std::smatch shown;
    ASSERT_TRUE(std::regex_search(text, shown,
                                  std::regex(R"(career: route complete: Arrived at [^|]+ \| Travel time (\d+) min (\d+) s \| )"
                                             R"(average speed: +([0-9.]+) km/h \| top speed: +([0-9.]+) km/h)")))
        << text;
    // Turns the panel's text back into seconds: "3 min 20 s" gives 200. The margin of 2 covers the
    // dropped fractions and the moments between the panel and this line.
    EXPECT_NEAR(std::stoi(shown[1]) * 60 + std::stoi(shown[2]), travel, 2.0f);
    EXPECT_GT(std::stof(shown[3]), 5.0f);
    // A top speed below the average would show that the two values were mixed up or measured over
    // different drives.
    EXPECT_GE(std::stof(shown[4]), std::stof(shown[3]));
}

}  // namespace
