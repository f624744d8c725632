/*
 * Keeps a single process-wide state in which remote values pass through two stages: a fetch stores
 * a set aside, and an activation makes it the one that reads see. Defaults sit beside them and
 * answer for keys the active set lacks. The asynchronous calls return a running task at once and
 * do their work in a callback on the next frame, so a value becomes readable only after a fetch
 * and then an activation have both been answered.
 */
#include "engine/packages/RemoteConfig.hpp"

#include <charconv>
#include <chrono>
#include <ctime>
#include <optional>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/packages/Network.hpp"
#include "engine/packages/ServicePost.hpp"

namespace engine {
namespace {

struct RemoteState {
    bool appCreated = false;
    std::map<std::string, std::string> defaults;
    // Empty when no fetched set awaits activation, which differs from a fetched set that holds no
    // values.
    std::optional<std::map<std::string, std::string>> fetched;
    std::map<std::string, std::string> active;
    RemoteConfigInfo info;
    int fetchRequests = 0;
    // Raised by Reset so that answers queued before it can tell they are stale.
    int generation = 0;
};

RemoteState& S() {
    static RemoteState state;
    return state;
}

// Runs fn on the next frame unless Reset came in between; a dropped answer leaves its task running
// for good.
void Answer(std::function<void()> fn) {
    const int generation = S().generation;
    detail::PostAfterFrames(1, [generation, fn = std::move(fn)] {
        if (S().generation == generation) fn();
    });
}

std::string TimeText(Application::Clock::time_point when) {
    const std::time_t t = Application::Clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &utc);
    return buffer;
}

void Fail(const ServiceTask& task, RemoteFetchFailureReason reason) {
    S().info.LastFetchStatus = RemoteFetchStatus::Failure;
    S().info.LastFetchFailureReason = reason;
    task.Finish(ServiceTask::Status::Faulted);
}

// The script is read here, when the answer is due, so a change made after the request still
// counts.
void FinishFetch(const ServiceTask& task) {
    RemoteState& s = S();
    const ServiceScript& script = ServiceScript::Current();
    if (!s.appCreated || !Network::isReachable()) {
        Fail(task, RemoteFetchFailureReason::Error);
        return;
    }
    switch (script.remoteFetchStatus) {
        case RemoteFetchStatus::Success:
            // Replaces a fetched set not yet activated; the active values stay as they are.
            s.fetched = script.remoteValues;
            s.info.LastFetchStatus = RemoteFetchStatus::Success;
            s.info.FetchTime = TimeText(Application::Now());
            task.Finish(ServiceTask::Status::RanToCompletion);
            break;
        case RemoteFetchStatus::Failure:
            if (script.remoteFetchFailureReason == RemoteFetchFailureReason::Throttled) {
                // Fractional seconds do not convert implicitly to the clock's own duration, hence
                // the cast.
                const auto seconds = std::chrono::duration_cast<Application::Clock::duration>(
                    std::chrono::duration<double>(script.remoteThrottleSeconds));
                s.info.ThrottledEndTime = TimeText(Application::Now() + seconds);
            }
            Fail(task, script.remoteFetchFailureReason);
            break;
        // The task completes although the fetch does not, so callers must look at the status in
        // Info.
        case RemoteFetchStatus::Pending:
            s.info.LastFetchStatus = RemoteFetchStatus::Pending;
            task.Finish(ServiceTask::Status::RanToCompletion);
            break;
    }
}

}  // namespace

long long ConfigValue::LongValue() const {
    long long value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be a number: "42" gives 42, while "42x", " 42", empty text and overflow
    // give 0.
    if (error != std::errc{} || end != last) return 0;
    return value;
}

bool RemoteConfig::CreateApp(const RemoteConfigOptions& options) {
    if (options.AppId.empty() || options.ApiKey.empty() || options.ProjectId.empty()) {
        Log::Error("RemoteConfig: the app needs an app id, an API key and a project id");
        return false;
    }
    S().appCreated = true;
    return true;
}

bool RemoteConfig::isAppCreated() { return S().appCreated; }

ServiceTask RemoteConfig::SetDefaultsAsync(const std::map<std::string, std::string>& defaults) {
    ServiceTask task;
    Answer([task, defaults] {
        // The new defaults replace the old map whole; keys are not merged.
        S().defaults = defaults;
        task.Finish(ServiceTask::Status::RanToCompletion);
    });
    return task;
}

ServiceTask RemoteConfig::FetchAsync(double /*cacheExpirationSeconds*/) {
    // Nothing is cached here, so every fetch asks the server whatever the cache age.
    ++S().fetchRequests;
    ServiceTask task;
    Answer([task] { FinishFetch(task); });
    return task;
}

RemoteConfigInfo RemoteConfig::Info() { return S().info; }

ServiceTask RemoteConfig::ActivateAsync() {
    ServiceTask task;
    Answer([task] {
        RemoteState& s = S();
        bool changed = false;
        if (s.fetched) {
            // Compared before the move, which leaves the fetched map unspecified.
            changed = *s.fetched != s.active;
            s.active = std::move(*s.fetched);
            // Without this a second activation would put the moved-from map in place of the active
            // values.
            s.fetched.reset();
        }
        task.Finish(ServiceTask::Status::RanToCompletion, changed);
    });
    return task;
}

ConfigValue RemoteConfig::GetValue(const std::string& key) {
    const RemoteState& s = S();
    if (auto it = s.active.find(key); it != s.active.end()) return {ConfigValueSource::RemoteValue, it->second};
    if (auto it = s.defaults.find(key); it != s.defaults.end()) return {ConfigValueSource::DefaultValue, it->second};
    return {};
}

int RemoteConfig::fetchRequests() { return S().fetchRequests; }

void RemoteConfig::Reset() {
    // Carried over the wipe; restarting at 0 could let an old callback match again.
    const int generation = S().generation + 1;
    S() = RemoteState{};
    S().generation = generation;
}

}  // namespace engine
