/*
 * Checks how the player record moves between its fields and the stored settings. Most tests seed
 * the store, create a player, load it, and then often save it as the title flow does, comparing
 * the fields and the stored entries after each step. The rule behind many of the cases is that a
 * load which cannot read an entry must not let the following save replace it with an empty
 * default. The bus id is the exception, since its placeholder is written over an unusable entry.
 */
#include "game/core/Player.hpp"

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/serialization/Json.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "support/EngineFixture.hpp"

using engine::StoredSettings;

namespace {

// Wrapping the options in a function lets the fixture pass them to the engine in a member
// initializer.
engine::Engine::Options InMemory() {
    engine::Engine::Options options;
    options.inMemoryStore = true;
    return options;
}

// GoogleTest creates a new fixture object for each test, so every test gets its own engine and one
// test's entries do not reach the next.
class PlayerTest : public ::testing::Test {
protected:
    // Calling this again within a test gives a second player with fresh fields over the same
    // store, which is how a restart of the game is imitated.
    Player* NewPlayer() { return engine::GameObject::Create("GameController")->AddComponent<Player>(); }

    engine::Engine engine_{InMemory()};
};

// Compared as exact text, so the order of the four lists and the absence of spaces matter.
constexpr const char* kEmptyAccessories = R"({"accModels":[],"accTexts":[],"accColors":[],"strobeColors":[]})";

}  // namespace

// This is the state before any load: the accessory and settings records exist although nothing has
// been read, and the bus id is a placeholder rather than a real bus.
TEST_F(PlayerTest, ANewRecordHoldsThePlaceholderAndEmptyRecords) {
    Player* player = NewPlayer();
    EXPECT_EQ(player->cash, 0);
    EXPECT_EQ(player->selectedBusID, "ZORVEK_SelectedBusId");
    ASSERT_NE(player->busAccessory, nullptr);
    EXPECT_TRUE(player->busAccessory->accModels.empty());
    ASSERT_NE(player->settings, nullptr);
    EXPECT_EQ(player->settings->steerID, "SW");
}

TEST_F(PlayerTest, FirstStartGivesTheStartingCashAndOwnsTheDefaultBus) {
    Player* player = NewPlayer();
    // False here means that no stored player was found, not that something broke. The starting
    // cash and the ownership entry of the default bus are stored during the load itself, while the
    // bus id waits for the first save.
    EXPECT_FALSE(player->LoadFromPlayerPref());
    EXPECT_EQ(player->cash, 1500000);
    EXPECT_EQ(StoredSettings::GetInt("cash"), 1500000);
    EXPECT_EQ(StoredSettings::GetInt("ZORVEKJB-001"), 1);
    EXPECT_FALSE(StoredSettings::HasKey("busId"));
    EXPECT_TRUE(StoredSettings::HasKey("sRightRearView"));

    // The title flow saves at once: the placeholder and an empty accessory record are stored.
    player->SaveToPlayerPref();
    EXPECT_EQ(StoredSettings::GetString("busId"), "ZORVEK_SelectedBusId");
    EXPECT_EQ(StoredSettings::GetString("Accessories"), kEmptyAccessories);
}

TEST_F(PlayerTest, SecondStartTakesTheStoredPlayer) {
    StoredSettings::SetInt("cash", 4200);
    StoredSettings::SetString("busId", "JB-002");
    StoredSettings::SetString("Accessories",
                              R"({"accModels":[{"busID":"JB-002","purchaseIDs":["light-C1"]}],"accTexts":[],)"
                              R"("accColors":[],"strobeColors":[]})");
    // Set to 0 on purpose: if the load gave the first-start gift again, the entry would turn to 1
    // and the last check would fail.
    StoredSettings::SetInt("ZORVEKJB-001", 0);

    Player* player = NewPlayer();
    EXPECT_TRUE(player->LoadFromPlayerPref());
    EXPECT_EQ(player->cash, 4200);
    EXPECT_EQ(player->selectedBusID, "JB-002");
    ASSERT_NE(player->busAccessory, nullptr);
    ASSERT_NE(player->busAccessory->GetBusAccessoryModel("JB-002"), nullptr);
    // The purchase is looked up by the part after the dash, so C1 finds light-C1.
    EXPECT_EQ(player->busAccessory->GetBusAccessoryModel("JB-002")->GetPurchaseID("C1"), "light-C1");
    // The first-start gift is not given again.
    EXPECT_EQ(StoredSettings::GetInt("ZORVEKJB-001"), 0);
}

// An empty text is not an error: the load returns true but leaves the accessory pointer null, so
// users of the record must test it. The save writes the empty text back.
TEST_F(PlayerTest, EmptyAccessoriesTextLeavesTheRecordAbsentAndSavesEmpty) {
    StoredSettings::SetInt("cash", 10);
    StoredSettings::SetString("busId", "JB-001");
    StoredSettings::SetString("Accessories", "");

    Player* player = NewPlayer();
    EXPECT_TRUE(player->LoadFromPlayerPref());
    EXPECT_EQ(player->busAccessory, nullptr);
    player->SaveToPlayerPref();
    // The fallback "?" tells a stored empty text from a missing key.
    EXPECT_EQ(StoredSettings::GetString("Accessories", "?"), "");
}

// The accessory text is broken, yet the cash and bus id are kept and only the return value reports
// the failure. The accessory record is empty rather than null in this case.
TEST_F(PlayerTest, MalformedJsonEndsTheLoadWithFalseKeepingWhatWasRead) {
    StoredSettings::SetInt("cash", 777);
    StoredSettings::SetString("busId", "JB-003");
    StoredSettings::SetString("Accessories", R"({"accModels":[{"busID":)");

    Player* player = NewPlayer();
    EXPECT_FALSE(player->LoadFromPlayerPref());
    EXPECT_EQ(player->cash, 777);
    EXPECT_EQ(player->selectedBusID, "JB-003");
    ASSERT_NE(player->busAccessory, nullptr);
    EXPECT_TRUE(player->busAccessory->accModels.empty());

    // A broken settings record must not keep the money from being read: the first visit saves the
    // player right after the load, and would store 0 over it.
    StoredSettings::SetString("Accessories", "");
    // A broken settings entry, unlike a broken accessory entry, does not turn the result of the
    // load to false.
    StoredSettings::SetString("sHorns", "[1,");
    Player* other = NewPlayer();
    EXPECT_TRUE(other->LoadFromPlayerPref());
    EXPECT_EQ(other->cash, 777);
    EXPECT_EQ(other->selectedBusID, "JB-003");
}

// After the failed load the record in memory is empty. Saving it would wipe the purchases that may
// still be recoverable from the stored text, so the save has to leave that entry alone while still
// storing the cash.
TEST_F(PlayerTest, TheFirstVisitsSaveLeavesATruncatedAccessoryTextAsStored) {
    const std::string truncated = R"({"accModels":[{"busID":)";
    StoredSettings::SetInt("cash", 777);
    StoredSettings::SetString("busId", "JB-003");
    StoredSettings::SetString("Accessories", truncated);
    Player* player = NewPlayer();
    player->LoadFromPlayerPref();
    player->SaveToPlayerPref();
    EXPECT_EQ(StoredSettings::GetString("Accessories"), truncated);
    EXPECT_EQ(StoredSettings::GetInt("cash"), 777);
}

TEST_F(PlayerTest, NameAndCashSaversStoreOnlyWhatTheyMay) {
    Player* player = NewPlayer();
    // The argument type selects what is saved: an optional string stores the name, an int stores
    // the cash. Without a value the name is stored as empty text.
    player->SaveToPlayerPref(std::optional<std::string>("Rider"));
    EXPECT_EQ(StoredSettings::GetString("name"), "Rider");
    player->SaveToPlayerPref(std::nullopt);
    EXPECT_EQ(StoredSettings::GetString("name", "?"), "");

    // A negative amount is refused: the field stays at 0 and no entry is written. Zero is the
    // lowest amount that is stored, which the fallback of -1 in the next check tells from a
    // missing key.
    player->SaveToPlayerPref(-5);
    EXPECT_EQ(player->cash, 0);
    EXPECT_FALSE(StoredSettings::HasKey("cash"));
    player->SaveToPlayerPref(0);
    EXPECT_EQ(StoredSettings::GetInt("cash", -1), 0);
    player->SaveToPlayerPref(250);
    EXPECT_EQ(player->cash, 250);
    EXPECT_EQ(StoredSettings::GetInt("cash"), 250);
}

namespace {

// Written exactly as the save writes it, so that a load followed by a save can be compared as
// text.
constexpr const char* kOnePurchase =
    R"({"accModels":[{"busID":"JB-002","purchaseIDs":["light-C1"]}],"accTexts":[],"accColors":[],"strobeColors":[]})";

}  // namespace

// A missing bus id must not stop the load before the accessories are read, or the save that
// follows would store empty records over the player's money and purchases.
TEST_F(PlayerTest, MoneyAndAccessoriesSurviveAMissingBusId) {
    StoredSettings::SetInt("cash", 4200);
    StoredSettings::SetString("Accessories", kOnePurchase);

    Player* player = NewPlayer();
    player->LoadFromPlayerPref();
    EXPECT_EQ(player->cash, 4200);
    EXPECT_EQ(player->selectedBusID, "ZORVEK_SelectedBusId") << "the main menu replaces the placeholder by the first bus";
    ASSERT_NE(player->busAccessory, nullptr);
    ASSERT_NE(player->busAccessory->GetBusAccessoryModel("JB-002"), nullptr);

    player->SaveToPlayerPref();  // as the title flow does right after the load
    EXPECT_EQ(StoredSettings::GetInt("cash"), 4200);
    EXPECT_EQ(StoredSettings::GetString("Accessories"), kOnePurchase);
}

// A cash entry of the wrong kind is used if it holds a finite number: 987654.0 becomes 987654, and
// 1e20 is limited to the largest int, 2147483647. A word, an infinity or a NaN shows as 0, makes
// the load return false, and must survive the save untouched.
TEST_F(PlayerTest, CashOfAnotherKindIsConvertedWhenItHoldsANumberElseLeftAsStored) {
    const struct {
        const char* name;
        void (*store)();
        int shown;
        bool converted;
    } cases[] = {
        {"real", [] { StoredSettings::SetFloat("cash", 987654.0f); }, 987654, true},
        {"numeric text", [] { StoredSettings::SetString("cash", "987654"); }, 987654, true},
        {"real beyond the int range", [] { StoredSettings::SetFloat("cash", 1e20f); }, 2147483647, true},
        {"word", [] { StoredSettings::SetString("cash", "lots"); }, 0, false},
        {"empty text", [] { StoredSettings::SetString("cash", ""); }, 0, false},
        {"infinite real", [] { StoredSettings::SetFloat("cash", std::numeric_limits<float>::infinity()); }, 0, false},
        {"NaN", [] { StoredSettings::SetFloat("cash", std::numeric_limits<float>::quiet_NaN()); }, 0, false},
    };
    for (const auto& c : cases) {
        // All cases share one store, so it is emptied before each one.
        StoredSettings::DeleteAll();
        c.store();
        StoredSettings::SetString("busId", "JB-001");
        // The kind and text from before the load are kept to show later that the save changed
        // neither.
        const auto storedKind = StoredSettings::KindOf("cash");
        const std::string storedText = StoredSettings::GetString("cash", "?");
        busgame::test::LogCapture log;
        Player* player = NewPlayer();
        EXPECT_EQ(player->LoadFromPlayerPref(), c.converted) << c.name;
        EXPECT_EQ(player->cash, c.shown) << c.name;
        EXPECT_TRUE(log.Contains("cash")) << c.name << ": a warning names the key";
        // The fallback of -1 shows that the gift's entry was never written: an unreadable cash
        // entry still counts as an existing player, not as a first start.
        EXPECT_EQ(StoredSettings::GetInt("ZORVEKJB-001", -1), -1) << c.name << ": no first-start gift";

        player->SaveToPlayerPref();
        // A converted amount is written back as an int, so the next load finds the normal kind.
        if (c.converted) {
            EXPECT_EQ(StoredSettings::KindOf("cash"), engine::SettingsStore::Kind::Int) << c.name;
            EXPECT_EQ(StoredSettings::GetInt("cash"), c.shown) << c.name;
        } else {
            EXPECT_EQ(StoredSettings::KindOf("cash"), storedKind) << c.name << ": left as stored";
            EXPECT_EQ(StoredSettings::GetString("cash", "?"), storedText) << c.name;
            // The player's next real change of money is stored.
            player->cash += 20000;
            // The cash went from the shown 0 to 20000, so it no longer equals what the load left,
            // and the save now replaces the unreadable entry.
            player->SaveToPlayerPref();
            EXPECT_EQ(StoredSettings::GetInt("cash", -1), 20000) << c.name;
        }
    }
}

// Here the save does overwrite the stored entry: an unusable bus id becomes the placeholder in the
// field and in the store, while the cash read beside it stays at 300.
TEST_F(PlayerTest, AnEmptyOrNonTextBusIdSelectsThePlaceholderAndIsStoredAsIt) {
    const struct {
        const char* name;
        void (*store)();
    } cases[] = {
        {"empty", [] { StoredSettings::SetString("busId", ""); }},
        {"int", [] { StoredSettings::SetInt("busId", 5); }},
        {"float", [] { StoredSettings::SetFloat("busId", 1.5f); }},
    };
    for (const auto& c : cases) {
        StoredSettings::DeleteAll();
        StoredSettings::SetInt("cash", 300);
        c.store();
        Player* player = NewPlayer();
        player->LoadFromPlayerPref();
        EXPECT_EQ(player->cash, 300) << c.name;
        EXPECT_EQ(player->selectedBusID, "ZORVEK_SelectedBusId") << c.name;
        player->SaveToPlayerPref();
        EXPECT_EQ(StoredSettings::GetString("busId"), "ZORVEK_SelectedBusId") << c.name;
    }
}

TEST_F(PlayerTest, AMalformedAccessoryRecordKeepsWhatCanBeReadAndIsNotSavedEmptierUntilChanged) {
    // Damage at several levels: a number among the purchases, a bare word among the models, a
    // numeric bus id, a text in place of a list, a word as a colour channel and a null list. Each
    // one should cost only the value it spoils.
    const std::string stored =
        R"({"accModels":[{"busID":"JB-001","purchaseIDs":["horn-C1",5]},{"busID":"JB-002","purchaseIDs":["light-C2"]},"junk",)"
        R"({"busID":7,"purchaseIDs":["flag-C3"]}],"accTexts":"oops",)"
        R"("accColors":[{"busID":"JB-001","customColors":[{"purchaseID":"horn-C1","color":{"r":"red","g":0.5,"b":0,"a":1}}]}],)"
        R"("strobeColors":null})";
    StoredSettings::SetInt("cash", 900);
    StoredSettings::SetString("busId", "JB-001");
    StoredSettings::SetString("Accessories", stored);

    busgame::test::LogCapture log;
    Player* player = NewPlayer();
    EXPECT_FALSE(player->LoadFromPlayerPref());
    EXPECT_TRUE(log.Contains("Accessories"));
    EXPECT_EQ(player->cash, 900);
    ASSERT_NE(player->busAccessory, nullptr);
    // A reference to the player's own record, so the change made through it below is what the next
    // save sees.
    BusAccessoryData& data = *player->busAccessory;
    // Of the four elements only the bare word is dropped. The model with the numeric bus id stays
    // and keeps its purchase flag-C3, and the first model loses just the number 5.
    ASSERT_EQ(data.accModels.size(), 3u);
    EXPECT_EQ(data.accModels[0].purchaseIDs, std::vector<std::string>{"horn-C1"});
    EXPECT_EQ(data.accModels[1].busID, "JB-002");
    EXPECT_EQ(data.accModels[1].purchaseIDs, std::vector<std::string>{"light-C2"});
    EXPECT_EQ(data.accModels[2].purchaseIDs, std::vector<std::string>{"flag-C3"});
    ASSERT_NE(data.GetBusAccessoryColor("JB-001"), nullptr);
    // The unreadable red channel does not discard the colour: green keeps its 0.5.
    EXPECT_EQ(data.GetBusAccessoryColor("JB-001")->customColors.at(0).color.g, 0.5f);

    player->SaveToPlayerPref();
    EXPECT_EQ(StoredSettings::GetString("Accessories"), stored) << "unchanged, it stays as stored";

    // One real change ends the protection of the damaged text. The save then writes the record as
    // repaired in memory, with three models and both purchases of the second, and the result
    // parses again.
    data.GetBusAccessoryModel("JB-002")->purchaseIDs.push_back("seat-C4");
    player->SaveToPlayerPref();
    const auto saved = engine::JsonUtility::FromJson<BusAccessoryData>(StoredSettings::GetString("Accessories"));
    ASSERT_TRUE(saved.has_value()) << "a change stores the record as it now is";
    EXPECT_EQ(saved->accModels.size(), 3u);
    EXPECT_EQ(saved->accModels[1].purchaseIDs, (std::vector<std::string>{"light-C2", "seat-C4"}));
}

// An entry that is not text at all is treated like a broken one: the load fails, the record is
// empty but not null, and the save leaves the number 3 in place.
TEST_F(PlayerTest, AccessoriesOfAnotherKindAreLeftAsStored) {
    StoredSettings::SetInt("cash", 900);
    StoredSettings::SetString("busId", "JB-001");
    StoredSettings::SetInt("Accessories", 3);
    Player* player = NewPlayer();
    EXPECT_FALSE(player->LoadFromPlayerPref());
    ASSERT_NE(player->busAccessory, nullptr);
    EXPECT_TRUE(player->busAccessory->accModels.empty());
    player->SaveToPlayerPref();
    EXPECT_EQ(StoredSettings::GetInt("Accessories"), 3);
}
