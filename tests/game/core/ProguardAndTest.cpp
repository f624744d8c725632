/*
 * Plays ProguardAnd through scripted services, from the install referrer to the start of the
 * advertising networks. CheckUser asks for the referrer, whose text is compared with the static
 * RemoteConfigManager::gclid to give adUser 1 or 2. That result is kept under the stored key
 * "AdUser", and the native plugin is then polled until its answer is not zero, which sets the
 * networks going. The script, the stored key and gclid are shared state, so a test sets them
 * before the step that reads them.
 */
#include "game/core/ProguardAnd.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AdFixture.hpp"
#include "engine/core/Time.hpp"
#include "engine/packages/BannerNetwork.hpp"
#include "engine/packages/InterstitialNetwork.hpp"
#include "engine/packages/NativePlugin.hpp"
#include "engine/storage/StoredSettings.hpp"

namespace {

class ProguardAndTest : public busgame::test::AdFixture {
protected:
    // The step lets the component start before the test touches it. An "AdUser" value stored
    // before this call is already in adUser when it returns.
    ProguardAnd* AddProguard() {
        auto* p = engine::GameObject::Create("Proguard")->AddComponent<ProguardAnd>();
        Step();
        return p;
    }
};

TEST_F(ProguardAndTest, TheReferrerAndClickIdClassifyTheAdvertisingSource) {
    struct Case {
        std::optional<std::string> clickId;
        std::string referrer;
        int expected;
    };
    // Source 1 means the click id occurs somewhere in the referrer: "abc" is found inside
    // "gclid=abc123". An empty referrer gives 2 even with an empty click id, so it is not treated
    // as a match.
    const Case cases[] = {
        {"abc", "utm_source=x&gclid=abc123", 1},
        {"abc", "utm_source=google-play&utm_medium=organic", 2},
        {"ABC", "gclid=abc", 2},                  // ordinal comparison
        {"", "utm_source=google-play", 1},        // an empty click id is in every referrer
        {"", "", 2},
        {"abc", "", 2},
        {std::nullopt, "ref&gclid=99", 1},        // no remote value: the text "gclid" is looked for
        {std::nullopt, "utm_source=organic", 2},
    };
    for (const auto& c : cases) {
        // A stored source wins over a new evaluation, so the result of the previous case has to go
        // first.
        engine::StoredSettings::DeleteKey("AdUser");
        RemoteConfigManager::gclid = c.clickId;
        ProguardAnd* p = AddProguard();
        p->installReferrerResult = c.referrer;
        p->EvaluateUserSource();
        EXPECT_EQ(p->adUser, c.expected) << c.referrer;
        EXPECT_EQ(engine::StoredSettings::GetInt("AdUser"), c.expected) << c.referrer;
        engine::DestroyImmediate(&p->gameObject());
    }
}

TEST_F(ProguardAndTest, AClassifiedPlayerKeepsTheStoredSource) {
    engine::StoredSettings::SetInt("AdUser", 2);
    RemoteConfigManager::gclid = "abc";
    ProguardAnd* p = AddProguard();
    EXPECT_EQ(p->adUser, 2);
    p->installReferrerResult = "gclid=abc";
    // The referrer contains "abc" and would give 1 for a new player; the stored 2 must survive.
    p->EvaluateUserSource();
    EXPECT_EQ(engine::StoredSettings::GetInt("AdUser"), 2);
}

TEST_F(ProguardAndTest, APluginAnsweringZeroIsPolledUntilItAnswersThenTheNetworksStartOnce) {
    script().installReferrer = "gclid=abc";
    // Three zeros are used up before 7.9 s, and the fourth call, near 8 s, gets the final answer
    // 2.
    script().pluginAnswers = {0, 0, 0};
    script().pluginFinalAnswer = 2;
    RemoteConfigManager::gclid = "abc";
    ProguardAnd* p = AddProguard();
    p->CheckUser();
    Step();  // the referrer answers
    const float answeredAt = engine::Time::time();
    EXPECT_EQ(p->adUser, 1);
    EXPECT_EQ(engine::NativePlugin::alarmactCalls(), std::vector<bool>{true});

    StepSeconds(7.9f);
    EXPECT_EQ(engine::NativePlugin::dataCalls(), 3);
    EXPECT_FALSE(engine::InterstitialNetwork::isInitialized());
    StepSeconds(0.2f);
    EXPECT_TRUE(p->isServerConnected);
    EXPECT_TRUE(engine::InterstitialNetwork::isInitialized());
    EXPECT_NEAR(engine::Time::time() - answeredAt, 8.0f, 0.25f);
    // Six more seconds leave room for further polls, so a count still at 4 shows that polling
    // ended with the first answer that was not zero.
    StepSeconds(6.0f);
    EXPECT_EQ(engine::NativePlugin::dataCalls(), 4);
    EXPECT_EQ(engine::InterstitialNetwork::loadRequests(), 1);  // initialised once
    EXPECT_TRUE(engine::BannerNetwork::isInitialized());
}

TEST_F(ProguardAndTest, ABreakInTheChainLeavesTheGameWithoutAdvertising) {
    // No referrer text: no classification and no plugin.
    script().installReferrer.reset();
    ProguardAnd* p = AddProguard();
    p->CheckUser();
    StepSeconds(3.0f);
    EXPECT_EQ(p->adUser, 0);
    EXPECT_EQ(engine::NativePlugin::constructed(), 0);

    // A plugin that cannot be made: classified, but no call and no networks.
    script().installReferrer = "utm_source=organic";
    script().pluginConstructible = false;
    // The same component is asked again: a missing referrer left adUser at 0, which does not block
    // a later classification.
    p->CheckUser();
    StepSeconds(5.0f);
    EXPECT_EQ(p->adUser, 2);
    EXPECT_TRUE(engine::NativePlugin::alarmactCalls().empty());
    EXPECT_FALSE(engine::InterstitialNetwork::isInitialized());
}

}  // namespace
