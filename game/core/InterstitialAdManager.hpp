// Drives the interstitial advertising network: initialisation, showing, reloading after each close.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"

/// Placed in a scene; the first one that starts becomes `instance`.
class InterstitialAdManager : public engine::Behaviour {
public:
    static inline InterstitialAdManager* instance = nullptr;

    /// The network's application key: a setting of the build, given by the scene from its config.
    std::string appKey;

    /// Checks the integration, initialises with appKey, requests the first interstitial and
    /// registers the seven event handlers.
    void InitInterstitialNetwork();
    /// Shows the interstitial when one is ready (clearing AdManager::openapp) and returns true;
    /// otherwise logs the error and, once the network is initialised, requests a load so that a
    /// failed load does not leave the run without interstitials.
    bool ShowReadyInterstitial();
    /// Allows app-open advertisements again.
    void OpenApp();

    void InterstitialOnAdReadyEvent();
    void InterstitialOnAdLoadFailed(const std::string& error);
    void InterstitialOnAdOpenedEvent();
    void InterstitialOnAdClickedEvent();
    void InterstitialOnAdShowSucceededEvent();
    void InterstitialOnAdShowFailedEvent(const std::string& error);
    /// Pays the reward of the offer that showed it, requests the next interstitial, and allows
    /// app-open 4 s later.
    void InterstitialOnAdClosedEvent();

    void Start() override;
    void OnDestroy() override;

private:
    bool handlersRegistered_ = false;
};
