#include "game/core/BannerAdManager.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "AdFixture.hpp"
#include "engine/core/Time.hpp"
#include "engine/packages/BannerNetwork.hpp"

namespace {

using engine::BannerNetwork;

class BannerAdManagerTest : public busgame::test::AdFixture {
protected:
    /// Steps until the app-open load count passes `count`; the game time it happened at, or -1.
    float TimeOfLoadAfter(int count, float limitSeconds = 80.0f) {
        const float end = engine::Time::time() + limitSeconds;
        while (engine::Time::time() < end) {
            Step();
            if (BannerNetwork::appOpenLoadRequests() > count) return engine::Time::time();
        }
        return -1.0f;
    }
};

TEST_F(BannerAdManagerTest, AppOpenFailuresRetryWithGrowingDelaysAndALoadResetsThem) {
    script().appOpenLoads = false;
    InitNetworks();  // the first load has failed by now
    ASSERT_EQ(BannerNetwork::appOpenLoadRequests(), 1);
    ASSERT_EQ(banners->openAdRetryAttempt, 1);

    // The failure answer comes one frame after each load; the retry waits 2^n s after the failure.
    std::vector<float> gaps;
    float last = engine::Time::time();
    for (int loads = 1; loads <= 4; ++loads) {
        const float at = TimeOfLoadAfter(loads);
        ASSERT_GT(at, 0.0f);
        gaps.push_back(at - last);
        last = at;
        Step();  // the failure of this load arrives
    }
    const float expected[] = {2.0f, 4.0f, 8.0f, 16.0f};
    for (std::size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], expected[i], 0.1f) << "retry " << i + 1;

    script().appOpenLoads = true;
    const float at = TimeOfLoadAfter(5);
    EXPECT_NEAR(at - last, 32.0f, 0.1f);
    Step();
    EXPECT_EQ(banners->openAdRetryAttempt, 0);
    EXPECT_TRUE(BannerNetwork::IsAppOpenAdReady("open-unit"));

    // Dismissed after showing: loaded again, and a new failure starts over at 2 s.
    script().appOpenLoads = false;
    banners->ShowOpenAd();
    Step(2);
    EXPECT_EQ(BannerNetwork::appOpenLoadRequests(), 7);
    EXPECT_EQ(banners->openAdRetryAttempt, 1);
    const float start = engine::Time::time();
    EXPECT_NEAR(TimeOfLoadAfter(7) - start, 2.0f, 0.1f);
}

TEST_F(BannerAdManagerTest, AnMrecThatHasNotLoadedIsLoadedWhenAskedAndShownAtTheNextRequest) {
    script().mrecLoads = false;
    InitNetworks();
    EXPECT_FALSE(banners->isMrecReady);
    EXPECT_TRUE(BannerAdManager::isOpenAdLoaded);
    script().mrecLoads = true;
    banners->ShowMrecBanner();
    EXPECT_TRUE(log.Contains("the MREC is not ready"));
    EXPECT_FALSE(banners->isMrecShowing);
    Step();
    EXPECT_TRUE(banners->isMrecReady);
    EXPECT_FALSE(BannerNetwork::isMRecShowing());
    EXPECT_FALSE(BannerNetwork::isMRecAutoRefreshing());
    banners->ShowMrecBanner();
    EXPECT_TRUE(BannerNetwork::isMRecShowing());
    EXPECT_EQ(BannerNetwork::mrecPosition(), engine::MRecPosition::BottomRight);
}

}  // namespace
