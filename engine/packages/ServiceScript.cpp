/*
 * Holds the shared script of service answers and resets it together with the services that read
 * it.
 */
#include "engine/packages/ServiceScript.hpp"

#include "engine/packages/BannerNetwork.hpp"
#include "engine/packages/FileBrowser.hpp"
#include "engine/packages/InstallReferrer.hpp"
#include "engine/packages/InterstitialNetwork.hpp"
#include "engine/packages/NativePlugin.hpp"
#include "engine/packages/ProfanityFilter.hpp"
#include "engine/packages/RemoteConfig.hpp"

namespace engine {

void ServiceScript::SetAdsAvailable(bool available) {
    interstitialReady = available;
    mrecLoads = available;
    appOpenLoads = available;
}

bool ServiceScript::ApplyRemoteArgument(std::string_view keyEqualsValue) {
    // Splits at the first '=', so "a=b=c" stores "b=c" under "a", and "a=" stores an empty text.
    const auto equals = keyEqualsValue.find('=');
    if (equals == std::string_view::npos || equals == 0) return false;
    remoteValues[std::string(keyEqualsValue.substr(0, equals))] = std::string(keyEqualsValue.substr(equals + 1));
    return true;
}

ServiceScript& ServiceScript::Current() {
    static ServiceScript script;
    return script;
}

void ServiceScript::ResetAll() {
    // Assigned in place, so references obtained from Current() stay valid and see the defaults.
    Current() = ServiceScript{};
    InterstitialNetwork::Reset();
    BannerNetwork::Reset();
    RemoteConfig::Reset();
    InstallReferrer::Reset();
    NativePlugin::Reset();
    ProfanityFilter::Reset();
    FileBrowser::Reset();
}

}  // namespace engine
