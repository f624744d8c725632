// Local stand-in of the interstitial advertising network: initialise, load, ask ready, show, and its events.
#pragma once

#include <string>

#include "engine/core/Event.hpp"

namespace engine {

/// A static service. Answers come on later frames through Engine::Post, decided by ServiceScript:
/// a load fills (ready event) when `interstitialReady` is set and fails ("No fill") otherwise; a
/// shown interstitial raises opened and show-succeeded on the next frame and closed
/// `interstitialShowFrames` frames after that. One interstitial is held at a time: showing it uses
/// it up, and the next one must be loaded.
///
/// Handlers are called on the main thread. An owner must remove its handlers before it goes.
class InterstitialNetwork {
public:
    /// Logs the integration check (always passes here).
    static void ValidateIntegration();
    /// Initialises with the application key. An empty key is refused with an error line, and the
    /// network stays uninitialised (loads fail and nothing becomes ready).
    static void Init(const std::string& appKey);
    static bool isInitialized();
    /// Requests an interstitial; answered on the next frame with the ready or load-failed event.
    /// Ignored while one is loaded or loading. Before Init it fails with "Not initialized".
    static void LoadInterstitial();
    static bool IsInterstitialReady();
    /// Shows the loaded interstitial; without one, the show-failed event follows on the next frame.
    static void ShowInterstitial();
    /// True from a show until its closed event.
    static bool isShowing();
    /// Loads and shows requested so far (tests read them).
    static int loadRequests();
    static int shows();

    static Event<>& onInterstitialAdReadyEvent();
    static Event<const std::string&>& onInterstitialAdLoadFailedEvent();
    static Event<>& onInterstitialAdOpenedEvent();
    static Event<>& onInterstitialAdClickedEvent();
    static Event<>& onInterstitialAdShowSucceededEvent();
    static Event<const std::string&>& onInterstitialAdShowFailedEvent();
    static Event<>& onInterstitialAdClosedEvent();

    /// Forgets the state and every handler (ServiceScript::ResetAll calls it).
    static void Reset();
};

}  // namespace engine
