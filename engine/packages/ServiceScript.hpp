// What the local platform services answer: advertisement fill, remote values, referrer, plugin, network.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Outcome of a remote-configuration fetch as the service reports it afterwards.
enum class RemoteFetchStatus { Success = 0, Failure = 1, Pending = 2 };
/// Why the last fetch failed (meaningful with RemoteFetchStatus::Failure).
enum class RemoteFetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };

/// The answers the local stand-ins of the platform services give. There is one current script
/// (ServiceScript::Current()); tests and the runner set its fields before or while a run goes on,
/// and every service reads it at the moment it answers, so a change takes effect from the next
/// answer. ServiceScript::ResetAll() restores the defaults below and forgets every service's state
/// (initialisation, loaded advertisements, registered handlers); call it between runs or tests.
///
/// The runner's flags map onto it: "--no-network" sets networkAbsentSeconds (or networkAvailable
/// false), "--ads ready|none" calls SetAdsAvailable, "--remote KEY=VALUE" calls ApplyRemoteArgument.
struct ServiceScript {
    // Network reachability.
    /// The device has no connection until this much real time (Time::realtimeSinceStartup) has passed.
    float networkAbsentSeconds = 0.0f;
    /// False: no connection at all, whatever the time (tests switch it off and on mid-run).
    bool networkAvailable = true;

    // Interstitial network.
    /// A load request fills (ready event) instead of failing (load-failed event with "No fill").
    bool interstitialReady = true;
    /// Frames an interstitial stays on screen between its opened and closed events (at least 1).
    int interstitialShowFrames = 1;

    // Banner network.
    bool mrecLoads = true;     ///< an MREC load succeeds (else load-failed with "No fill")
    bool appOpenLoads = true;  ///< an app-open load succeeds (else load-failed with "No fill")
    /// Frames an app-open advertisement stays on screen before the player dismisses it (at least 1).
    int appOpenShowFrames = 1;

    // Remote configuration.
    /// The values the service serves after a successful fetch and activation, as text; integer
    /// reads parse the text (0 when it is no integer).
    std::map<std::string, std::string> remoteValues;
    RemoteFetchStatus remoteFetchStatus = RemoteFetchStatus::Success;
    RemoteFetchFailureReason remoteFetchFailureReason = RemoteFetchFailureReason::Error;
    /// Seconds a throttled service refuses fetches for (reported as the throttle end).
    float remoteThrottleSeconds = 3600.0f;

    // Install referrer: the text it answers with; none models a service that gave no answer.
    std::optional<std::string> installReferrer = std::string("utm_source=google-play&utm_medium=organic");

    // Native plugin.
    bool pluginConstructible = true;
    /// Successive answers of "getData"; once used up, every later call answers pluginFinalAnswer.
    std::vector<int> pluginAnswers;
    int pluginFinalAnswer = 1;

    /// Sets whether every advertisement kind fills: interstitial, MREC and app-open.
    void SetAdsAvailable(bool available);
    /// Parses "KEY=VALUE" into remoteValues; false (and nothing set) without '=' or with an empty key.
    bool ApplyRemoteArgument(std::string_view keyEqualsValue);

    /// The script the services read.
    static ServiceScript& Current();
    /// Restores the default script and resets every service's state.
    static void ResetAll();
};

}  // namespace engine
