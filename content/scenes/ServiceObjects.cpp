/*
 * Reads the service settings first, then assembles one canvas object that carries the service
 * components and hands them their keys and panels. A failed load only logs a warning, so the
 * object is built either way and the components receive whatever the settings hold. The two panels
 * are children of the canvas, and the managers that use them get pointers to them.
 */
#include "content/scenes/ServiceObjects.hpp"

#include "content/scenes/UiBuilder.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/serialization/Json.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/BannerAdManager.hpp"
#include "game/core/InterstitialAdManager.hpp"
#include "game/core/ProguardAnd.hpp"
#include "game/core/RemoteConfigManager.hpp"

// Does not report failure to the caller: a missing resource gives empty strings, and after a
// failed parse the same object is returned as the parser left it.
ServiceSettings ServiceSettings::Load() {
    ServiceSettings settings;
    const auto text = engine::Resources::LoadText("data/services");
    if (!text) {
        engine::Log::Warning("The service settings data/services are missing");
        return settings;
    }
    if (!engine::JsonUtility::FromJsonOverwrite(*text, settings)) {
        engine::Log::Warning("The service settings data/services are malformed");
    }
    return settings;
}

engine::GameObject* ServiceObjects::Build() {
    const ServiceSettings settings = ServiceSettings::Load();
    engine::GameObject* services = UiBuilder::Canvas("Services");
    engine::Transform* at = &services->transform();

    auto* ads = services->AddComponent<AdManager>();
    engine::GameObject* loadingAds = UiBuilder::Panel("LoadingAds", at, false);
    UiBuilder::Label("Text", &loadingAds->transform(), "Loading advertisement...");
    ads->LoadingAds = loadingAds;

    services->AddComponent<InterstitialAdManager>()->appKey = settings.interstitialAppKey;
    auto* banner = services->AddComponent<BannerAdManager>();
    // The banner component takes the app-open id as well; the interstitial one gets only its app
    // key.
    banner->mrecAdUnitId = settings.mrecAdUnitId;
    banner->AppOpenAdUnitId = settings.appOpenAdUnitId;

    auto* remote = services->AddComponent<RemoteConfigManager>();
    remote->AppId = settings.remoteConfigAppId;
    remote->ApiKey = settings.remoteConfigApiKey;
    remote->ProjectId = settings.remoteConfigProjectId;
    engine::GameObject* panel = UiBuilder::Panel("NetworkPanel", at, false);
    UiBuilder::Label("Text", &panel->transform(), "No internet connection");
    remote->NetworkPanel = panel;

    services->AddComponent<ProguardAnd>();
    return services;
}
