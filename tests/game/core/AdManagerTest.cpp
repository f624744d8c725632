#include "game/core/AdManager.hpp"

#include <gtest/gtest.h>

#include "AdFixture.hpp"
#include "engine/core/Engine.hpp"
#include "engine/packages/BannerNetwork.hpp"
#include "engine/packages/InterstitialNetwork.hpp"

namespace {

using engine::BannerNetwork;
using engine::InterstitialNetwork;

class AdManagerTest : public busgame::test::AdFixture {};

TEST_F(AdManagerTest, WithNothingReadyTheOverlayShowsForTwoSecondsAndOnlyAnErrorFollows) {
    int rewards = 0;
    ads->ShowRewardAd([&] { ++rewards; });
    EXPECT_TRUE(loading->activeSelf());
    StepSeconds(1.9f);
    EXPECT_TRUE(loading->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(log.Contains("no interstitial is ready"));
    EXPECT_EQ(InterstitialNetwork::shows(), 0);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(static_cast<bool>(ads->onsucsess));  // the reward stays pending
}

TEST_F(AdManagerTest, OnlyTheLatestPendingRewardRunsOnceAtTheNextClose) {
    int first = 0;
    int second = 0;
    ads->ShowRewardAd([&] { ++first; });  // nothing ready yet: stays pending
    StepSeconds(2.2f);
    ads->ShowRewardAd([&] { ++second; });  // replaces it, and finds nothing ready either
    StepSeconds(2.2f);
    InitNetworks();
    ASSERT_TRUE(InterstitialNetwork::IsInterstitialReady());

    ShowAndClose();  // a plain interstitial closes: the pending reward runs
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    StepSeconds(0.1f);
    ShowAndClose();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(InterstitialNetwork::shows(), 2);
}

TEST_F(AdManagerTest, AfterAnInterstitialClosesAppOpenWaitsFourSeconds) {
    InitNetworks();
    ASSERT_TRUE(BannerNetwork::IsAppOpenAdReady("open-unit"));
    const int loadsBefore = InterstitialNetwork::loadRequests();
    ads->ShowInterstitial();
    StepSeconds(2.0f);
    EXPECT_FALSE(AdManager::openapp);  // cleared by the show
    Step(3);                           // opened, then closed
    EXPECT_FALSE(InterstitialNetwork::isShowing());
    EXPECT_EQ(InterstitialNetwork::loadRequests(), loadsBefore + 1);

    engine().SetPause(true);
    engine().SetPause(false);  // back within 4 s: no app-open
    EXPECT_TRUE(log.Contains("open app is false"));
    EXPECT_EQ(BannerNetwork::appOpenShows(), 0);

    StepSeconds(4.0f);
    EXPECT_TRUE(AdManager::openapp);
    engine().SetPause(true);
    engine().SetPause(false);
    EXPECT_EQ(BannerNetwork::appOpenShows(), 1);
}

TEST_F(AdManagerTest, BigBannerWaitsForTheLoadingOverlay) {
    InitNetworks();
    ASSERT_TRUE(banners->isMrecReady);
    EXPECT_FALSE(BannerNetwork::isMRecShowing());  // a fresh MREC stays hidden

    ads->ShowInterstitial();
    ads->ShowBigBanner();
    StepSeconds(1.9f);
    EXPECT_FALSE(BannerNetwork::isMRecShowing());
    StepSeconds(0.2f);
    EXPECT_TRUE(BannerNetwork::isMRecShowing());
    ads->HideBigBanner();
    EXPECT_FALSE(BannerNetwork::isMRecShowing());
    ads->ShowBigBanner();  // no overlay now: at once
    EXPECT_TRUE(BannerNetwork::isMRecShowing());
}

TEST_F(AdManagerTest, ASecondFacadeDestroysItsOwnObject) {
    engine::GameObject* copy = engine::GameObject::Create("Ads copy");
    copy->AddComponent<AdManager>();
    engine::Ref<engine::GameObject> copyRef(copy);
    Step(2);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(AdManager::instance, ads);
}

}  // namespace
