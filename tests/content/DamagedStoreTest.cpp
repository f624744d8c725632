// End to end over the sample world with a damaged settings file: what the player sees after the title
// flow, what the file holds after it, and a saved career that cannot be driven.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <regex>
#include <string>
#include <string_view>

#include "content/Content.hpp"
#include "content/DriveInterfaceSteps.hpp"
#include "content/InterfaceProbe.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "engine/ui/Text.hpp"
#include "game/bus/MachineController.hpp"
#include "game/core/Player.hpp"
#include "game/route/PassengerAI.hpp"
#include "game/route/PassengerController.hpp"
#include "game/route/RouteSceneController.hpp"
#include "support/SqlFile.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

// Fixture for starts on a settings file that holds wrong values. Rows are written straight into
// the file with SQL while the engine has nothing pending, the engine is restarted to read them,
// and the tests then look at three places: the player object and menu, the log, and the rows left
// in the file after another restart.
class DamagedStoreTest : public MenuSceneFixture {
protected:
    std::string DbPath() const { return (StorageFolder() / engine::SettingsStore::FileName).string(); }

    /// Writes rows into the settings file as another program would, then starts the game anew on it.
    void StartOn(const std::string& rows) {
        // Two restarts enclose the change. This one flushes the earlier run, so that it cannot
        // overwrite the new rows later; the one after the SQL makes the engine load them.
        RestartEngine();  // the run before has written all it had; this one only read the file
        // The table is emptied first, so the given rows are the entire content and every other key
        // is absent.
        const std::string sql = "DELETE FROM stored_settings; INSERT INTO stored_settings VALUES " + rows + ";";
        ASSERT_EQ(busgame::test::ExecOnFile(DbPath(), sql), "");
        RestartEngine();
        ASSERT_TRUE(ReachMainMenu());
        Step(5);
    }

    /// The row of key in the file as "kind:value" ("NULL" for a NULL value), or "" when absent.
    std::string Row(const std::string& key) const {
        // The value is passed through quote(), which shows the type SQLite really stores: the
        // number gives int:4200, while a text under the same kind gives int:'4200'. A plain read
        // would make the two look alike.
        sqlite3* db = nullptr;
        std::string row;
        sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT kind, quote(value) FROM stored_settings WHERE key = ?1", -1, &select, nullptr);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the key.
        sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(select) == SQLITE_ROW) {
            // The texts are copied into the string here because the column pointers end with the
            // statement.
            row = std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 0))) + ":" +
                  reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        return row;
    }

    /// Every row of the file as SQL values, "('key','kind',value),...", to be written back by StartOn.
    std::string AllRows() const {
        sqlite3* db = nullptr;
        std::string rows;
        sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        // SQLite calls the function once for each row. It captures nothing, so it converts to the
        // plain function pointer the C interface needs, and the string travels through the void
        // pointer instead.
        sqlite3_exec(
            db, "SELECT quote(key), quote(kind), quote(value) FROM stored_settings",
            [](void* out, int, char** values, char**) {
                auto& text = *static_cast<std::string*>(out);
                text += std::string(text.empty() ? "" : ",") + "(" + values[0] + "," + values[1] + "," + values[2] + ")";
                // Any other result would stop the query after this row.
                return 0;
            },
            &rows, nullptr);
        sqlite3_close(db);
        return rows;
    }

    // Makes an SQL text literal by doubling the quotes inside it: it's becomes 'it''s'. JSON
    // records go through here before they are placed in an UPDATE.
    static std::string Quoted(const std::string& text) {
        return "'" + std::regex_replace(text, std::regex("'"), "''") + "'";
    }

    /// Steps until the route's track has loaded and the bus stands at its gate.
    bool RouteArrived() {
        return StepUntil([] { return GameController::Instance()->sceneController &&
                                     GameController::Instance()->sceneController->StartDetectPos(); }, 1800);
    }

    // The page alone does not decide it: the title controller must exist and the loading screen
    // must be gone, so that the next tap reaches the menu.
    bool BackInTheMainMenu() {
        return StepUntil([] { return TitleScreenController::Instance() != nullptr && InterfaceProbe::IsOpen("page MainMenu") &&
                                     !InterfaceProbe::IsFullScreenLoading(); }, 1800);
    }

    static Player& ThePlayer() { return *GameController::Instance()->player; }

    static std::string MoneyShown() {
        engine::GameObject* label = engine::GameObject::Find("PlayerMoney");
        return label ? label->GetComponent<engine::Text>()->text() : "";
    }

    // Matches part of a line in everything logged since logLines was last cleared. Tests that run
    // several cases clear it first, or a warning from an earlier case would satisfy a later one.
    bool LoggedSomething(std::string_view text) const {
        for (const std::string& line : logLines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
};

// The purchase list holds a number among its texts. The JSON itself is well formed, so the damage
// lies in one element's type and not in the syntax.
constexpr const char* kDamagedAccessories =
    R"({"accModels":[{"busID":"JB-001","purchaseIDs":["horn-C1",5]}],"accTexts":[],"accColors":[],"strobeColors":[]})";

// No busId row is written at all, and the accessory record has one bad element. Neither may cost
// the player the rest: the money is shown and the readable purchase is kept.
TEST_F(DamagedStoreTest, MoneyAndAccessoriesSurviveAMissingBusIdAndAMalformedAccessoryRecord) {
    StartOn(std::string("('cash','int',4200),('Accessories','string','") + kDamagedAccessories + "')");
    EXPECT_EQ(ThePlayer().cash, 4200);
    EXPECT_EQ(MoneyShown(), "Rp. 4,200");
    ASSERT_NE(ThePlayer().busAccessory, nullptr);
    ASSERT_NE(ThePlayer().busAccessory->GetBusAccessoryModel("JB-001"), nullptr);
    EXPECT_EQ(ThePlayer().busAccessory->GetBusAccessoryModel("JB-001")->purchaseIDs,
              std::vector<std::string>{"horn-C1"});
    EXPECT_TRUE(LoggedSomething("Accessories"));
    EXPECT_NE(ThePlayer().selectedBusID, "ZORVEK_SelectedBusId") << "the first catalogue bus is selected";

    RestartEngine();  // everything of the first run reaches the file
    EXPECT_EQ(Row("cash"), "int:4200");
    // The file still holds the record exactly as it was, the 5 included: reading around the bad
    // element does not rewrite what is stored.
    EXPECT_EQ(Row("Accessories"), std::string("string:'") + kDamagedAccessories + "'");
}

// Three outcomes are told apart. A number too large is clamped to 2147483647 and stored so, a
// readable value of another type is converted and stored as an int, and a value with no usable
// number counts as 0 in play while the file keeps it unchanged.
TEST_F(DamagedStoreTest, StoredCashIsClampedConvertedOrLeftAsStored) {
    // Each row is SQL text, so it also fixes the stored type: 987654.0 is a real, '987654' a text,
    // and 9e999 is beyond a double and becomes infinity.
    const struct {
        const char* row;
        int cash;
        const char* shown;
        const char* storedAfter;
    } cases[] = {
        {"('cash','int',3000000000)", 2147483647, "Rp. 2,147,483,647", "int:2147483647"},
        {"('cash','int',9223372036854775807)", 2147483647, "Rp. 2,147,483,647", "int:2147483647"},
        {"('cash','int',987654.0)", 987654, "Rp. 987,654", "int:987654"},
        {"('cash','int','987654')", 987654, "Rp. 987,654", "int:987654"},
        {"('cash','string','987654')", 987654, "Rp. 987,654", "int:987654"},
        {"('cash','int',NULL)", 0, "Rp. 0", "int:NULL"},
        {"('cash','int','lots')", 0, "Rp. 0", "int:'lots'"},
        {"('cash','int',9e999)", 0, "Rp. 0", "int:Inf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // A valid bus is stored beside it, so the cash is the only damaged row.
        StartOn(std::string(c.row) + ",('busId','string','JB-001')");
        EXPECT_EQ(ThePlayer().cash, c.cash);
        EXPECT_EQ(MoneyShown(), c.shown);
        // The -1 is the default handed back when the key is absent, so this checks that the key
        // was not written.
        EXPECT_EQ(engine::StoredSettings::GetInt("ZORVEKJB-001", -1), -1) << "no false first start";
        RestartEngine();
        // Read after the restart, when the run has written everything it wanted to change.
        EXPECT_EQ(Row("cash"), c.storedAfter);
    }
}

// The bus id is tried as an empty text, as NULL and as a number. Each time a route is really
// started, because only the spawned bus proves that a usable one was chosen.
TEST_F(DamagedStoreTest, ABusIdThatIsEmptyOrNoTextStillSpawnsTheFirstBus) {
    // These are SQL literals pasted into the row, so the quotes belong to the first one and the
    // other two are stored without being text.
    for (const char* busId : {"''", "NULL", "17"}) {
        SCOPED_TRACE(busId);
        StartOn(std::string("('cash','int',5000),('busId','string',") + busId + ")");
        ASSERT_TRUE(OpenRouteSelection());
        ASSERT_TRUE(PickRouteAndPressReady());
        EXPECT_TRUE(StepUntil([] { return static_cast<bool>(GameController::Instance()->playerBus); }, 900));
        GameController::Instance()->EndGame(content::kMainScene);
        ASSERT_TRUE(ReachMainMenu());
        RestartEngine();
        // What is stored is replaced by the first bus again at the next start, so every run spawns one.
        EXPECT_NE(Row("busId"), "string:''");
        EXPECT_NE(Row("busId"), "string:NULL");
        // The route just played left a career behind in memory, which the next round must not be
        // offered in place of a new route.
        GameMode::CAREER_MODE->ResetState();
        engine::StoredSettings::Save();
    }
}

// Each case alters one field of a genuine saved route so that it is still readable JSON but names
// a drive that cannot exist. The career must be refused, its record removed, and a new route must
// load as usual.
TEST_F(DamagedStoreTest, ASavedCareerThatCannotBeDrivenGivesANewRoute) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(OpenRouteSelection());
    ASSERT_TRUE(PickRouteAndPressReady());
    ASSERT_TRUE(StepUntil([] { return GameController::Instance()->sceneController &&
                                      GameController::Instance()->sceneController->StartDetectPos(); }, 900));
    GameController::Instance()->EndGame(content::kMainScene);
    ASSERT_TRUE(ReachMainMenu());
    const std::string route = engine::StoredSettings::GetString("cRoute");
    const std::string state = engine::StoredSettings::GetString("cState");
    // These checks also guard the replacements below: a search text that is missing would make
    // find return npos, and replace would throw.
    ASSERT_NE(route.find("\"trackIndex\":0"), std::string::npos) << route;
    ASSERT_NE(route.find("\"sourceCity\":\"Cendana\""), std::string::npos) << route;
    ASSERT_NE(route.find("\"destinationCity\":\"Tirtapura\""), std::string::npos) << route;

    // Two cases only insert text in front of the city's name, so Cendana turns into
    // AtlantisCendana and Tirtapura into XTirtapura, names that are then looked up in vain.
    const struct {
        const char* what;
        std::string from, to;
    } cases[] = {
        {"track index past the route", "\"trackIndex\":0", "\"trackIndex\":9"},
        {"negative track index", "\"trackIndex\":0", "\"trackIndex\":-3"},
        {"unknown source city", "\"sourceCity\":\"", "\"sourceCity\":\"Atlantis"},
        {"unknown destination city", "\"destinationCity\":\"", "\"destinationCity\":\"X"},
        {"same city at both ends", "\"destinationCity\":\"Tirtapura\"", "\"destinationCity\":\"Cendana\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = route;
        damaged.replace(damaged.find(c.from), c.from.size(), c.to);
        // Both records are written again in every round, since the round before ended with a new
        // route of its own.
        engine::StoredSettings::SetString("cRoute", damaged);
        engine::StoredSettings::SetString("cState", state);
        RestartEngine();
        // The career mode object outlives the engine's restart, so it is emptied to make the
        // record in the file the only source.
        GameMode::CAREER_MODE->LastRoute().Reset();
        GameMode::CAREER_MODE->LastState().Reset();
        logLines.clear();
        ASSERT_TRUE(ReachMainMenu());
        ASSERT_TRUE(OpenRouteSelection());
        EXPECT_FALSE(InterfaceProbe::IsOpen("popup")) << "no career to continue is offered";
        EXPECT_TRUE(LoggedSomething("Saved career record is unreadable"));
        EXPECT_FALSE(engine::StoredSettings::HasKey("cRoute")) << "the next start does not meet it again";

        ASSERT_TRUE(PickRouteAndPressReady());
        ASSERT_TRUE(StepUntil([] { return GameController::Instance()->sceneController &&
                                          GameController::Instance()->sceneController->StartDetectPos(); }, 900))
            << "a new route loads";
        // Index 0 and no continue flag together show a fresh start and not a repaired version of
        // the saved one.
        EXPECT_EQ(GameController::Instance()->sceneController->TrackIndex(), 0);
        EXPECT_FALSE(GameController::Instance()->sceneController->IsContinue());
        GameController::Instance()->EndGame(content::kMainScene);
        ASSERT_TRUE(ReachMainMenu());
    }
}

// A career is stored under several keys, and damage to one must discard them all. If the others
// stayed, the next new route could inherit riders, fuel or weather from the dropped one, so the
// test looks for such traces on the new bus.
TEST_F(DamagedStoreTest, ADamagedRouteOrBusStateDropsTheWholeCareerSoANewRouteKeepsNoneOfIt) {
    // A career driven as a player drives it: riders taken on at the source's station, saved at the
    // next track's arrival, then left through the pause menu.
    ASSERT_TRUE(ReachMainMenu());
    std::string log;
    ASSERT_TRUE(DriveACareerOntoTheRoadAndLeave(log)) << log;
    ASSERT_TRUE(BackInTheMainMenu());
    RestartEngine();
    const std::string state = engine::StoredSettings::GetString("cState");
    const std::string route = engine::StoredSettings::GetString("cRoute");
    // Riders must really be saved, otherwise the empty bus checked further down would prove
    // nothing.
    ASSERT_NE(engine::StoredSettings::GetString("cPassengerData").find("\"passengerName\""), std::string::npos);
    ASSERT_NE(state.find("\"hourTime\":"), std::string::npos) << state;
    // A tank the new bus never has: the new route's own starts at the first filling.
    ASSERT_EQ(busgame::test::ExecOnFile(DbPath(), "UPDATE stored_settings SET value = 150.0 WHERE key = 'cFuelSecure'"), "");
    // Taken after the tank was changed, so every case starts from the same complete career with
    // the 150 in it.
    const std::string saved = AllRows();

    // Matches the key and its value up to the next comma, which stays in place. Replacing the
    // match therefore changes the one value and leaves the rest of the record intact.
    const std::regex hour("\"hourTime\":[^,]*");
    // The cases cover both broken syntax, by cutting the text off, and text whose structure holds
    // but whose value has the wrong type.
    const struct {
        const char* what;
        const char* key;
        std::string damaged;
    } cases[] = {
        {"bus state cut short", "cState", state.substr(0, state.size() / 2)},
        {"bus state with a NaN hour", "cState", std::regex_replace(state, hour, "\"hourTime\":NaN")},
        {"bus state with a text for the hour", "cState", std::regex_replace(state, hour, "\"hourTime\":\"noon\"")},
        {"bus state with a list for the position", "cState",
         std::regex_replace(state, std::regex("\"worldPosition\":\\{[^}]*\\}"), "\"worldPosition\":[1,2,3]")},
        {"route cut short", "cRoute", route.substr(0, route.size() - 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A pattern that matched nothing would return the record unchanged and the case would test
        // a healthy career. The key is compared as a std::string so that its characters count and
        // not the pointers.
        ASSERT_NE(c.damaged, c.key == std::string("cState") ? state : route);
        // A new process: nothing of the career in memory, the file as the first run left it but one record.
        GameMode::CAREER_MODE->LastRoute().Reset();
        GameMode::CAREER_MODE->LastState().Reset();
        GameMode::CAREER_MODE->LastPassengerData() = JsonDatabase::PassengerData{};
        // Brings back all rows, including those that the case before had dropped, and only then is
        // one record damaged.
        StartOn(saved);
        ASSERT_EQ(busgame::test::ExecOnFile(DbPath(), "UPDATE stored_settings SET value = " + Quoted(c.damaged) +
                                                          " WHERE key = '" + c.key + "'"),
                  "");
        RestartEngine();
        // The start just made on the intact career has logged too, so the log is emptied before
        // the start that matters.
        logLines.clear();
        ASSERT_TRUE(ReachMainMenu());
        ASSERT_TRUE(OpenRouteSelection());
        EXPECT_TRUE(Logged(std::string("Saved career record is unreadable: ") + c.key));
        EXPECT_FALSE(InterfaceProbe::IsOpen("popup")) << "no career to continue is offered";
        // All five are looked up, although only one was damaged.
        for (const char* key : {"cRoute", "cState", "cFuelSecure", "cRain", "cPassengerData"}) {
            EXPECT_FALSE(engine::StoredSettings::HasKey(key)) << key << " of the dropped career is still stored";
        }

        // The cities are named here, so that the new route does not depend on a default choice.
        ASSERT_TRUE(PickRoute("Karangsegara", "Sekarwangi"));
        ASSERT_TRUE(InterfaceProbe::Press("Ready"));
        ASSERT_TRUE(RouteArrived());
        Step(2);
        GameController* gc = GameController::Instance();
        EXPECT_FALSE(gc->sceneController->IsContinue());
        ASSERT_TRUE(gc->passengerController);
        EXPECT_TRUE(gc->passengerController->passengerOnBus.empty()) << "nobody rides who never boarded";
        int waiting = 0;
        // People standing at the station are found by the phase PickedUp. They are counted to show
        // that the new route set up its own passengers and did not merely lose the old ones.
        for (const PassengerAI* p : engine::FindObjectsOfType<PassengerAI>()) {
            waiting += p->passengerPhase == PassengerAI::Phase::PickedUp ? 1 : 0;
        }
        EXPECT_GT(waiting, 0) << "people wait at the source's station";
        const auto* machine = gc->playerBus->GetComponent<MachineController>();
        // The dropped career had 150 in its tank, so a level within 0.5 of the first filling shows
        // that the saved one was not carried over.
        EXPECT_NEAR(machine->FuelLevel(), MachineController::kFirstFilling, 0.5f) << "the new bus's own tank";
        gc->EndGame(content::kMainScene);
        ASSERT_TRUE(BackInTheMainMenu());
    }
}

// The number of saved riders is raised to the limit, just past it and far past it. The bus takes
// 40, the surplus is left out with a warning, and the next save holds only those who ride.
TEST_F(DamagedStoreTest, SavedRidersBeyondTheBusesSeatsAreLeftOutWithAWarning) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(OpenRouteSelection());
    ASSERT_TRUE(PickRouteAndPressReady());
    ASSERT_TRUE(RouteArrived());
    GameController::Instance()->EndGame(content::kMainScene);
    ASSERT_TRUE(BackInTheMainMenu());
    RestartEngine();
    const std::string passengers = engine::StoredSettings::GetString("cPassengerData");
    const std::string none = "\"passengerStates\":[]";
    // The empty list is the place where the riders are inserted, so this route must have been
    // saved with nobody on board.
    ASSERT_NE(passengers.find(none), std::string::npos) << passengers;

    // With 40 every rider fits and no warning may appear; 41 is the first number that is too many.
    const struct {
        int saved;
        int seated;
        bool warned;
    } cases[] = {{40, 40, false}, {41, 40, true}, {5000, 40, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        std::string riders;
        for (int i = 0; i < c.saved; ++i) {
            // A comma goes in front of each rider but the first, which keeps the list valid JSON.
            riders += std::string(i ? "," : "") +
                      R"({"passengerName":"psg_ibu1","sourceCity":"Cendana","destinationCity":"Tirtapura"})";
        }
        std::string crowded = passengers;
        crowded.replace(crowded.find(none), none.size(), "\"passengerStates\":[" + riders + "]");
        ASSERT_EQ(busgame::test::ExecOnFile(DbPath(), "UPDATE stored_settings SET value = " + Quoted(crowded) +
                                                          " WHERE key = 'cPassengerData'"),
                  "");
        // The passengers held in memory are emptied before the restart, so the continue has to
        // read the crowded record from the file.
        GameMode::CAREER_MODE->LastPassengerData() = JsonDatabase::PassengerData{};
        RestartEngine();
        logLines.clear();
        ASSERT_TRUE(ReachMainMenu());
        ASSERT_TRUE(OpenRouteSelection());
        ASSERT_TRUE(Tap("Continue"));
        ASSERT_TRUE(RouteArrived());
        Step(2);
        GameController* gc = GameController::Instance();
        ASSERT_TRUE(gc->passengerController);
        EXPECT_EQ(static_cast<int>(gc->passengerController->passengerOnBus.size()), c.seated);
        // The same text is expected in all three cases, since each saves at least 40 riders and
        // the panel must never show more than the seats.
        EXPECT_NE(DriveInterfaceSteps::PanelStatus().find("panel passengers 40/40,"), std::string::npos)
            << DriveInterfaceSteps::PanelStatus();
        // Compared with the flag and not just expected to be true, so that a needless warning at
        // exactly 40 fails as well.
        EXPECT_EQ(LoggedSomething("exceed the bus's 40 seats"), c.warned);
        gc->EndGame(content::kMainScene);
        ASSERT_TRUE(BackInTheMainMenu());
        RestartEngine();
        // The career goes on with the riders who fit: the arrival's save keeps only them.
        const std::string stored = engine::StoredSettings::GetString("cPassengerData");
        int kept = 0;
        // Counts the riders by their name key. Searching on from at + 1 steps past the match just
        // found, without which the loop would find it forever.
        for (auto at = stored.find("\"passengerName\""); at != std::string::npos; at = stored.find("\"passengerName\"", at + 1)) {
            ++kept;
        }
        EXPECT_EQ(kept, c.seated);
    }
}

}  // namespace
