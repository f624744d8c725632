// The advertising facade the rest of the game calls: interstitials, rewarded offers, the MREC and app-open.
#pragma once

#include <functional>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

/// One instance is kept for the whole run: the first AdManager that starts becomes `instance` and
/// survives scene loads; a later one destroys its own object. The calls reach the networks through
/// InterstitialAdManager::instance and BannerAdManager::Instance, which the scenes must provide.
/// Delays are delayed calls on game time: they stand still while the time scale is 0.
class AdManager : public engine::Behaviour {
public:
    /// The facade's single instance; null before the first start and after it is destroyed.
    static inline AdManager* instance = nullptr;
    /// App-open advertisements may be shown on return to the foreground; false from the showing of
    /// an interstitial until 4 s after it closes.
    static inline bool openapp = true;

    /// The advertisement-loading overlay, up for the 2 s before an interstitial.
    engine::Ref<engine::GameObject> LoadingAds;
    /// The pending reward of ShowRewardAd; runs when the next interstitial closes.
    std::function<void()> onsucsess;

    /// Initialises both networks (interstitial first, then banner).
    void AllAdnetworkLoad();
    /// Overlay for 2 s, then the ready interstitial (only a log line when none is ready).
    void ShowInterstitial();
    /// As ShowInterstitial, with `call` kept as the pending reward (replacing an older one); it runs
    /// when the next interstitial closes, whichever operation showed that one.
    void ShowRewardAd(std::function<void()> call);
    /// The MREC in the bottom-right corner; 2 s later when the loading overlay is up.
    void ShowBigBanner();
    void HideBigBanner();
    /// Runs the pending reward, if any, and clears it.
    void HandleShowResult();
    void FinalInterstitialAdsShow();
    void FinalShowRewardAd();
    void ShowDelayBigBanner();

    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void SetLoadingAds(bool active);
};
