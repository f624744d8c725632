#include "game/core/RemoteConfigManager.hpp"

#include <map>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/packages/Network.hpp"
#include "engine/packages/RemoteConfig.hpp"
#include "engine/text/Format.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/ProguardAnd.hpp"

using engine::RemoteConfig;

void RemoteConfigManager::Start() { InitializeRemoteConfig(); }

void RemoteConfigManager::Update() { NetworkPanelOpen(); }

void RemoteConfigManager::OnDisable() {
    // Deactivation ends the resume sequence; a later loss of the connection must start a new one.
    StopRoutine(resumeHandle_);
    resumeHandle_ = {};
    resumeWaiting_ = false;
}

void RemoteConfigManager::InitializeRemoteConfig() {
    isRemoteConfigStarted = true;
    RemoteConfig::CreateApp({AppId, ApiKey, ProjectId});
    engine::Ref<RemoteConfigManager> self(this);
    RemoteConfig::SetDefaultsAsync({}).ContinueWithOnMainThread([self](const engine::ServiceTask&) {
        if (self) self->FetchDataAsync();
    });
}

void RemoteConfigManager::FetchDataAsync() {
    engine::Log::Info("Tuvik Fetching data...");
    engine::Ref<RemoteConfigManager> self(this);
    RemoteConfig::FetchAsync(0.0).ContinueWithOnMainThread([self](const engine::ServiceTask& task) {
        if (self) self->FetchComplete(task);
    });
}

void RemoteConfigManager::FetchComplete(const engine::ServiceTask& fetchTask) {
    if (fetchTask.IsCanceled()) {
        engine::Log::Info("Tuvik Fetch canceled.");
    } else if (fetchTask.IsFaulted()) {
        engine::Log::Info("Tuvik Fetch encountered an error.");
    } else if (fetchTask.IsCompleted()) {
        engine::Log::Info("Tuvik Fetch completed successfully!");
    }
    const engine::RemoteConfigInfo info = RemoteConfig::Info();
    switch (info.LastFetchStatus) {
        case engine::RemoteFetchStatus::Success: {
            engine::Ref<RemoteConfigManager> self(this);
            RemoteConfig::ActivateAsync().ContinueWithOnMainThread([self](const engine::ServiceTask&) {
                if (!self) return;
                self->GetData();
                engine::Log::Info(engine::Format::Composite("Tuvik Remote data loaded and ready (last fetch time {0}).",
                                                            engine::Culture::Current(), RemoteConfig::Info().FetchTime));
            });
            break;
        }
        case engine::RemoteFetchStatus::Failure:
            if (info.LastFetchFailureReason == engine::RemoteFetchFailureReason::Throttled) {
                engine::Log::Info("Tuvik Fetch throttled until " + info.ThrottledEndTime);
            } else if (info.LastFetchFailureReason == engine::RemoteFetchFailureReason::Error) {
                engine::Log::Info("Tuvik Fetch failed for unknown reason");
            }
            break;
        case engine::RemoteFetchStatus::Pending:
            engine::Log::Info("Tuvik Latest Fetch call still pending.");
            break;
    }
}

void RemoteConfigManager::GetData() {
    AdsTime = static_cast<std::int32_t>(RemoteConfig::GetValue("AdsTime").LongValue());
    const engine::ConfigValue click = RemoteConfig::GetValue("gclid");
    gclid = click.HasValue() ? std::optional<std::string>(click.StringValue()) : std::nullopt;
    if (ProguardAnd::Instance != nullptr) {
        ProguardAnd::Instance->CheckUser();
    } else {
        engine::Log::Error("RemoteConfigManager: no advertising-source component in the scene");
    }
}

void RemoteConfigManager::NetworkPanelOpen() {
    if (engine::Network::isReachable()) {
        if (NetworkPanel) NetworkPanel->SetActive(false);
        GameTime = true;
        return;
    }
    if (NetworkPanel) NetworkPanel->SetActive(true);
    engine::Time::SetTimeScale(0.0f);
    GameTime = false;
    if (!resumeWaiting_) {
        resumeWaiting_ = true;
        resumeHandle_ = StartRoutine(ResumeTime());
    }
}

engine::Routine RemoteConfigManager::ResumeTime() {
    co_await engine::WaitUntil([] { return GameTime; });
    engine::Time::SetTimeScale(1.0f);
    resumeWaiting_ = false;
    resumeHandle_ = {};
}

void RemoteConfigManager::AdNetworkInit() {
    if (AdManager::instance != nullptr) AdManager::instance->AllAdnetworkLoad();
}
