/*
 * Runs the advertising facade against a scripted network and follows each offer from request to
 * outcome. A request raises the loading overlay for two seconds, then shows an interstitial if one
 * is ready; a reward is paid when the interstitial belonging to that offer closes. The tests step
 * game time to just before and just after these moments and count callbacks, shows and loads, so
 * many of the durations depend on the two-second wait.
 */
#include "game/core/AdManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdFixture.hpp"
#include "engine/core/Engine.hpp"
#include "engine/packages/BannerNetwork.hpp"
#include "engine/packages/InterstitialNetwork.hpp"

namespace {

using engine::BannerNetwork;
using engine::InterstitialNetwork;

class AdManagerTest : public busgame::test::AdFixture {};

TEST_F(AdManagerTest, WithNothingReadyTheOverlayShowsForTwoSecondsAndTheOfferEndsUnpaid) {
    int rewards = 0;
    int unpaid = 0;
    // The networks are not initialised here, so no interstitial can be ready. The first callback
    // pays the reward, the second reports an offer that ended without it.
    ads->ShowRewardAd([&] { ++rewards; }, [&] { ++unpaid; });
    EXPECT_TRUE(loading->activeSelf());
    // The checks at 1.9 s and 2.1 s enclose the end of the two-second overlay.
    StepSeconds(1.9f);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_EQ(unpaid, 0);
    StepSeconds(0.2f);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_EQ(unpaid, 1) << "the one who asked hears that the offer ended without its reward";
    EXPECT_TRUE(log.Contains("no interstitial is ready"));
    EXPECT_EQ(InterstitialNetwork::shows(), 0);
    // The stored reward must be dropped with the offer; if it stayed, the interstitial shown below
    // would pay it on closing.
    EXPECT_FALSE(static_cast<bool>(ads->onsucsess));

    // A later interstitial, shown for no offer, pays nothing.
    InitNetworks();
    ASSERT_TRUE(InterstitialNetwork::IsInterstitialReady());
    ShowAndClose();
    EXPECT_EQ(InterstitialNetwork::shows(), 1);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(unpaid, 1);
}

TEST_F(AdManagerTest, ARewardIsPaidOnlyWhenItsOwnInterstitialCloses) {
    InitNetworks();
    std::vector<std::string> paid;
    std::vector<std::string> unpaid;
    ads->ShowRewardAd([&] { paid.push_back("fuel"); }, [&] { unpaid.push_back("fuel"); });
    StepSeconds(1.0f);
    ads->ShowRewardAd([&] { paid.push_back("side job"); }, [&] { unpaid.push_back("side job"); });  // replaces the first offer
    EXPECT_EQ(unpaid, std::vector<std::string>{"fuel"}) << "the replaced offer ends at once";
    // The second offer starts its own two seconds at 1.0 s. At 2.1 s the first wait would be over,
    // but the overlay is held until 3.0 s and nothing has been shown yet.
    StepSeconds(1.1f);
    EXPECT_TRUE(loading->activeSelf()) << "the overlay stays up for the later offer";
    EXPECT_EQ(InterstitialNetwork::shows(), 0);
    // Ten frames on screen keep the interstitial open at the next check, about 0.1 s after it
    // appears, so the test can see that showing alone does not pay. The 12 steps that follow take
    // it past its close.
    script().interstitialShowFrames = 10;
    StepSeconds(1.0f);
    ASSERT_EQ(InterstitialNetwork::shows(), 1);
    EXPECT_TRUE(paid.empty()) << "nothing is paid before the interstitial closes";
    Step(12);
    EXPECT_EQ(paid, std::vector<std::string>{"side job"});
    EXPECT_EQ(unpaid, std::vector<std::string>{"fuel"});

    ShowAndClose();  // a timed interstitial
    StepSeconds(0.1f);
    ShowAndClose();
    EXPECT_EQ(InterstitialNetwork::shows(), 3);
    // Two more interstitials have closed by now, and the list still holds a single payment, so a
    // reward is used up when it is paid.
    EXPECT_EQ(paid, std::vector<std::string>{"side job"});
}

// A plain interstitial that takes the only ready one ends an offer made meanwhile without a reward,
// and the plain one's close pays nothing.
TEST_F(AdManagerTest, AnOfferThatFindsTheInterstitialTakenIsNotPaidByIt) {
    InitNetworks();
    script().interstitialShowFrames = 150;  // on screen for 3 s
    int rewards = 0;
    ads->ShowInterstitial();
    // The plain interstitial appears at 2 s and stays until 5 s. The offer made at 1 s finishes
    // its wait at 3 s and finds it on screen; the checks come at 4 s, while it still shows, and at
    // 5.5 s, after its close.
    StepSeconds(1.0f);
    ads->ShowRewardAd([&] { ++rewards; });
    StepSeconds(3.0f);
    EXPECT_EQ(InterstitialNetwork::shows(), 1);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(InterstitialNetwork::isShowing());
    StepSeconds(1.5f);
    EXPECT_FALSE(InterstitialNetwork::isShowing());
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdManagerTest, AfterAFailedLoadTheNextOfferLoadsAgain) {
    // Set before the networks start, so that the very first load fails.
    script().interstitialReady = false;
    InitNetworks();
    ASSERT_FALSE(InterstitialNetwork::IsInterstitialReady());
    EXPECT_TRUE(log.Contains("interstitial load failed: No fill"));
    script().interstitialReady = true;  // the network has advertisements again

    int rewards = 0;
    ads->ShowRewardAd([&] { ++rewards; });
    // The offer ends at 2.0 s and asks for a new load; the remaining 0.2 s let the answer arrive.
    StepSeconds(2.2f);
    EXPECT_EQ(rewards, 0) << "this offer found nothing ready";
    EXPECT_TRUE(InterstitialNetwork::IsInterstitialReady()) << "but it asked for the next one";

    ads->ShowRewardAd([&] { ++rewards; });
    StepSeconds(2.2f);
    EXPECT_EQ(InterstitialNetwork::shows(), 1);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdManagerTest, AFailedShowPaysNoLaterInterstitial) {
    InitNetworks();
    int rewards = 0;
    int unpaid = 0;
    ads->ShowRewardAd([&] { ++rewards; }, [&] { ++unpaid; });
    StepSeconds(2.0f);
    ASSERT_EQ(InterstitialNetwork::shows(), 1);
    EXPECT_EQ(unpaid, 0);
    // The failure is raised by hand through the network's own event, while the offer is still
    // waiting for its interstitial to close.
    InterstitialNetwork::onInterstitialAdShowFailedEvent()("Show failed");
    Step(3);
    EXPECT_EQ(unpaid, 1);
    StepSeconds(0.5f);
    // This interstitial closes normally. Unchanged counts show that the failed offer left neither
    // callback behind.
    ShowAndClose();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(unpaid, 1);
}

TEST_F(AdManagerTest, AfterAnInterstitialClosesAppOpenWaitsFourSeconds) {
    InitNetworks();
    ASSERT_TRUE(BannerNetwork::IsAppOpenAdReady("open-unit"));
    // Closing an interstitial must request exactly one replacement, so the count is taken before
    // the show.
    const int loadsBefore = InterstitialNetwork::loadRequests();
    ads->ShowInterstitial();
    StepSeconds(2.0f);
    EXPECT_FALSE(AdManager::openapp);  // cleared by the show
    Step(3);                           // opened, then closed
    EXPECT_FALSE(InterstitialNetwork::isShowing());
    EXPECT_EQ(InterstitialNetwork::loadRequests(), loadsBefore + 1);

    // Pausing and resuming stands for leaving the app and coming back, the moment at which an
    // app-open advertisement may be shown.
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
    // The banner is requested while the overlay is up, so the request has to be remembered and
    // carried out when the overlay goes after 2 s.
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
    // The Ref turns false once its object is destroyed, whereas the raw pointer would dangle and
    // could not be tested.
    engine::Ref<engine::GameObject> copyRef(copy);
    Step(2);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(AdManager::instance, ads);
}

}  // namespace
