// Local stand-in of the install-referrer service: one request answered with the referrer text or none.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

/// A static service. The answer comes on the next frame through Engine::Post with
/// ServiceScript::installReferrer as it is then (none: the service gave no answer text).
class InstallReferrer {
public:
    using Callback = std::function<void(const std::optional<std::string>& referrer)>;

    static void GetReferrer(Callback callback);
    static int requests();
    static void Reset();
};

}  // namespace engine
