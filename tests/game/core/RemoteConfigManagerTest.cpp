/*
 * Exercises the two jobs of RemoteConfigManager on a scripted network. While the network is away
 * it shows a panel and holds the time scale at 0, checking again in later frames; when the network
 * is back it hides the panel and restores the scale to 1. Its remote fetch, once successful,
 * publishes values into static fields and then requests the install referrer. Conditions that
 * matter at start are scripted before AddManager, and frames must be stepped before results can be
 * read.
 */
#include "game/core/RemoteConfigManager.hpp"

#include <gtest/gtest.h>

#include <string>

#include "AdFixture.hpp"
#include "engine/core/Time.hpp"
#include "engine/packages/InstallReferrer.hpp"
#include "engine/packages/RemoteConfig.hpp"
#include "game/core/ProguardAnd.hpp"

namespace {

class RemoteConfigManagerTest : public busgame::test::AdFixture {
protected:
    // Puts ProguardAnd and the manager on one object and fills in the ids and the panel before any
    // frame runs. The panel starts hidden, so a test that finds it active knows the manager showed
    // it.
    RemoteConfigManager* AddManager() {
        engine::GameObject* object = engine::GameObject::Create("RemoteConfig");
        proguard = object->AddComponent<ProguardAnd>();
        auto* manager = object->AddComponent<RemoteConfigManager>();
        manager->AppId = "app-id";
        manager->ApiKey = "api-key";
        manager->ProjectId = "project-id";
        panel = engine::GameObject::Create("NoNetwork", &object->transform());
        panel->SetActive(false);
        manager->NetworkPanel = panel;
        return manager;
    }
    // Both pointers are set by AddManager and replaced by its next call; they are of no use after
    // the object is destroyed.
    ProguardAnd* proguard = nullptr;
    engine::GameObject* panel = nullptr;
};

TEST_F(RemoteConfigManagerTest, WithoutANetworkTheClockStopsEveryFrameAndRunsAgainInTheFrameItReturns) {
    AddManager();
    script().networkAvailable = false;
    Step();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(RemoteConfigManager::GameTime);

    // Something else sets the clock going (a game state); the next frame stops it again.
    engine::Time::SetTimeScale(1.0f);
    // One frame is enough to bring the scale from 1 back to 0, so the stop is enforced again and
    // not just applied at the moment of the loss.
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    const float frozenAt = engine::Time::time();
    // With a scale of 0 the game clock gains nothing, however many frames pass.
    Step(30);
    EXPECT_FLOAT_EQ(engine::Time::time(), frozenAt);

    script().networkAvailable = true;
    Step();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(RemoteConfigManager::GameTime);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // A second loss starts a new resume sequence.
    script().networkAvailable = false;
    // The first return must not use up the resume logic: losing the network again stops the clock,
    // and the next return restarts it.
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    script().networkAvailable = true;
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(RemoteConfigManagerTest, ScriptedAbsenceAtStartHoldsTheGameUntilTheNetworkComes) {
    script().networkAbsentSeconds = 1.0f;
    AddManager();
    // The absence of 1 s ends although the time scale is 0, so it cannot be measured in scaled
    // time. Steps to 0.9 s and 1.1 s check both sides of the limit.
    StepSeconds(0.9f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    StepSeconds(0.2f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(RemoteConfigManagerTest, ASuccessfulFetchPublishesTheValuesAndAsksForTheReferrer) {
    script().remoteValues = {{"AdsTime", "4294967326"}, {"gclid", "click-7"}};  // 2^32 + 30 narrows to 30
    AddManager();
    Step(10);
    EXPECT_TRUE(log.Contains("Tuvik Fetching data..."));
    EXPECT_TRUE(log.Contains("Tuvik Fetch completed successfully!"));
    // Matched up to the opening of the time, since what follows varies from run to run.
    EXPECT_TRUE(log.Contains("Tuvik Remote data loaded and ready (last fetch time "));
    EXPECT_EQ(RemoteConfigManager::AdsTime, 30);
    EXPECT_EQ(RemoteConfigManager::gclid, std::optional<std::string>("click-7"));
    // The referrer request comes after the values are published, because classifying the player
    // needs gclid.
    EXPECT_EQ(engine::InstallReferrer::requests(), 1);
}

TEST_F(RemoteConfigManagerTest, AFetchThatDoesNotSucceedIsLoggedAndNotRepeated) {
    struct Case {
        engine::RemoteFetchStatus status;
        engine::RemoteFetchFailureReason reason;
        const char* taskLine;
        const char* statusLine;
    };
    using S = engine::RemoteFetchStatus;
    using R = engine::RemoteFetchFailureReason;
    // The task line and the status line are separate checks. A pending fetch logs that the task
    // completed, yet its status still keeps the values from being published.
    const Case cases[] = {
        {S::Failure, R::Throttled, "Tuvik Fetch encountered an error.", "Tuvik Fetch throttled until 20"},
        {S::Failure, R::Error, "Tuvik Fetch encountered an error.", "Tuvik Fetch failed for unknown reason"},
        {S::Pending, R::Error, "Tuvik Fetch completed successfully!", "Tuvik Latest Fetch call still pending."},
    };
    for (const auto& c : cases) {
        // Request counts and log lines would otherwise carry over, and the expected single fetch
        // could not be told from an earlier case's.
        engine::ServiceScript::ResetAll();
        log.Clear();
        script().remoteValues = {{"AdsTime", "30"}};
        script().remoteFetchStatus = c.status;
        script().remoteFetchFailureReason = c.reason;
        auto* manager = AddManager();
        // Ten frames give a retry room to show up in the request count.
        Step(10);
        EXPECT_TRUE(log.Contains(c.taskLine)) << c.statusLine;
        EXPECT_TRUE(log.Contains(c.statusLine)) << c.statusLine;
        EXPECT_EQ(engine::RemoteConfig::fetchRequests(), 1);
        // The script offers 30, so a 0 here proves that the value was not taken over.
        EXPECT_EQ(RemoteConfigManager::AdsTime, 0);
        EXPECT_EQ(engine::InstallReferrer::requests(), 0);
        // The old manager goes at once, so it cannot add requests or log lines to the next case.
        engine::DestroyImmediate(&manager->gameObject());
    }
}

}  // namespace
