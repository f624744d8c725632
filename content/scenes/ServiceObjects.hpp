// Builder of the persistent services object: advertising, remote configuration and advertising source.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

/// The service settings the scene gives its components, read from the resource "data/services"
/// (JSON with the keys below); a missing or malformed file leaves them empty.
struct ServiceSettings {
    std::string remoteConfigAppId;
    std::string remoteConfigApiKey;
    std::string remoteConfigProjectId;
    std::string interstitialAppKey;
    std::string mrecAdUnitId;
    std::string appOpenAdUnitId;

    template <class V> void Reflect(V& v) {
        v("remoteConfigAppId", remoteConfigAppId);
        v("remoteConfigApiKey", remoteConfigApiKey);
        v("remoteConfigProjectId", remoteConfigProjectId);
        v("interstitialAppKey", interstitialAppKey);
        v("mrecAdUnitId", mrecAdUnitId);
        v("appOpenAdUnitId", appOpenAdUnitId);
    }

    static ServiceSettings Load();
};

class ServiceObjects {
public:
    /// A root "Services" object with AdManager, InterstitialAdManager, BannerAdManager,
    /// RemoteConfigManager and ProguardAnd, and the inactive "LoadingAds" overlay and
    /// "NetworkPanel" below it. The advertising facade keeps the object for the whole run.
    static engine::GameObject* Build();
};
