#include "game/core/ProguardAnd.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Ref.hpp"
#include "engine/packages/InstallReferrer.hpp"
#include "engine/packages/NativePlugin.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/RemoteConfigManager.hpp"

namespace {
constexpr const char* kAdUserKey = "AdUser";
constexpr float kPollSeconds = 2.0f;
}  // namespace

void ProguardAnd::Awake() {
    if (Instance == nullptr) Instance = this;
    adUser = engine::StoredSettings::GetInt(kAdUserKey);
}

void ProguardAnd::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ProguardAnd::CheckUser() {
    engine::Ref<ProguardAnd> self(this);
    engine::InstallReferrer::GetReferrer([self](const std::optional<std::string>& referrer) {
        if (!self || !referrer) return;
        self->installReferrerResult = *referrer;
        self->EvaluateUserSource();
        self->InitializePlugin();
    });
}

void ProguardAnd::EvaluateUserSource() {
    if (adUser != 0) return;
    gAdsId = RemoteConfigManager::gclid.value_or("gclid");
    if (gAdsId.empty() && installReferrerResult.empty()) {
        SetAdUser(2);
        return;
    }
    SetAdUser(installReferrerResult.find(gAdsId) != std::string::npos ? 1 : 2);
}

void ProguardAnd::SetAdUser(int value) {
    engine::StoredSettings::SetInt(kAdUserKey, value);
    adUser = value;
}

void ProguardAnd::InitializePlugin() {
    const int storedAdUser = engine::StoredSettings::GetInt(kAdUserKey);
    const engine::NativeActivity activity = engine::NativePlugin::CurrentActivity();
    alert = engine::NativePlugin::Construct();
    // Without the plugin object nothing can be polled, so the advertising chain ends here.
    if (!alert) return;
    engine::NativePlugin::CallStatic("CallAlarmact", activity, storedAdUser == 1);
    if (!isServerConnected) StartRoutine(CheckServer());
}

engine::Routine ProguardAnd::CheckServer() {
    co_await engine::WaitForSeconds(kPollSeconds);
    if (!isServerConnected) {
        const int answer = alert ? alert->Call("getData") : 0;
        if (answer == 0) {
            StartRoutine(CheckServer());
            co_return;
        }
        if (answer == 1 || answer == 2) isServerConnected = true;
    }
    if (AdManager::instance != nullptr) {
        AdManager::instance->AllAdnetworkLoad();
    } else {
        engine::Log::Error("ProguardAnd: no advertising facade");
    }
}
