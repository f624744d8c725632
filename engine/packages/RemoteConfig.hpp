// Local stand-in of the remote-configuration service: its app, defaults, fetch, activation and values.
#pragma once

#include <map>
#include <string>

#include "engine/packages/ServiceScript.hpp"
#include "engine/packages/ServiceTask.hpp"

namespace engine {

/// The three options an app of the service is created from.
struct RemoteConfigOptions {
    std::string AppId;
    std::string ApiKey;
    std::string ProjectId;
};

/// What the service reports about its last fetch.
struct RemoteConfigInfo {
    RemoteFetchStatus LastFetchStatus = RemoteFetchStatus::Success;
    RemoteFetchFailureReason LastFetchFailureReason = RemoteFetchFailureReason::Invalid;
    /// "YYYY-MM-DD hh:mm:ss" (UTC) of the end of throttling; empty when never throttled.
    std::string ThrottledEndTime;
    /// "YYYY-MM-DD hh:mm:ss" (UTC) of the last successful fetch; empty before one.
    std::string FetchTime;
};

/// Where a value came from: the activated remote values, the defaults, or neither.
enum class ConfigValueSource { RemoteValue, DefaultValue, StaticValue };

/// One value as read: its text, and the integer and text views of it.
struct ConfigValue {
    ConfigValueSource Source = ConfigValueSource::StaticValue;
    std::string text;

    /// The text as a 64-bit integer; 0 when it is none or no whole number.
    long long LongValue() const;
    /// The text; empty for a static (absent) value.
    const std::string& StringValue() const { return text; }
    bool HasValue() const { return Source != ConfigValueSource::StaticValue; }
};

/// A static service. Every operation returns a ServiceTask finished on the next frame:
/// - FetchAsync reads ServiceScript's remoteFetchStatus: success stores a copy of `remoteValues`
///   as the fetched set; failure (the task is faulted) records the reason (throttled: the end
///   time is now plus `remoteThrottleSeconds`); pending leaves the task completed with that status.
///   Without a network connection, or before CreateApp, a fetch fails with the reason Error.
/// - ActivateAsync makes the fetched set the active one; its result is true when it changed values.
/// GetValue reads the active values, then the defaults; a key in neither is a static value.
class RemoteConfig {
public:
    /// Creates the service's app. Options with an empty field are refused with an error line.
    static bool CreateApp(const RemoteConfigOptions& options);
    static bool isAppCreated();
    static ServiceTask SetDefaultsAsync(const std::map<std::string, std::string>& defaults);
    /// Fetches the remote values; cacheExpirationSeconds 0 always asks the server.
    static ServiceTask FetchAsync(double cacheExpirationSeconds);
    static RemoteConfigInfo Info();
    static ServiceTask ActivateAsync();
    static ConfigValue GetValue(const std::string& key);
    /// Fetches requested so far (tests read it).
    static int fetchRequests();

    /// Forgets the app and every value (ServiceScript::ResetAll calls it).
    static void Reset();
};

}  // namespace engine
