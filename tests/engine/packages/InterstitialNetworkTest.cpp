/*
 * Tests loading, showing and closing of a full-screen ad in the static `InterstitialNetwork`. The
 * fixture subscribes to its events before each test and writes them into one list, so order and
 * completeness can be checked together. Calls are answered on later frames, which `Step` advances,
 * and `script()` sets how long an ad stays up and whether one is available.
 */
#include "engine/packages/InterstitialNetwork.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceFixture.hpp"

namespace {

using engine::InterstitialNetwork;

class InterstitialNetworkTest : public busgame::test::ServiceFixture {
protected:
    InterstitialNetworkTest() {
        InterstitialNetwork::onInterstitialAdReadyEvent().Add([this] { events.push_back("ready"); });
        InterstitialNetwork::onInterstitialAdLoadFailedEvent().Add(
            [this](const std::string& e) { events.push_back("load failed: " + e); });
        InterstitialNetwork::onInterstitialAdOpenedEvent().Add([this] { events.push_back("opened"); });
        InterstitialNetwork::onInterstitialAdShowSucceededEvent().Add([this] { events.push_back("succeeded"); });
        InterstitialNetwork::onInterstitialAdShowFailedEvent().Add(
            [this](const std::string& e) { events.push_back("show failed: " + e); });
        InterstitialNetwork::onInterstitialAdClosedEvent().Add([this] { events.push_back("closed"); });
    }
    std::vector<std::string> events;
};

TEST_F(InterstitialNetworkTest, LoadShowAndCloseComeOnLaterFramesInOrder) {
    // With two frames the first step opens the ad, the second leaves it showing and the third
    // closes it.
    script().interstitialShowFrames = 2;
    InterstitialNetwork::Init("1a2b3c4d5");
    InterstitialNetwork::LoadInterstitial();
    // The answer to the load has not arrived yet, because no frame has passed since the request.
    EXPECT_FALSE(InterstitialNetwork::IsInterstitialReady());
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"ready"}));
    ASSERT_TRUE(InterstitialNetwork::IsInterstitialReady());

    InterstitialNetwork::ShowInterstitial();
    EXPECT_FALSE(InterstitialNetwork::IsInterstitialReady());  // used up by the show
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"ready", "opened", "succeeded"}));
    Step();
    EXPECT_TRUE(InterstitialNetwork::isShowing());
    Step();
    EXPECT_EQ(events.back(), "closed");
    EXPECT_FALSE(InterstitialNetwork::isShowing());
}

TEST_F(InterstitialNetworkTest, NoFillNoKeyAndShowingNothingAreReportedAsFailures) {
    InterstitialNetwork::Init("");
    EXPECT_TRUE(log.Contains("no application key"));
    // The first `Init` was turned down, as the log shows, so this load is answered with "Not
    // initialized" and not with an ad.
    InterstitialNetwork::LoadInterstitial();
    Step();
    InterstitialNetwork::Init("1a2b3c4d5");
    script().interstitialReady = false;
    InterstitialNetwork::LoadInterstitial();
    Step();
    // The load before it failed, so there is nothing to show; the call is reported as a show
    // failure and leaves the count of shows at 0.
    InterstitialNetwork::ShowInterstitial();
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"load failed: Not initialized", "load failed: No fill",
                                                "show failed: No interstitial loaded"}));
    EXPECT_EQ(InterstitialNetwork::shows(), 0);
}

TEST_F(InterstitialNetworkTest, ResetDropsAnswersStillOnTheWay) {
    InterstitialNetwork::Init("1a2b3c4d5");
    InterstitialNetwork::LoadInterstitial();
    // Reset while the load is still waiting for its frame.
    engine::ServiceScript::ResetAll();
    Step(2);
    EXPECT_TRUE(events.empty());
    // The list would also stay empty if the reset had removed the handlers, so the ad's state is
    // checked separately.
    EXPECT_FALSE(InterstitialNetwork::IsInterstitialReady());
}

}  // namespace
