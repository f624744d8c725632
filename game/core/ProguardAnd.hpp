// Classifies the player's advertising source from the install referrer and starts the advertising chain.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class NativePlugin;
}

/// The first ProguardAnd loaded becomes `Instance`. After the remote values are read,
/// RemoteConfigManager calls CheckUser: the referrer answer classifies the player into the stored
/// "AdUser" (once per installation), the native plugin is told the result and polled every 2 s of
/// game time until it answers, and then both advertising networks are initialised.
class ProguardAnd : public engine::Behaviour {
public:
    static inline ProguardAnd* Instance = nullptr;

    /// 0 not yet classified, 1 the referrer contains the click id, 2 any other source.
    int adUser = 0;
    std::string gAdsId;
    std::string installReferrerResult;
    std::shared_ptr<engine::NativePlugin> alert;
    bool isServerConnected = false;

    /// Asks the install-referrer service; an answer with a text classifies and starts the plugin.
    void CheckUser();
    void EvaluateUserSource();
    /// Stores "AdUser" and sets adUser.
    void SetAdUser(int value);
    void InitializePlugin();
    /// The polling sequence: 2 s, then the plugin's answer.
    engine::Routine CheckServer();

    void Awake() override;
    void OnDestroy() override;
};
