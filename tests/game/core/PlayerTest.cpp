#include "game/core/Player.hpp"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/serialization/Json.hpp"
#include "engine/storage/StoredSettings.hpp"

using engine::StoredSettings;

namespace {

engine::Engine::Options InMemory() {
    engine::Engine::Options options;
    options.inMemoryStore = true;
    return options;
}

class PlayerTest : public ::testing::Test {
protected:
    Player* NewPlayer() { return engine::GameObject::Create("GameController")->AddComponent<Player>(); }

    engine::Engine engine_{InMemory()};
};

constexpr const char* kEmptyAccessories = R"({"accModels":[],"accTexts":[],"accColors":[],"strobeColors":[]})";

}  // namespace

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
    StoredSettings::SetInt("ZORVEKJB-001", 0);

    Player* player = NewPlayer();
    EXPECT_TRUE(player->LoadFromPlayerPref());
    EXPECT_EQ(player->cash, 4200);
    EXPECT_EQ(player->selectedBusID, "JB-002");
    ASSERT_NE(player->busAccessory, nullptr);
    ASSERT_NE(player->busAccessory->GetBusAccessoryModel("JB-002"), nullptr);
    EXPECT_EQ(player->busAccessory->GetBusAccessoryModel("JB-002")->GetPurchaseID("C1"), "light-C1");
    // The first-start gift is not given again.
    EXPECT_EQ(StoredSettings::GetInt("ZORVEKJB-001"), 0);
}

TEST_F(PlayerTest, EmptyAccessoriesTextLeavesTheRecordAbsentAndSavesEmpty) {
    StoredSettings::SetInt("cash", 10);
    StoredSettings::SetString("busId", "JB-001");
    StoredSettings::SetString("Accessories", "");

    Player* player = NewPlayer();
    EXPECT_TRUE(player->LoadFromPlayerPref());
    EXPECT_EQ(player->busAccessory, nullptr);
    player->SaveToPlayerPref();
    EXPECT_EQ(StoredSettings::GetString("Accessories", "?"), "");
}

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
    StoredSettings::SetString("sHorns", "[1,");
    Player* other = NewPlayer();
    EXPECT_TRUE(other->LoadFromPlayerPref());
    EXPECT_EQ(other->cash, 777);
    EXPECT_EQ(other->selectedBusID, "JB-003");
}

TEST_F(PlayerTest, NameAndCashSaversStoreOnlyWhatTheyMay) {
    Player* player = NewPlayer();
    player->SaveToPlayerPref(std::optional<std::string>("Rider"));
    EXPECT_EQ(StoredSettings::GetString("name"), "Rider");
    player->SaveToPlayerPref(std::nullopt);
    EXPECT_EQ(StoredSettings::GetString("name", "?"), "");

    player->SaveToPlayerPref(-5);
    EXPECT_EQ(player->cash, 0);
    EXPECT_FALSE(StoredSettings::HasKey("cash"));
    player->SaveToPlayerPref(0);
    EXPECT_EQ(StoredSettings::GetInt("cash", -1), 0);
    player->SaveToPlayerPref(250);
    EXPECT_EQ(player->cash, 250);
    EXPECT_EQ(StoredSettings::GetInt("cash"), 250);
}
