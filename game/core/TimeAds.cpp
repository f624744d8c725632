/*
 * Accumulates frame time and asks AdManager for an interstitial when the configured interval is
 * reached.
 */
#include "game/core/TimeAds.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/RemoteConfigManager.hpp"

void TimeAds::Start() {
    stop = false;
    play = false;
    adstime = RemoteConfigManager::AdsTime;
    play = adstime != 0;
}

void TimeAds::Update() {
    if (!play) return;
    _notime += engine::Time::deltaTime();
    sec = static_cast<int>(_notime) % 60;
    // With adstime 30, a count of 30.02 gives sec 30: it fires and counting restarts from 0.
    if (!stop && sec == adstime) {
        stop = true;
        _notime = 0.0f;
        Ads();
    }
}

void TimeAds::Ads() {
    // Undoes the stop set by Update, so the next interval can fire.
    stop = false;
    engine::Log::Info("Show Ads");
    if (engine::StoredSettings::GetInt("AdUser") != 1) return;
    if (AdManager::instance != nullptr) {
        AdManager::instance->ShowInterstitial();
    } else {
        engine::Log::Error("TimeAds: no advertising facade");
    }
}
