// One row of the online room list; nothing in the game fills or shows it.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

/// A click on the row's button tells `OnClick` with the row.
class ZORVEKOLRoomButton : public engine::Behaviour {
public:
    std::string roomName;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> roomNameText, playerText, pingText;
    engine::Ref<engine::GameObject> lockImage;
    std::function<void(ZORVEKOLRoomButton&)> OnClick;

    const std::string& RoomName() const { return roomName; }
    void Start() override;
};
