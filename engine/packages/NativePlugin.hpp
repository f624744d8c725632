// Local stand-in of the application's native plugin class, reached through the platform bridge.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The platform activity the bridge hands to native code.
struct NativeActivity {
    std::string name = "MainActivity";
};

/// The plugin object. It knows the static method "CallAlarmact" (the activity and a boolean; no
/// result) and the instance method "getData" (no arguments; an integer: 0 while it has no answer,
/// 1 or 2 once it has one, as ServiceScript's pluginAnswers and pluginFinalAnswer say). A method
/// name it does not know is reported with an error line and answers 0, as the bridge does.
class NativePlugin {
public:
    /// Constructs the plugin object without arguments; null when ServiceScript says it cannot be made.
    static std::shared_ptr<NativePlugin> Construct();
    /// The current activity, read from the platform's player class.
    static NativeActivity CurrentActivity();

    /// Calls a static method with the activity and a boolean.
    static void CallStatic(std::string_view method, const NativeActivity& activity, bool flag);
    /// Calls an instance method without arguments that answers an integer.
    int Call(std::string_view method);

    /// Every "CallAlarmact" flag passed so far, in order (tests read it).
    static const std::vector<bool>& alarmactCalls();
    static int constructed();
    static int dataCalls();
    static void Reset();
};

}  // namespace engine
