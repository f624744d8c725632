/*
 * Runs the remote config service against a scripted backend and checks the path a value takes from
 * fetch to activation to lookup. Each test first sets the outcome through script(), then starts an
 * asynchronous call and steps frames so that its continuation can run on the main thread. The
 * fixture creates the app before each test body, and FetchAndWait hands back the finished task so
 * that its status can be compared with what RemoteConfig::Info() recorded.
 */
#include "engine/packages/RemoteConfig.hpp"

#include <gtest/gtest.h>

#include "ServiceFixture.hpp"

namespace {

using engine::RemoteConfig;
using engine::ServiceTask;

class RemoteConfigTest : public busgame::test::ServiceFixture {
protected:
    RemoteConfigTest() { EXPECT_TRUE(RemoteConfig::CreateApp({"app", "key", "project"})); }

    /// Fetches and returns the finished task as the continuation saw it.
    ServiceTask FetchAndWait() {
        ServiceTask seen;
        bool continued = false;
        RemoteConfig::FetchAsync(0).ContinueWithOnMainThread([&](const ServiceTask& t) {
            seen = t;
            continued = true;
        });
        // The continuation writes to locals captured by reference, so it has to run within these
        // three steps, before the function returns.
        Step(3);
        EXPECT_TRUE(continued);
        return seen;
    }
};

TEST_F(RemoteConfigTest, FetchedValuesServeOnlyAfterActivation) {
    script().remoteValues = {{"AdsTime", "30"}, {"gclid", "abc"}, {"word", "x12"}};
    const ServiceTask fetched = FetchAndWait();
    EXPECT_EQ(fetched.status(), ServiceTask::Status::RanToCompletion);
    EXPECT_EQ(RemoteConfig::Info().LastFetchStatus, engine::RemoteFetchStatus::Success);
    EXPECT_FALSE(RemoteConfig::Info().FetchTime.empty());
    // Fetching alone doesn't publish a value: AdsTime has arrived, but lookups still find nothing
    // until ActivateAsync has finished.
    EXPECT_FALSE(RemoteConfig::GetValue("AdsTime").HasValue());

    bool changed = false;
    RemoteConfig::ActivateAsync().ContinueWithOnMainThread([&](const ServiceTask& t) { changed = t.Result(); });
    Step(2);
    EXPECT_TRUE(changed);
    EXPECT_EQ(RemoteConfig::GetValue("AdsTime").LongValue(), 30);
    EXPECT_EQ(RemoteConfig::GetValue("gclid").StringValue(), "abc");
    // "x12" is not a number, so the conversion answers 0 instead of failing; a caller can't tell
    // this from a real 0 by LongValue alone.
    EXPECT_EQ(RemoteConfig::GetValue("word").LongValue(), 0);
    EXPECT_EQ(RemoteConfig::GetValue("absent").Source, engine::ConfigValueSource::StaticValue);
}

TEST_F(RemoteConfigTest, FailuresReportStatusAndReason) {
    struct Case {
        engine::RemoteFetchStatus status;
        engine::RemoteFetchFailureReason reason;
        bool network;
        ServiceTask::Status task;
        engine::RemoteFetchFailureReason reported;
    };
    using S = engine::RemoteFetchStatus;
    using R = engine::RemoteFetchFailureReason;
    const Case cases[] = {
        {S::Failure, R::Throttled, true, ServiceTask::Status::Faulted, R::Throttled},
        {S::Failure, R::Error, true, ServiceTask::Status::Faulted, R::Error},
        {S::Success, R::Error, false, ServiceTask::Status::Faulted, R::Error},  // no connection
    };
    // The cases share one service, so each fetch has to overwrite the status and reason left by
    // the one before.
    for (const auto& c : cases) {
        script().remoteFetchStatus = c.status;
        script().remoteFetchFailureReason = c.reason;
        script().networkAvailable = c.network;
        EXPECT_EQ(FetchAndWait().status(), c.task);
        EXPECT_EQ(RemoteConfig::Info().LastFetchStatus, S::Failure);
        EXPECT_EQ(RemoteConfig::Info().LastFetchFailureReason, c.reported);
    }
    EXPECT_FALSE(RemoteConfig::Info().ThrottledEndTime.empty());

    // The last case switched the network off; without this line the pending fetch would fault like
    // that case did.
    script().networkAvailable = true;
    script().remoteFetchStatus = S::Pending;
    // A task can run to completion while the fetch status is still Pending, so completion alone
    // doesn't mean that values arrived.
    EXPECT_EQ(FetchAndWait().status(), ServiceTask::Status::RanToCompletion);
    EXPECT_EQ(RemoteConfig::Info().LastFetchStatus, S::Pending);
}

TEST_F(RemoteConfigTest, DefaultsAnswerUntilRemoteValuesAreActive) {
    RemoteConfig::SetDefaultsAsync({{"AdsTime", "10"}});
    Step();
    EXPECT_EQ(RemoteConfig::GetValue("AdsTime").Source, engine::ConfigValueSource::DefaultValue);
    EXPECT_EQ(RemoteConfig::GetValue("AdsTime").LongValue(), 10);
}

}  // namespace
