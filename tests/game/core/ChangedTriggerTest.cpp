/*
 * Checks a small change detector: ThisFrame compares the given value with the one it holds, keeps
 * the new one and reports whether they differed.
 */
#include "game/core/ChangedTrigger.hpp"

#include <string>

#include <gtest/gtest.h>

TEST(ChangedTriggerTest, ReportsOnlyRealChanges) {
    // The starting value counts as already seen, so the first true is a change and the second is
    // not.
    ChangedTrigger<bool> trigger(false);
    EXPECT_TRUE(trigger.ThisFrame(true));
    EXPECT_FALSE(trigger.ThisFrame(true));
    EXPECT_TRUE(trigger.ThisFrame(false));
    EXPECT_EQ(trigger.value(), false);
}

TEST(ChangedTriggerTest, ComparesByValueAndTreatsTwoAbsentAsEqual) {
    // Without a starting value the trigger holds none, so a first empty input is no change.
    ChangedTrigger<std::string> trigger;
    EXPECT_FALSE(trigger.ThisFrame(std::nullopt));
    // A different string object with the same text is no change.
    EXPECT_TRUE(trigger.ThisFrame(std::string("on")));
    EXPECT_FALSE(trigger.ThisFrame(std::string("on")));
    EXPECT_TRUE(trigger.ThisFrame(std::nullopt));
    EXPECT_FALSE(trigger.value().has_value());
}

TEST(ChangedTriggerTest, BoolVariantStartsFalse) {
    ChangedTriggerBool trigger;
    EXPECT_FALSE(trigger.ThisFrame(false));
    EXPECT_TRUE(trigger.ThisFrame(true));
    EXPECT_FALSE(trigger.ThisFrame(true));
    EXPECT_TRUE(ChangedTriggerBool(true).ThisFrame(false));
}
