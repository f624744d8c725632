// Remote configuration and network watch: fetches the remote values and stops the clock without a network.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class GameObject;
class ServiceTask;
}

/// When it starts it creates the service's app from AppId, ApiKey and ProjectId, fetches and
/// activates the remote values once, publishes "AdsTime" and "gclid", and hands over to
/// ProguardAnd::Instance. Every frame it checks the network: without a connection it shows
/// NetworkPanel and sets the time scale to 0; in the frame the connection returns it hides the
/// panel and sets the time scale to 1, whatever the game state is.
class RemoteConfigManager : public engine::Behaviour {
public:
    /// The device had a network connection at the last check; the game states change the time
    /// scale only while it is set. It starts true so that scenes without this manager keep a
    /// working clock; a manager's first check sets it from the network.
    static inline bool GameTime = true;
    /// Seconds between timed interstitials; 0 until the remote values are read.
    static inline std::int64_t AdsTime = 0;
    /// The advertising click id; none until the remote values are read, or when they lack it.
    static inline std::optional<std::string> gclid;

    /// Options of the service's app, set by the scene from its config.
    std::string AppId;
    std::string ApiKey;
    std::string ProjectId;
    bool isRemoteConfigStarted = false;
    /// The no-network panel.
    engine::Ref<engine::GameObject> NetworkPanel;

    void InitializeRemoteConfig();
    void FetchDataAsync();
    void FetchComplete(const engine::ServiceTask& fetchTask);
    void GetData();
    /// The per-frame network check.
    void NetworkPanelOpen();
    /// The resume sequence: waits until GameTime is set again, then sets the time scale to 1.
    engine::Routine ResumeTime();
    /// Initialises the advertising networks (for a scene binding; nothing calls it).
    void AdNetworkInit();

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    bool resumeWaiting_ = false;
    engine::RoutineHandle resumeHandle_;
};
