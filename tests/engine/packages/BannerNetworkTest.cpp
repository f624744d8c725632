/*
 * Runs the static `BannerNetwork` through the life of an MRec banner and of an app-open ad.
 * Requests are answered through events on a later `Step`, so each test calls, steps and then
 * checks. Handlers write short texts into a shared list, which lets the tests check both what was
 * reported and in which order. Settings from `script()` decide whether a load succeeds.
 */
#include "engine/packages/BannerNetwork.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceFixture.hpp"

namespace {

using engine::BannerNetwork;

class BannerNetworkTest : public busgame::test::ServiceFixture {
protected:
    void Initialise() {
        BannerNetwork::InitializeSdk();
        Step();
        // A failed `ASSERT` in a helper leaves just the helper, so the calling test would still
        // carry on.
        ASSERT_TRUE(BannerNetwork::isInitialized());
    }
    std::vector<std::string> events;
};

TEST_F(BannerNetworkTest, MrecIsCreatedHiddenAndShowsOnlyOnceLoaded) {
    // Added before `Initialise`, since the initialisation event is delivered during the step in
    // there.
    BannerNetwork::OnSdkInitializedEvent().Add([this] { events.push_back("init"); });
    BannerNetwork::OnMRecLoadedEvent().Add([this](const std::string& unit) { events.push_back("loaded " + unit); });
    Initialise();
    BannerNetwork::CreateMRec("mrec-1", engine::MRecPosition::BottomRight);
    // Showing before any load has no visible effect, so the banner must be shown again after it
    // has loaded.
    BannerNetwork::ShowMRec("mrec-1");
    EXPECT_FALSE(BannerNetwork::isMRecShowing());
    BannerNetwork::LoadMRec("mrec-1");
    Step();
    BannerNetwork::ShowMRec("mrec-1");
    EXPECT_TRUE(BannerNetwork::isMRecShowing());
    BannerNetwork::HideMRec("mrec-1");
    BannerNetwork::StopMRecAutoRefresh("mrec-1");
    EXPECT_FALSE(BannerNetwork::isMRecShowing());
    EXPECT_FALSE(BannerNetwork::isMRecAutoRefreshing());
    EXPECT_EQ(events, (std::vector<std::string>{"init", "loaded mrec-1"}));
    BannerNetwork::DestroyMRec("mrec-1");
    EXPECT_FALSE(BannerNetwork::isMRecCreated());
}

TEST_F(BannerNetworkTest, AppOpenLoadsShowsOnceAndIsDismissedLater) {
    BannerNetwork::OnAppOpenLoadedEvent().Add([this](const std::string&) { events.push_back("loaded"); });
    BannerNetwork::OnAppOpenLoadFailedEvent().Add(
        [this](const std::string&, const std::string& e) { events.push_back("failed: " + e); });
    BannerNetwork::OnAppOpenHiddenEvent().Add([this](const std::string&) { events.push_back("hidden"); });
    // Asked for before initialisation, so the step delivers the "Not initialized" failure that
    // heads the expected list.
    BannerNetwork::LoadAppOpenAd("open-1");
    Step();
    Initialise();
    script().appOpenLoads = false;
    BannerNetwork::LoadAppOpenAd("open-1");
    Step();
    script().appOpenLoads = true;
    BannerNetwork::LoadAppOpenAd("open-1");
    Step();
    EXPECT_FALSE(BannerNetwork::IsAppOpenAdReady("other"));
    ASSERT_TRUE(BannerNetwork::IsAppOpenAdReady("open-1"));
    BannerNetwork::ShowAppOpenAd("open-1");
    // The first show uses up the ad, so the second finds none and the show count stays at 1.
    BannerNetwork::ShowAppOpenAd("open-1");
    EXPECT_EQ(BannerNetwork::appOpenShows(), 1);
    EXPECT_FALSE(BannerNetwork::IsAppOpenAdReady("open-1"));
    // The ad closes by itself a frame after it was shown, which adds "hidden".
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"failed: Not initialized", "failed: No fill", "loaded", "hidden"}));
}

}  // namespace
