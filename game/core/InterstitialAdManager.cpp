/*
 * Keeps an interstitial loaded ahead and shows it on request. Nothing is loaded until
 * InitInterstitialNetwork is called, as Start only claims `instance`. After ShowReadyInterstitial
 * the network's events carry the outcome to AdManager, and the close event requests the next load.
 * The shared flag AdManager::openapp is cleared before a show and set again a while after the
 * close.
 */
#include "game/core/InterstitialAdManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/packages/InterstitialNetwork.hpp"
#include "game/core/AdManager.hpp"

using engine::InterstitialNetwork;

void InterstitialAdManager::Start() {
    // A manager that starts later leaves the first in place and is not reachable through
    // `instance`.
    if (instance == nullptr) instance = this;
}

void InterstitialAdManager::OnDestroy() {
    // Each handler added in InitInterstitialNetwork needs its Remove here, or the network's events
    // would go on calling a destroyed object.
    if (handlersRegistered_) {
        InterstitialNetwork::onInterstitialAdReadyEvent().Remove(this, &InterstitialAdManager::InterstitialOnAdReadyEvent);
        InterstitialNetwork::onInterstitialAdLoadFailedEvent().Remove(this, &InterstitialAdManager::InterstitialOnAdLoadFailed);
        InterstitialNetwork::onInterstitialAdOpenedEvent().Remove(this, &InterstitialAdManager::InterstitialOnAdOpenedEvent);
        InterstitialNetwork::onInterstitialAdClickedEvent().Remove(this, &InterstitialAdManager::InterstitialOnAdClickedEvent);
        InterstitialNetwork::onInterstitialAdShowSucceededEvent().Remove(
            this, &InterstitialAdManager::InterstitialOnAdShowSucceededEvent);
        InterstitialNetwork::onInterstitialAdShowFailedEvent().Remove(
            this, &InterstitialAdManager::InterstitialOnAdShowFailedEvent);
        InterstitialNetwork::onInterstitialAdClosedEvent().Remove(this, &InterstitialAdManager::InterstitialOnAdClosedEvent);
        handlersRegistered_ = false;
    }
    // Only the holder clears the pointer, so destroying a second manager does not take away the
    // first.
    if (instance == this) instance = nullptr;
}

void InterstitialAdManager::InitInterstitialNetwork() {
    InterstitialNetwork::ValidateIntegration();
    InterstitialNetwork::Init(appKey);
    InterstitialNetwork::LoadInterstitial();
    // A repeated call initialises and loads again but does not add the handlers twice; otherwise
    // one close would reach AdManager::HandleShowResult two times.
    if (handlersRegistered_) return;
    handlersRegistered_ = true;
    InterstitialNetwork::onInterstitialAdReadyEvent().Add(this, &InterstitialAdManager::InterstitialOnAdReadyEvent);
    InterstitialNetwork::onInterstitialAdLoadFailedEvent().Add(this, &InterstitialAdManager::InterstitialOnAdLoadFailed);
    InterstitialNetwork::onInterstitialAdOpenedEvent().Add(this, &InterstitialAdManager::InterstitialOnAdOpenedEvent);
    InterstitialNetwork::onInterstitialAdClickedEvent().Add(this, &InterstitialAdManager::InterstitialOnAdClickedEvent);
    InterstitialNetwork::onInterstitialAdShowSucceededEvent().Add(this,
                                                                  &InterstitialAdManager::InterstitialOnAdShowSucceededEvent);
    InterstitialNetwork::onInterstitialAdShowFailedEvent().Add(this, &InterstitialAdManager::InterstitialOnAdShowFailedEvent);
    InterstitialNetwork::onInterstitialAdClosedEvent().Add(this, &InterstitialAdManager::InterstitialOnAdClosedEvent);
}

bool InterstitialAdManager::ShowReadyInterstitial() {
    if (!InterstitialNetwork::IsInterstitialReady()) {
        engine::Log::Error("InterstitialAdManager: no interstitial is ready");
        // After a failed load nothing else asks again; the network ignores this while one loads.
        if (handlersRegistered_) InterstitialNetwork::LoadInterstitial();
        return false;
    }
    // Cleared ahead of the show, so the flag is already false when the interstitial opens.
    AdManager::openapp = false;
    InterstitialNetwork::ShowInterstitial();
    engine::Log::Info("InterstitialAdManager: showing an interstitial");
    // Means that a show was requested, not that it succeeded; the show-failed or closed event
    // tells that later.
    return true;
}

void InterstitialAdManager::OpenApp() { AdManager::openapp = true; }

void InterstitialAdManager::InterstitialOnAdReadyEvent() { engine::Log::Info("InterstitialAdManager: interstitial ready"); }

// Does not retry at once. The next ShowReadyInterstitial finds nothing ready and asks for a new
// load.
void InterstitialAdManager::InterstitialOnAdLoadFailed(const std::string& error) {
    engine::Log::Info("InterstitialAdManager: interstitial load failed: " + error);
}

// These three stay empty because AdManager is told about a show only when it fails or closes.
void InterstitialAdManager::InterstitialOnAdOpenedEvent() {}
void InterstitialAdManager::InterstitialOnAdClickedEvent() {}
void InterstitialAdManager::InterstitialOnAdShowSucceededEvent() {}
// AdManager learns that the show failed, but the error text is not passed on.
void InterstitialAdManager::InterstitialOnAdShowFailedEvent(const std::string& /*error*/) {
    if (AdManager::instance != nullptr) AdManager::instance->HandleShowFailed();
}

void InterstitialAdManager::InterstitialOnAdClosedEvent() {
    if (AdManager::instance != nullptr) AdManager::instance->HandleShowResult();
    InterstitialNetwork::LoadInterstitial();
    // Until this runs, AdManager::openapp keeps the false that ShowReadyInterstitial gave it.
    Invoke([this] { OpenApp(); }, 4.0f);
}
