/*
 * Checks a get-or-create store of per-bus preferences: a known id yields its first stored model,
 * an unknown one appends a default model.
 */
#include "game/core/BusPreference.hpp"

#include <gtest/gtest.h>

#include "engine/serialization/Json.hpp"

TEST(BusPreferenceTest, GetAppendsOneModelForANewBusAndReturnsItAgain) {
    BusPreference prefs;
    BusPreferenceModel& made = prefs.Get("JB-001");
    EXPECT_EQ(made.id, "JB-001");
    EXPECT_EQ(made.driverHPosAdj, 0.0f);
    // The write goes through the returned reference, so reading 12.5 from the next call shows that
    // the caller edits the stored model and not a copy.
    made.driverHPosAdj = 12.5f;

    EXPECT_EQ(prefs.Get("JB-001").driverHPosAdj, 12.5f);
    EXPECT_EQ(prefs.busPrefList.size(), 1u);
}

TEST(BusPreferenceTest, GetFindsAStoredModelAndTheJsonKeepsOnlyTheList) {
    auto prefs = engine::JsonUtility::FromJson<BusPreference>(
        R"({"busPrefList":[{"id":"A","driverHPosAdj":3.0},{"id":"A","driverHPosAdj":7.0}]})");
    ASSERT_TRUE(prefs.has_value());
    EXPECT_EQ(prefs->Get("A").driverHPosAdj, 3.0f);
    prefs->Get("B");
    EXPECT_EQ(engine::JsonUtility::ToJson(*prefs),
              R"({"busPrefList":[{"id":"A","driverHPosAdj":3.0},{"id":"A","driverHPosAdj":7.0},)"
              R"({"id":"B","driverHPosAdj":0.0}]})");
}
