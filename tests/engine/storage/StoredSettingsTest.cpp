/*
 * Checks that the static calls of StoredSettings go to whichever store was last passed to Use, and
 * that a call made with none selected ends the program with a message.
 */
#include "engine/storage/StoredSettings.hpp"

#include <gtest/gtest.h>

using engine::SettingsStore;
using engine::StoredSettings;

namespace {

TEST(StoredSettingsTest, CallsReachTheSelectedStore) {
    auto first = SettingsStore::InMemory();
    auto second = SettingsStore::InMemory();
    StoredSettings::Use(first.get());
    StoredSettings::SetInt("cash", 10);
    StoredSettings::SetFloat("fuel", 0.5f);
    StoredSettings::SetString("busId", "JB-001");
    StoredSettings::Use(second.get());
    EXPECT_FALSE(StoredSettings::HasKey("cash"));
    EXPECT_EQ(StoredSettings::GetInt("cash", 3), 3);

    StoredSettings::Use(first.get());
    EXPECT_EQ(StoredSettings::GetInt("cash"), 10);
    EXPECT_EQ(StoredSettings::GetFloat("fuel"), 0.5f);
    EXPECT_EQ(StoredSettings::GetString("busId"), "JB-001");
    StoredSettings::DeleteKey("cash");
    EXPECT_FALSE(first->HasKey("cash"));
    StoredSettings::DeleteAll();
    EXPECT_FALSE(first->HasKey("busId"));
    StoredSettings::Save();
    // The selection outlives this test, so it is cleared before the two stores are destroyed.
    StoredSettings::Use(nullptr);
    EXPECT_EQ(StoredSettings::Current(), nullptr);
}

TEST(StoredSettingsDeathTest, UseWithoutAStoreStopsWithAMessage) {
    StoredSettings::Use(nullptr);
    // The call runs in a child process, so its end does not stop the test run.
    EXPECT_DEATH(StoredSettings::GetInt("cash"), "no settings store selected");
}

}  // namespace
