// Requests an interstitial every remotely configured number of seconds of game time.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.hpp"

/// Reads RemoteConfigManager::AdsTime once, when it starts. Counts game time; whenever the whole
/// seconds of the count modulo 60 equal the interval it restarts the count and requests an
/// interstitial for players whose stored "AdUser" is 1. An interval of 0 switches it off; 60 or
/// more, or a negative one, never fires.
class TimeAds : public engine::Behaviour {
public:
    std::int64_t adstime = 0;
    float _notime = 0.0f;
    int sec = 0;
    bool stop = false;
    bool play = false;

    void Ads();

    void Start() override;
    void Update() override;
};
