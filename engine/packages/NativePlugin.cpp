/*
 * Serves the two method names it knows, recording flags for one and returning scripted integers
 * for the other. The state is shared by all plugin objects, so a newly constructed one continues
 * in the answer list where the last one stopped.
 */
#include "engine/packages/NativePlugin.hpp"

#include "engine/core/Log.hpp"
#include "engine/packages/ServiceScript.hpp"

namespace engine {
namespace {

struct PluginState {
    std::vector<bool> alarmactCalls;
    int constructed = 0;
    int dataCalls = 0;
};

PluginState& S() {
    static PluginState state;
    return state;
}

}  // namespace

std::shared_ptr<NativePlugin> NativePlugin::Construct() {
    if (!ServiceScript::Current().pluginConstructible) {
        Log::Error("NativePlugin: the plugin class could not be constructed");
        return nullptr;
    }
    // Refused constructions are not counted.
    ++S().constructed;
    return std::make_shared<NativePlugin>();
}

NativeActivity NativePlugin::CurrentActivity() { return NativeActivity{}; }

void NativePlugin::CallStatic(std::string_view method, const NativeActivity& /*activity*/, bool flag) {
    if (method != "CallAlarmact") {
        Log::Error("NativePlugin: no static method " + std::string(method));
        return;
    }
    S().alarmactCalls.push_back(flag);
}

int NativePlugin::Call(std::string_view method) {
    if (method != "getData") {
        Log::Error("NativePlugin: no method " + std::string(method));
        return 0;
    }
    const ServiceScript& script = ServiceScript::Current();
    // The call count doubles as the next index: with answers {0, 0, 2}, calls one to three return
    // those values and later calls the final answer. Unknown method names do not advance it.
    const auto index = static_cast<std::size_t>(S().dataCalls++);
    return index < script.pluginAnswers.size() ? script.pluginAnswers[index] : script.pluginFinalAnswer;
}

const std::vector<bool>& NativePlugin::alarmactCalls() { return S().alarmactCalls; }
int NativePlugin::constructed() { return S().constructed; }
int NativePlugin::dataCalls() { return S().dataCalls; }

// This also rewinds the scripted answers to the first one.
void NativePlugin::Reset() { S() = PluginState{}; }

}  // namespace engine
