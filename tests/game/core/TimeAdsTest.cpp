/*
 * Starts a TimeAds timer, lets simulated seconds pass and counts the "Show Ads" lines in the
 * captured log as its requests. The overlay tells a request that led to an interstitial from one
 * that did not.
 */
#include "game/core/TimeAds.hpp"

#include <gtest/gtest.h>

#include "AdFixture.hpp"
#include "engine/core/Time.hpp"
#include "engine/storage/StoredSettings.hpp"

namespace {

class TimeAdsTest : public busgame::test::AdFixture {
protected:
    // Both settings are written before the component exists, and the single Step lets it start
    // with them.
    TimeAds* StartTimer(long long interval, int adUser) {
        RemoteConfigManager::AdsTime = interval;
        engine::StoredSettings::SetInt("AdUser", adUser);
        auto* timer = engine::GameObject::Create("Timer")->AddComponent<TimeAds>();
        Step();
        return timer;
    }
    int Requests() const {
        int n = 0;
        for (const auto& line : log.texts()) n += line == "Show Ads" ? 1 : 0;
        return n;
    }
};

TEST_F(TimeAdsTest, EveryIntervalOfGameTimeAnInterstitialIsRequested) {
    TimeAds* timer = StartTimer(30, 1);
    RemoteConfigManager::AdsTime = 5;  // read only when the timer starts
    StepSeconds(29.8f);
    EXPECT_EQ(Requests(), 0);
    // Game time goes from 29.8 s to 30.2 s, so the 30 s mark lies between the two checks.
    StepSeconds(0.4f);
    EXPECT_EQ(Requests(), 1);
    EXPECT_TRUE(loading->activeSelf());  // the facade's overlay: an interstitial was asked for

    engine::Time::SetTimeScale(0.0f);  // paused: the count stands still
    StepSeconds(40.0f);
    EXPECT_EQ(Requests(), 1);
    engine::Time::SetTimeScale(1.0f);
    // About 0.2 s of the second interval had run before the pause, so this reaches 29.8 s and the
    // next step passes 30 s.
    StepSeconds(29.6f);
    EXPECT_EQ(Requests(), 1);
    StepSeconds(0.6f);
    EXPECT_EQ(Requests(), 2);
    EXPECT_EQ(timer->adstime, 30);
}

TEST_F(TimeAdsTest, IntervalsOutsideOneToFiftyNineNeverFireAndOtherSourcesGetNoInterstitial) {
    struct Case {
        long long interval;
        int adUser;
        int requests;
        bool overlay;
    };
    const Case cases[] = {{0, 1, 0, false}, {60, 1, 0, false}, {-3, 1, 0, false}, {2, 2, 1, false}};
    for (const auto& c : cases) {
        log.Clear();
        TimeAds* timer = StartTimer(c.interval, c.adUser);
        StepSeconds(2.5f);
        EXPECT_EQ(Requests(), c.requests) << "interval " << c.interval;
        EXPECT_EQ(loading->activeSelf(), c.overlay) << "interval " << c.interval;
        // Destroyed at once, so that this timer cannot log into the next case's count.
        engine::DestroyImmediate(&timer->gameObject());
    }
}

}  // namespace
