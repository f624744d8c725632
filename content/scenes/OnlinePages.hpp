// The pages of the online mode in the menu scene; no button of the game opens them.
#pragma once

namespace engine {
class Transform;
}  // namespace engine

class MultiplayerServerLogin;

class OnlinePages {
public:
    /// The server-region page, hidden: a title, the region list and the best-server button.
    static MultiplayerServerLogin* BuildServerLogin(engine::Transform* parent);
};
