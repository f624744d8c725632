// The online profile page and the other pages, rows and components of the online mode without behaviour.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class InputField;
class Text;
class Toggle;
}  // namespace engine

/// Hides the header bar when it is enabled; making a profile and logging in do nothing.
class ProfileCreationMenu : public engine::Behaviour {
public:
    engine::Ref<engine::Button> confirmButton;
    engine::Ref<engine::InputField> nameInput;

    void OnEnable() override;
    void CreateNewProfile() {}
    void LoginWithFacebook() {}
};

/// A row with a toggle.
class ReasonButtonItem : public engine::Behaviour {
public:
    engine::Ref<engine::Toggle> toggle;
};

/// A row naming an operator and its deposit (`jaminan`).
class OperatorItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> jaminan;
};

class NetworkHaltPrevention : public engine::Behaviour {};

struct DeviceInfo {
    /// One fixed identifier, the same on every device; it names no real device.
    static std::string GetDeviceId();
};
