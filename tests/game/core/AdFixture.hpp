// Test fixture of the advertising services: one object with the facade and both network managers.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/packages/ServiceScript.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/BannerAdManager.hpp"
#include "game/core/InterstitialAdManager.hpp"
#include "game/core/RemoteConfigManager.hpp"
#include "support/EngineFixture.hpp"

namespace busgame::test {

/// A fresh engine, the default service script, the run-wide flags back at their start values, and an
/// "Ads" object (facade, interstitial and banner managers, an inactive "LoadingAds" overlay) started.
class AdFixture : public EngineFixture {
protected:
    AdFixture() {
        engine::ServiceScript::ResetAll();
        AdManager::openapp = true;
        BannerAdManager::isOpenAdLoaded = false;
        RemoteConfigManager::GameTime = true;
        RemoteConfigManager::AdsTime = 0;
        RemoteConfigManager::gclid.reset();

        engine::GameObject* object = engine::GameObject::Create("Ads");
        ads = object->AddComponent<AdManager>();
        interstitials = object->AddComponent<InterstitialAdManager>();
        interstitials->appKey = "0a1b2c3d4";
        banners = object->AddComponent<BannerAdManager>();
        banners->mrecAdUnitId = "mrec-unit";
        banners->AppOpenAdUnitId = "open-unit";
        loading = engine::GameObject::Create("LoadingAds", &object->transform());
        loading->SetActive(false);
        ads->LoadingAds = loading;
        Step();
    }
    ~AdFixture() override {
        RestartEngine();  // destroys the components (they drop their handlers) before the reset
        engine::ServiceScript::ResetAll();
        RemoteConfigManager::GameTime = true;
    }

    /// Initialises both networks and lets their first answers arrive.
    void InitNetworks() {
        ads->AllAdnetworkLoad();
        Step(3);
    }
    /// Shows an interstitial through the facade and steps until it has closed.
    void ShowAndClose() {
        ads->ShowInterstitial();
        StepSeconds(2.2f);
    }

    engine::ServiceScript& script() { return engine::ServiceScript::Current(); }

    AdManager* ads = nullptr;
    InterstitialAdManager* interstitials = nullptr;
    BannerAdManager* banners = nullptr;
    engine::GameObject* loading = nullptr;
};

}  // namespace busgame::test
