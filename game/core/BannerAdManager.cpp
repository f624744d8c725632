/*
 * Runs the MREC and the app-open advertisement on events from BannerNetwork. InitBannerNetwork
 * starts the SDK, and its initialised event requests both formats. MREC results set isMrecReady,
 * which ShowMrecBanner checks, while the app-open advertisement requests its successor when it is
 * dismissed and retries with growing delays when a load fails. Handlers are registered by the
 * request methods and must be removed by RemoveHandlers before the object goes.
 */
#include "game/core/BannerAdManager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/packages/BannerNetwork.hpp"
#include "game/core/AdManager.hpp"

using engine::BannerNetwork;

namespace {
constexpr int kMaxRetryExponent = 6;

// Registers a handler once, however often the request that registers it runs.
template <class E, class M>
void Bind(E& event, BannerAdManager* self, M method) {
    // Without the removal a repeated request would add the handler a second time, and one event
    // would run it twice.
    event.Remove(self, method);
    event.Add(self, method);
}
}  // namespace

void BannerAdManager::Start() {
    if (Instance == nullptr) Instance = this;
}

void BannerAdManager::OnDestroy() {
    RemoveHandlers();
    if (Instance == this) Instance = nullptr;
}

// The events belong to BannerNetwork, not to this object, so a handler left behind could be called
// on a destroyed manager. A handler newly bound in InitBannerNetwork, RequestMrec or RequestOpenAd
// needs its removal here.
void BannerAdManager::RemoveHandlers() {
    BannerNetwork::OnSdkInitializedEvent().Remove(this, &BannerAdManager::OnSdkInitialized);
    BannerNetwork::OnMRecLoadedEvent().Remove(this, &BannerAdManager::OnMrecLoaded);
    BannerNetwork::OnMRecLoadFailedEvent().Remove(this, &BannerAdManager::OnMrecLoadFailed);
    BannerNetwork::OnMRecClickedEvent().Remove(this, &BannerAdManager::OnMrecClicked);
    BannerNetwork::OnMRecRevenuePaidEvent().Remove(this, &BannerAdManager::OnMrecRevenuePaid);
    BannerNetwork::OnMRecExpandedEvent().Remove(this, &BannerAdManager::OnMrecExpanded);
    BannerNetwork::OnMRecCollapsedEvent().Remove(this, &BannerAdManager::OnMrecCollapsed);
    BannerNetwork::OnAppOpenHiddenEvent().Remove(this, &BannerAdManager::OnAppOpenDismissedEvent);
    BannerNetwork::OnAppOpenLoadFailedEvent().Remove(this, &BannerAdManager::OnAppOpenFailedEvent);
    BannerNetwork::OnAppOpenLoadedEvent().Remove(this, &BannerAdManager::OnAppOpenLoadedEvent);
}

void BannerAdManager::InitBannerNetwork() {
    // Bound before the SDK starts, so the event cannot fire with nobody listening.
    Bind(BannerNetwork::OnSdkInitializedEvent(), this, &BannerAdManager::OnSdkInitialized);
    BannerNetwork::InitializeSdk();
}

void BannerAdManager::OnSdkInitialized() {
    isNetworkReady = true;
    RequestMrec();
    RequestOpenAd();
    engine::Log::Info("BannerAdManager: network initialised");
}

void BannerAdManager::RequestMrec() {
    BannerNetwork::CreateMRec(mrecAdUnitId, engine::MRecPosition::BottomRight);
    Bind(BannerNetwork::OnMRecLoadedEvent(), this, &BannerAdManager::OnMrecLoaded);
    Bind(BannerNetwork::OnMRecLoadFailedEvent(), this, &BannerAdManager::OnMrecLoadFailed);
    Bind(BannerNetwork::OnMRecClickedEvent(), this, &BannerAdManager::OnMrecClicked);
    Bind(BannerNetwork::OnMRecRevenuePaidEvent(), this, &BannerAdManager::OnMrecRevenuePaid);
    Bind(BannerNetwork::OnMRecExpandedEvent(), this, &BannerAdManager::OnMrecExpanded);
    Bind(BannerNetwork::OnMRecCollapsedEvent(), this, &BannerAdManager::OnMrecCollapsed);
    LoadMrec();
}

void BannerAdManager::LoadMrec() { BannerNetwork::LoadMRec(mrecAdUnitId); }

void BannerAdManager::OnMrecLoaded(const std::string& /*adUnitId*/) {
    isMrecReady = true;
    // A fresh MREC stays hidden until asked for, and nothing refreshes it on its own.
    HideMrecBanner();
    StopMrecRefresh();
}

void BannerAdManager::OnMrecLoadFailed(const std::string& /*adUnitId*/, const std::string& error) {
    // No retry is scheduled here; the next ShowMrecBanner finds the flag false and loads again.
    isMrecReady = false;
    engine::Log::Info("BannerAdManager: MREC load failed: " + error);
}

void BannerAdManager::OnMrecClicked(const std::string& /*adUnitId*/) {
    engine::Log::Info("BannerAdManager: MREC clicked");
}

void BannerAdManager::OnMrecRevenuePaid(const std::string& /*adUnitId*/) {}
void BannerAdManager::OnMrecExpanded(const std::string& /*adUnitId*/) {}
void BannerAdManager::OnMrecCollapsed(const std::string& /*adUnitId*/) {}

void BannerAdManager::ShowMrecBanner() {
    if (!isMrecReady) {
        engine::Log::Error("BannerAdManager: the MREC is not ready");
        // This call shows nothing even once the load succeeds, because OnMrecLoaded keeps the MREC
        // hidden; the caller has to ask again.
        LoadMrec();
        return;
    }
    BannerNetwork::ShowMRec(mrecAdUnitId);
    isMrecShowing = true;
}

void BannerAdManager::HideMrecBanner() {
    // ShowMrecBanner sets this flag, so before the first show, and on a second hide in a row, the
    // network is not called.
    if (!isMrecShowing) return;
    BannerNetwork::HideMRec(mrecAdUnitId);
    isMrecShowing = false;
}

void BannerAdManager::StopMrecRefresh() { BannerNetwork::StopMRecAutoRefresh(mrecAdUnitId); }
void BannerAdManager::RefreshMrecBanner() { BannerNetwork::StartMRecAutoRefresh(mrecAdUnitId); }
void BannerAdManager::DestroyMrecBanner() { BannerNetwork::DestroyMRec(mrecAdUnitId); }

void BannerAdManager::RequestOpenAd() {
    Bind(BannerNetwork::OnAppOpenHiddenEvent(), this, &BannerAdManager::OnAppOpenDismissedEvent);
    Bind(BannerNetwork::OnAppOpenLoadFailedEvent(), this, &BannerAdManager::OnAppOpenFailedEvent);
    Bind(BannerNetwork::OnAppOpenLoadedEvent(), this, &BannerAdManager::OnAppOpenLoadedEvent);
    LoadOpenAd();
}

void BannerAdManager::LoadOpenAd() {
    BannerNetwork::LoadAppOpenAd(AppOpenAdUnitId);
    isOpenAdLoaded = true;
    AdManager::openapp = true;
    engine::Log::Info("BannerAdManager: app-open advertisement requested");
}

// A shown advertisement is used up, so its dismissal requests the next one.
void BannerAdManager::OnAppOpenDismissedEvent(const std::string& /*adUnitId*/) { LoadOpenAd(); }

void BannerAdManager::OnAppOpenFailedEvent(const std::string& /*adUnitId*/, const std::string& error) {
    ++openAdRetryAttempt;
    // The count is raised first, so the first failure waits 2^1 = 2 s, the third 8 s, and the
    // sixth and later ones 2^6 = 64 s.
    const float delay = std::pow(2.0f, static_cast<float>(std::min(kMaxRetryExponent, openAdRetryAttempt)));
    Invoke([this] { LoadOpenAd(); }, delay);
    engine::Log::Info("BannerAdManager: app-open load failed: " + error);
}

void BannerAdManager::OnAppOpenLoadedEvent(const std::string& /*adUnitId*/) {
    // A success ends the run of failures, so the next failure waits 2 s again.
    openAdRetryAttempt = 0;
    engine::Log::Info("BannerAdManager: app-open advertisement loaded");
}

void BannerAdManager::ShowOpenAd() {
    // The network is asked directly, since isOpenAdLoaded is already true from the request on.
    if (BannerNetwork::IsAppOpenAdReady(AppOpenAdUnitId)) BannerNetwork::ShowAppOpenAd(AppOpenAdUnitId);
}
