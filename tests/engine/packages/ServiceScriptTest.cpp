/*
 * Checks that the service script steers the simulated platform services: remote config arguments,
 * network reachability, the install referrer and the native plugin. Tests write fields of the
 * current script and then query the service, stepping frames where the answer depends on time or
 * arrives through a callback. The script is shared static state, which the fixture resets before
 * and after each test.
 */
#include "engine/packages/ServiceScript.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ServiceFixture.hpp"
#include "engine/packages/InstallReferrer.hpp"
#include "engine/packages/NativePlugin.hpp"
#include "engine/packages/Network.hpp"

namespace {

using engine::ServiceScript;

class ServiceScriptTest : public busgame::test::ServiceFixture {};

TEST_F(ServiceScriptTest, RemoteArgumentsNeedAKeyAndAnEqualsSign) {
    ServiceScript& s = script();
    EXPECT_TRUE(s.ApplyRemoteArgument("AdsTime=30"));
    EXPECT_TRUE(s.ApplyRemoteArgument("gclid="));
    // The split is at the first equals sign, so "url=a=b" gives the key "url" and the value "a=b".
    EXPECT_TRUE(s.ApplyRemoteArgument("url=a=b"));
    EXPECT_FALSE(s.ApplyRemoteArgument("=5"));
    EXPECT_FALSE(s.ApplyRemoteArgument("AdsTime"));
    EXPECT_EQ(s.remoteValues, (std::map<std::string, std::string>{{"AdsTime", "30"}, {"gclid", ""}, {"url", "a=b"}}));
}

TEST_F(ServiceScriptTest, NetworkIsAbsentForTheScriptedSecondsOfRealTime) {
    script().networkAbsentSeconds = 1.0f;
    Step();
    EXPECT_FALSE(engine::Network::isReachable());
    // With the earlier Step, this carries the clock past the one scripted second of absence.
    StepSeconds(1.0f);
    EXPECT_TRUE(engine::Network::isReachable());
    script().networkAvailable = false;
    EXPECT_EQ(engine::Network::internetReachability(), engine::NetworkReachability::NotReachable);
}

TEST_F(ServiceScriptTest, ReferrerAnswersOnTheNextFrameWithTheScriptedText) {
    // The outer optional tells whether the callback ran, the inner one whether it brought a
    // referrer; a single optional would confuse "not yet answered" with "answered with nothing".
    std::optional<std::optional<std::string>> answer;
    script().installReferrer = "gclid=xyz";
    engine::InstallReferrer::GetReferrer([&](const std::optional<std::string>& r) { answer = r; });
    EXPECT_FALSE(answer.has_value());
    Step();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::optional<std::string>("gclid=xyz"));

    answer.reset();
    script().installReferrer.reset();
    engine::InstallReferrer::GetReferrer([&](const std::optional<std::string>& r) { answer = r; });
    Step();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->has_value());
}

TEST_F(ServiceScriptTest, PluginAnswersInTurnThenItsFinalAnswer) {
    script().pluginAnswers = {0, 0};
    script().pluginFinalAnswer = 2;
    auto plugin = engine::NativePlugin::Construct();
    ASSERT_TRUE(plugin);
    engine::NativePlugin::CallStatic("CallAlarmact", engine::NativePlugin::CurrentActivity(), true);
    EXPECT_EQ(engine::NativePlugin::alarmactCalls(), std::vector<bool>{true});
    EXPECT_EQ(plugin->Call("getData"), 0);
    EXPECT_EQ(plugin->Call("getData"), 0);
    // The two queued zeros are used up by now, so the third call falls through to the final
    // answer, which then repeats.
    EXPECT_EQ(plugin->Call("getData"), 2);
    EXPECT_EQ(plugin->Call("getData"), 2);
    // An unknown method also returns 0, the same as a scripted zero, so the log entry is what
    // tells the two apart.
    EXPECT_EQ(plugin->Call("noSuchMethod"), 0);
    EXPECT_TRUE(log.Contains("no method noSuchMethod"));

    script().pluginConstructible = false;
    EXPECT_FALSE(engine::NativePlugin::Construct());
}

}  // namespace
