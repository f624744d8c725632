/*
 * Shows advertisements after a loading overlay and passes the requests on to the interstitial and
 * banner managers. A reward offer moves through two stages: ShowRewardAd holds its callbacks as
 * pending, and FinalShowRewardAd, after the delay, moves them to the shown pair if an interstitial
 * was accepted. HandleShowResult or HandleShowFailed then takes that pair and runs at most one of
 * the two. The fields are settled before a callback runs, so a callback may itself start a new
 * offer.
 */
#include "game/core/AdManager.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "game/core/BannerAdManager.hpp"
#include "game/core/InterstitialAdManager.hpp"

namespace {

constexpr float kLoadingSeconds = 2.0f;

// Returns null after logging when there is no manager, so callers test the result.
InterstitialAdManager* Interstitials() {
    if (InterstitialAdManager::instance == nullptr) engine::Log::Error("AdManager: no interstitial manager in the scene");
    return InterstitialAdManager::instance;
}

BannerAdManager* Banners() {
    if (BannerAdManager::Instance == nullptr) engine::Log::Error("AdManager: no banner manager in the scene");
    return BannerAdManager::Instance;
}

}  // namespace

void AdManager::Start() {
    if (instance != nullptr && instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void AdManager::OnDestroy() {
    // A duplicate destroyed by Start also gets here; the comparison keeps it from clearing the
    // surviving instance.
    if (instance == this) instance = nullptr;
}

void AdManager::AllAdnetworkLoad() {
    if (auto* interstitials = Interstitials()) interstitials->InitInterstitialNetwork();
    if (auto* banners = Banners()) banners->InitBannerNetwork();
}

void AdManager::SetLoadingAds(bool active) {
    if (LoadingAds) LoadingAds->SetActive(active);
}

void AdManager::ShowInterstitial() {
    SetLoadingAds(true);
    Invoke([this] { FinalInterstitialAdsShow(); }, kLoadingSeconds);
}

void AdManager::FinalInterstitialAdsShow() {
    SetLoadingAds(false);
    if (auto* interstitials = Interstitials()) interstitials->ShowReadyInterstitial();
}

void AdManager::ShowRewardAd(std::function<void()> call, std::function<void()> noReward) {
    // The replaced offer's callback is set aside here and called last, once the new offer is fully
    // stored.
    auto replaced = std::move(pendingNoReward_);
    onsucsess = std::move(call);
    pendingNoReward_ = std::move(noReward);
    // Each timer remembers its own number. If offer 2 comes one second after offer 1, the first
    // timer finds 2 and does nothing, and the second shows the interstitial.
    const int offer = ++rewardOffers_;
    SetLoadingAds(true);
    Invoke(
        [this, offer] {
            // A later offer has taken over: it hides the overlay and shows its own interstitial.
            if (offer == rewardOffers_) FinalShowRewardAd();
        },
        kLoadingSeconds);
    if (replaced) replaced();
}

void AdManager::FinalShowRewardAd() {
    SetLoadingAds(false);
    auto reward = std::move(onsucsess);
    auto noReward = std::move(pendingNoReward_);
    // A moved-from std::function has an unspecified value, so both fields are emptied explicitly.
    onsucsess = nullptr;
    pendingNoReward_ = nullptr;
    auto* interstitials = Interstitials();
    if (interstitials != nullptr && interstitials->ShowReadyInterstitial()) {
        shownReward_ = std::move(reward);
        shownNoReward_ = std::move(noReward);
        return;
    }
    engine::Log::Warning("AdManager: the advertisement offer ends without a reward");
    if (noReward) noReward();
}

void AdManager::HandleShowResult() {
    // Cleared before it runs, so that a reward which offers another advertisement keeps its new offer.
    auto reward = std::move(shownReward_);
    shownReward_ = nullptr;
    shownNoReward_ = nullptr;
    if (reward) reward();
}

void AdManager::HandleShowFailed() {
    // Warns only if a reward was waiting; a failed plain interstitial passes silently.
    if (shownReward_) engine::Log::Warning("AdManager: the advertisement could not be shown; no reward");
    shownReward_ = nullptr;
    auto noReward = std::move(shownNoReward_);
    shownNoReward_ = nullptr;
    if (noReward) noReward();
}

void AdManager::ShowBigBanner() {
    // While the overlay is visible the banner is put off by the same delay, and is then shown
    // without a second look at the overlay.
    if (LoadingAds && LoadingAds->activeInHierarchy()) {
        Invoke([this] { ShowDelayBigBanner(); }, kLoadingSeconds);
        return;
    }
    if (auto* banners = Banners()) banners->ShowMrecBanner();
}

void AdManager::ShowDelayBigBanner() {
    if (auto* banners = Banners()) banners->ShowMrecBanner();
}

void AdManager::HideBigBanner() {
    if (auto* banners = Banners()) banners->HideMrecBanner();
}

void AdManager::OnApplicationPause(bool paused) {
    // Only the return to the foreground goes on to the app-open advertisement.
    if (paused) return;
    if (!openapp) {
        engine::Log::Error("open app is false");
    } else if (BannerAdManager::isOpenAdLoaded) {
        if (auto* banners = Banners()) banners->ShowOpenAd();
    } else {
        engine::Log::Error("AdManager: no app-open advertisement was requested");
    }
}
