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
    /// The reward of the latest ShowRewardAd offer, until its interstitial is shown (or found
    /// missing, which ends the offer without a reward).
    std::function<void()> onsucsess;

    /// Initialises both networks (interstitial first, then banner).
    void AllAdnetworkLoad();
    /// Overlay for 2 s, then the ready interstitial (only a log line when none is ready).
    void ShowInterstitial();
    /// As ShowInterstitial, for a reward: `call` runs when the interstitial this offer shows has
    /// closed, and never when none was ready or its show failed. A later offer made during the
    /// 2 s replaces this one (its reward and its show); any other interstitial pays nothing.
    /// `noReward` runs instead when the offer ends without its reward (nothing ready, a failed
    /// show, or a later offer), so that whoever asked can offer its other ways again.
    void ShowRewardAd(std::function<void()> call, std::function<void()> noReward = nullptr);
    /// The MREC in the bottom-right corner; 2 s later when the loading overlay is up.
    void ShowBigBanner();
    void HideBigBanner();
    /// An interstitial closed: runs the reward of the offer that showed it, if it was one.
    void HandleShowResult();
    /// An interstitial could not be shown: the offer that showed it, if any, ends without reward.
    void HandleShowFailed();
    void FinalInterstitialAdsShow();
    void FinalShowRewardAd();
    void ShowDelayBigBanner();

    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void SetLoadingAds(bool active);

    /// Counts the reward offers, so that a delayed show knows whether a later offer replaced it.
    int rewardOffers_ = 0;
    /// The reward of the interstitial on screen, when a reward offer showed it.
    std::function<void()> shownReward_;
    /// What runs when the pending offer, or the one on screen, ends without its reward.
    std::function<void()> pendingNoReward_, shownNoReward_;
};
