// Drives the banner advertising network: the medium rectangle (MREC) and the app-open advertisement.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"

/// Placed in a scene; the first one that starts becomes `Instance`.
class BannerAdManager : public engine::Behaviour {
public:
    static inline BannerAdManager* Instance = nullptr;
    /// An app-open load has been requested (set at the request, not when it loads).
    static inline bool isOpenAdLoaded = false;

    /// Ad unit ids, set by the scene from its config.
    std::string mrecAdUnitId;
    std::string AppOpenAdUnitId;
    bool isNetworkReady = false;
    bool isMrecReady = false;
    bool isMrecShowing = false;
    /// Consecutive app-open load failures; the retry waits 2^min(6, this) seconds.
    int openAdRetryAttempt = 0;

    /// Registers the initialised handler and initialises the network; once initialised it requests
    /// the MREC and the app-open advertisement.
    void InitBannerNetwork();
    void RequestMrec();
    void LoadMrec();
    /// Shows the MREC when it has loaded; otherwise logs the error and loads it.
    void ShowMrecBanner();
    void HideMrecBanner();
    void StopMrecRefresh();
    void RefreshMrecBanner();
    void DestroyMrecBanner();
    void RequestOpenAd();
    void LoadOpenAd();
    void ShowOpenAd();

    void OnSdkInitialized();
    void OnMrecLoaded(const std::string& adUnitId);
    void OnMrecLoadFailed(const std::string& adUnitId, const std::string& error);
    void OnMrecClicked(const std::string& adUnitId);
    void OnMrecRevenuePaid(const std::string& adUnitId);
    void OnMrecExpanded(const std::string& adUnitId);
    void OnMrecCollapsed(const std::string& adUnitId);
    void OnAppOpenDismissedEvent(const std::string& adUnitId);
    void OnAppOpenFailedEvent(const std::string& adUnitId, const std::string& error);
    void OnAppOpenLoadedEvent(const std::string& adUnitId);

    void Start() override;
    void OnDestroy() override;

private:
    void RemoveHandlers();
};
