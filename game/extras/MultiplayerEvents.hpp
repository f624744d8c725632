// Messages of the online mode. The game raises none of them; the minimap listens for the car set-up.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.hpp"
#include "game/core/GameEvent.hpp"

namespace engine {
class GameObject;
}  // namespace engine

/// Container of the online messages; it has no fields of its own.
class MultiplayerEvents {
public:
    class PlayerDisconnected final : public GameEvent {
    public:
        std::string PlayerId;
        std::string Nickname;
    };

    class PlayerInactive final : public GameEvent {
    public:
        std::string PlayerId;
        std::string Nickname;
    };

    /// Another player's car has been made in the scene.
    class NetworkCarComponentSetup final : public GameEvent {
    public:
        explicit NetworkCarComponentSetup(engine::GameObject* car) : carObject(car) {}
        engine::Ref<engine::GameObject> carObject;
    };
};

class TimeTokenEvents {
public:
    class GetTimeTokenInfo final : public GameEvent {
    public:
        std::function<void()> OnComplete;
        std::function<void()> OnError;
    };
};
