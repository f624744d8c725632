// The money of a career as the player keeps it: stored in the settings file as it is earned and spent,
// shown at the next start, and paid once for each stop and gate however the route is left and continued.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <sstream>
#include <string>

#include "content/BusDriver.hpp"
#include "content/CareerDriveSteps.hpp"
#include "content/DriveInterfaceSteps.hpp"
#include "content/RouteDrive.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/core/UIEvent.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/PassengerAI.hpp"
#include "game/route/PassengerController.hpp"
#include "game/route/RouteSceneController.hpp"
#include "support/SqlFile.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

/// What one drive paid and was paid, as the player saw it: the fares taken in each city's income
/// popup (the runner takes the single fare), the tolls and the fills charged.
struct Ledger {
    // Keyed by the name of the scene that was current when the popup opened. Reading a city that
    // never paid with operator[] inserts it with 0, which the tests use to prove that no fare was
    // taken there.
    std::map<std::string, int> fares;
    int tolls = 0;
    int tollsPaid = 0;
    int fuel = 0;

    // The change in cash this drive should have caused: fares of 5000 with a toll of 1400 and no
    // fuel give 3600. The tests compare it with the player's real cash, so an amount booked
    // without its event, or booked twice, shows up as a difference.
    int Net() const {
        int net = -tolls - fuel;
        for (const auto& [city, fare] : fares) net += fare;
        return net;
    }
};

// Fixture for money that has to outlive a route and a restart. A test starts a career, lets a
// Drive play it while its ledger listens to the payment events, leaves, and starts again through
// NextStart and ContinueCareer. The ledger is then held against the cash in memory and against the
// cash read from the file over a separate connection.
class CareerMoneyTest : public MenuSceneFixture {
protected:
    /// One drive of the runner's steps, with its ledger.
    struct Drive {
        // The runner's parts all write to the one log and the route and career steps act through
        // the same driver, so a failed assertion can print the whole drive in order.
        explicit Drive(CareerMoneyTest& test)
            : driver(test.Keys(), log), route(driver, log), career(driver, log, false), steps(test.Keys(), log) {
            // The identity is taken from this object's address, so the destructor can remove
            // exactly these listeners and two drives in one test do not share any.
            const ListenerIdentity who = ListenerIdentity::Of(this);
            EventManager::AddListener<UIEvent::ShowIncomePopupUI>(who, [this](const UIEvent::ShowIncomePopupUI& e) {
                // The event carries an active flag, and only popups being shown count. The scene
                // check is needed because the ledger files the income under the current scene's
                // name.
                const auto& scene = GameController::Instance()->sceneController;
                if (e.active && scene && scene->CurrentScene()) ledger.fares[scene->CurrentScene()->Name()] += e.totalIncome;
            });
            // The count is kept beside the sum so that a test can tell "no toll event" from "a
            // toll of 0", and can stop a drive at the first payment.
            EventManager::AddListener<GameplayEvent::TollPaid>(who, [this](const GameplayEvent::TollPaid& e) {
                ledger.tolls += e.TotalPaid;
                ++ledger.tollsPaid;
            });
            EventManager::AddListener<GameplayEvent::PayFuel>(
                who, [this](const GameplayEvent::PayFuel& e) { ledger.fuel += e.TotalPaid; });
        }
        // The listeners capture this, so they must be gone before the ledger is destroyed. Without
        // this the next drive's events would write into a dead object.
        ~Drive() {
            EventManager::RemoveListener<UIEvent::ShowIncomePopupUI>(ListenerIdentity::Of(this));
            EventManager::RemoveListener<GameplayEvent::TollPaid>(ListenerIdentity::Of(this));
            EventManager::RemoveListener<GameplayEvent::PayFuel>(ListenerIdentity::Of(this));
        }
        // A copy would share the log and driver references of the original, and its address would
        // not be the one the listeners were registered under.
        Drive(const Drive&) = delete;
        Drive& operator=(const Drive&) = delete;

        // Members are built in the order they are declared and destroyed in reverse. The log and
        // then the driver must therefore stay ahead of the parts that are constructed with
        // references to them.
        std::ostringstream log;
        BusDriver driver;
        RouteDrive route;
        CareerDriveSteps career;
        DriveInterfaceSteps steps;
        Ledger ledger;
    };

    // Plays the route until done() holds, or gives up after the given number of frames, by default
    // 60 * 60 * 8 = 28800. The condition is tested before each frame, so one that already holds
    // costs no frame, and once more at the end, so one met in the last frame still counts.
    template <typename Done>
    bool DriveUntil(Drive& drive, Done done, int frames = 60 * 60 * 8) {
        // The game's frame comes first, so the route and career steps react to what it has just
        // produced. The driver steps last, after they have had their turn to instruct it.
        for (int frame = 0; frame < frames && !done(); ++frame) {
            Step();
            drive.route.Step();
            drive.career.Step();
            drive.driver.Step(kDt);
        }
        return done();
    }

    static GameController& Gc() { return *GameController::Instance(); }
    static int Cash() { return Gc().player->cash; }

    /// The city's fares have been paid and the bus is handed back.
    static bool FaresPaidAt(const std::string& city) {
        // Both conditions are needed: the city's entry tells that passengers were dropped there,
        // and eventInProgress stays set while the stop is still being handled. The null check
        // covers the time when no route is loaded.
        const auto& passengers = Gc().passengerController;
        return passengers && passengers->passengerDroppedInfo.count(city) > 0 && !passengers->eventInProgress;
    }

    // The index alone is not enough, because a track counts as reached only once StartDetectPos is
    // also set. It is false while there is no scene controller, so it can be polled during
    // loading.
    static bool OnTrack(int index) {
        const auto& route = Gc().sceneController;
        return route && route->TrackIndex() == index && route->StartDetectPos();
    }

    // Waits in two stages of at most 900 frames each: first for the main scene to be the active
    // one, then for its page to be open with no loading screen over it.
    bool BackInTheMainMenu() {
        return StepUntil([] { return engine::SceneManager::GetActiveScene().name() == content::kMainScene; }, 900) &&
               StepUntil([] { return InterfaceProbe::IsOpen("page MainMenu") && !InterfaceProbe::IsFullScreenLoading(); },
                         900);
    }

    // Returns nothing because the ASSERT macros can only be used in functions returning void.
    // Leaves the game at the moment the new route begins to load, not at its arrival.
    void StartCareer() {
        ASSERT_TRUE(ReachMainMenu());
        ASSERT_TRUE(OpenRouteSelection());
        ASSERT_TRUE(PickRoute("Wanasari", "Mojolangu"));
        ASSERT_TRUE(InterfaceProbe::Press("Ready"));
    }

    /// The game starts again on the settings file, as a new process with nothing in memory does.
    void NextStart() {
        // Restarting the engine does not end the test's process, so the career mode object keeps
        // what it held. Its route, state and passengers are emptied by hand, otherwise a continue
        // could succeed from memory and prove nothing about the file.
        RestartEngine();
        GameMode::CAREER_MODE->LastRoute().Reset();
        GameMode::CAREER_MODE->LastState().Reset();
        GameMode::CAREER_MODE->LastPassengerData() = JsonDatabase::PassengerData{};
        ASSERT_TRUE(ReachMainMenu());
    }

    /// Taps "Continue" on the route selection and waits until the saved track has loaded.
    void ContinueCareer() {
        ASSERT_TRUE(OpenRouteSelection());
        ASSERT_TRUE(Tap("Continue"));
        ASSERT_TRUE(StepUntil([] { return Gc().sceneController && Gc().sceneController->StartDetectPos(); }, 1800));
    }

    std::string DbPath() const { return (StorageFolder() / engine::SettingsStore::FileName).string(); }

    /// The stored "cash" as another program reads the file: what is committed, nothing pending.
    int StoredCash() const {
        // Uses its own connection, which sees committed data only, so a value still waiting in the
        // running game's transaction is not reported. The result is -1 when there is no such row,
        // which keeps a missing row apart from a stored 0.
        sqlite3* db = nullptr;
        int cash = -1;
        // Read-only also means that SQLite does not create the file if it is absent.
        sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM stored_settings WHERE key = 'cash'", -1, &select, nullptr);
        if (sqlite3_step(select) == SQLITE_ROW) cash = sqlite3_column_int(select, 0);
        // The statement has to be finalized before the close, since sqlite3_close refuses a
        // connection that still has one.
        sqlite3_finalize(select);
        sqlite3_close(db);
        return cash;
    }

    /// The header's money label on the main menu.
    static std::string MoneyShown() {
        engine::GameObject* label = engine::GameObject::Find("PlayerMoney");
        return label ? label->GetComponent<engine::Text>()->text() : "";
    }

    // Builds the expected label text for an amount that is not negative, as a minus sign would be
    // counted as a digit. Commas go in from the right so the remaining positions stay valid:
    // 1234567 has 7 digits, gets one at 4 for 1234,567 and one at 1 for 1,234,567.
    static std::string Grouped(int amount) {
        std::string digits = std::to_string(amount);
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
        return "Rp. " + digits;
    }

    /// The riders restored for `city` on the continued route.
    static int RidingTo(const std::string& city) {
        // An empty entry in the list counts as nobody rather than being dereferenced.
        int riding = 0;
        for (const auto& passenger : Gc().passengerController->passengerOnBus) {
            riding += passenger && passenger->DestinationCity == city ? 1 : 0;
        }
        return riding;
    }
};

// Covers both ways a career's money reaches the next start: left halfway after one city has paid,
// and driven to its end. The cash is checked in memory, in the file and after each restart.
TEST_F(CareerMoneyTest, FaresPaidBeforeExitRouteArePaidOnceAndACompletedCareersMoneyIsThereAtTheNextStart) {
    StartCareer();
    const int start = Cash();
    Ledger first;
    {
        // The block ends this drive, and with it its listeners, before the menu and the second
        // drive.
        Drive drive(*this);
        ASSERT_TRUE(DriveUntil(drive, [] { return FaresPaidAt("Batugading"); })) << drive.log.str();
        ASSERT_GT(drive.ledger.fares["Batugading"], 0) << drive.log.str();
        // One more frame after the fare, so that the frame which paid it is complete before the
        // pause menu is used.
        Step();
        ASSERT_TRUE(drive.steps.LeaveRoute()) << drive.log.str();
        // Copied out because the drive and its ledger end with the block, while the sum is checked
        // only after the return to the menu.
        first = drive.ledger;
    }
    ASSERT_TRUE(BackInTheMainMenu());
    const int afterLeaving = Cash();
    EXPECT_EQ(afterLeaving, start + first.Net());
    EXPECT_EQ(StoredCash(), afterLeaving) << "the file holds the money as it was left";

    NextStart();
    EXPECT_EQ(Cash(), afterLeaving);
    ContinueCareer();
    EXPECT_EQ(RidingTo("Batugading"), 0) << "the riders paid for at Batugading are not on the bus again";
    {
        Drive drive(*this);
        ASSERT_TRUE(DriveUntil(drive, [&] { return drive.career.passengers().CareerCompleted(); })) << drive.log.str();
        EXPECT_EQ(drive.ledger.fares["Batugading"], 0) << "Batugading's fares are not paid again\n" << drive.log.str();
        EXPECT_GT(drive.ledger.fares["Mojolangu"], 0);
        // This ledger began at zero with the continued drive, so the money from before leaving
        // must come from the restored cash alone.
        EXPECT_EQ(Cash(), afterLeaving + drive.ledger.Net());
    }
    ASSERT_TRUE(BackInTheMainMenu());
    const int completed = Cash();
    EXPECT_EQ(StoredCash(), completed);

    NextStart();
    EXPECT_EQ(Cash(), completed);
    EXPECT_EQ(MoneyShown(), Grouped(completed));
}

// The toll is paid, but the route is left before the next track is reached. The continue therefore
// puts the bus in front of the same gate a second time, and the saved payment has to open it.
TEST_F(CareerMoneyTest, ATollPaidBeforeExitRouteOpensTheGateWithoutChargingWhenTheCareerIsContinued) {
    StartCareer();
    const int start = Cash();
    {
        Drive drive(*this);
        ASSERT_TRUE(DriveUntil(drive, [&] { return drive.ledger.tollsPaid == 1; })) << drive.log.str();
        EXPECT_EQ(drive.ledger.tolls, 1400);
        Step();
        ASSERT_TRUE(drive.steps.LeaveRoute()) << drive.log.str();
    }
    ASSERT_TRUE(BackInTheMainMenu());
    // The exact difference also shows that neither a fare nor a fill was booked up to this point.
    EXPECT_EQ(Cash(), start - 1400);
    EXPECT_EQ(StoredCash(), start - 1400);

    NextStart();
    ContinueCareer();
    ASSERT_EQ(Gc().sceneController->CurrentScene()->Name(), "Toll_Wanasari_Batugading")
        << "the continue starts again where the bus arrived on the toll road";
    Drive drive(*this);
    // Track 2 follows the toll road, so arriving there proves that the bus got through the gate.
    ASSERT_TRUE(DriveUntil(drive, [] { return OnTrack(2); })) << drive.log.str();
    const std::string text = drive.log.str();
    EXPECT_EQ(drive.ledger.tollsPaid, 0) << text;
    // The log must show the gate opening. A toll count of 0 on its own would also fit a run in
    // which the gate was never handled.
    EXPECT_NE(text.find("career: gate Toll_Wanasari_Batugading open"), std::string::npos) << text;
    EXPECT_EQ(text.find("career: notification:"), std::string::npos) << "no pay notification\n" << text;
    EXPECT_EQ(Cash(), start - 1400 + drive.ledger.Net());
}

// Removes the list of paid gates from a saved route and continues it. A missing list has to read
// as "nothing paid yet": the career still loads and its gate charges once.
TEST_F(CareerMoneyTest, ACareerSavedWithoutPaymentRecordsStillContinuesAndPaysItsGateOnce) {
    StartCareer();
    ASSERT_TRUE(StepUntil([] { return OnTrack(0); }, 1800));
    {
        Drive drive(*this);
        // Leaves on arrival at the toll road, before its gate, so the list of paid gates is still
        // empty and the text removed below is known exactly.
        ASSERT_TRUE(DriveUntil(drive, [] { return OnTrack(1); })) << drive.log.str();
        ASSERT_TRUE(drive.steps.LeaveRoute()) << drive.log.str();
    }
    ASSERT_TRUE(BackInTheMainMenu());
    // The route record as builds before the payment records wrote it: the same keys, less the last.
    std::string route = engine::StoredSettings::GetString("cRoute");
    const std::string records = R"(,"paidGates":[])";
    // The list must be the last entry before the closing brace. It is 15 characters long, so the
    // last 16 of the record are compared, and the erase below then cuts those 15 and leaves the
    // brace, keeping the JSON valid.
    ASSERT_EQ(route.substr(route.size() - records.size() - 1), records + "}") << route;
    route.erase(route.size() - records.size() - 1, records.size());
    ASSERT_EQ(route.find("paidGates"), std::string::npos);
    engine::StoredSettings::SetString("cRoute", route);
    const int cash = Cash();

    NextStart();
    ContinueCareer();
    EXPECT_EQ(Gc().sceneController->CurrentScene()->Name(), "Toll_Wanasari_Batugading");
    Drive drive(*this);
    ASSERT_TRUE(DriveUntil(drive, [] { return OnTrack(2); })) << drive.log.str();
    EXPECT_EQ(drive.ledger.tollsPaid, 1) << drive.log.str();
    EXPECT_EQ(drive.ledger.tolls, 1400);
    EXPECT_EQ(Cash(), cash + drive.ledger.Net());
}

// Simulates a kill by copying the file in the middle of a drive and putting its rows back after
// the engine has shut down. Whatever the orderly shutdown wrote is thereby undone, and only what
// was committed during play can survive.
TEST_F(CareerMoneyTest, AProcessKilledAfterAFareContinuesWithItPaidOnce) {
    StartCareer();
    const int start = Cash();
    const std::string snapshot = (StorageFolder() / "killed.db").string();
    int paid = 0;
    {
        Drive drive(*this);
        ASSERT_TRUE(DriveUntil(drive, [] { return FaresPaidAt("Batugading"); })) << drive.log.str();
        // Read before the frame ends, so this is the amount that the following frame must have
        // committed.
        paid = Cash();
        EXPECT_EQ(paid, start + drive.ledger.Net());
        Step();  // the frame of the tap that took the fare ends, committing what it changed
        // The process dies here: the file keeps what the frames so far committed, nothing more.
        ASSERT_EQ(busgame::test::ExecOnFile(DbPath(), "VACUUM INTO '" + snapshot + "'"), "");
    }
    RestartEngine();  // the dead process writes nothing more: its file is put back as it was
    // Only the rows are replaced, inside the existing file. The snapshot is attached as a second
    // database, copied table to table and detached again.
    ASSERT_EQ(busgame::test::ExecOnFile(DbPath(), "DELETE FROM stored_settings; ATTACH DATABASE '" + snapshot +
                                                      "' AS killed; INSERT INTO stored_settings SELECT * FROM "
                                                      "killed.stored_settings; DETACH DATABASE killed;"),
              "");

    NextStart();
    EXPECT_EQ(Cash(), paid) << "the fare is in the file";
    ContinueCareer();
    EXPECT_EQ(RidingTo("Batugading"), 0);
    Drive drive(*this);
    // Driving on to track 3 gives a repeated fare the chance to appear, which a check straight
    // after loading would not.
    ASSERT_TRUE(DriveUntil(drive, [] { return OnTrack(3); })) << drive.log.str();
    EXPECT_EQ(drive.ledger.fares["Batugading"], 0) << drive.log.str();
    EXPECT_EQ(Cash(), paid + drive.ledger.Net());
}

}  // namespace
