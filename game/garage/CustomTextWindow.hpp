// The text window of the garage: letters a fitted accessory, saved at once when owned, queued in the cart otherwise.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"
#include "engine/ui/TextMesh.hpp"
#include "game/core/UIEvent.hpp"

namespace engine {
class Button;
}  // namespace engine
class AccessoryContainer;
class InteractableTextPin;

/// Opened by a tap on a text pin (UIEvent::TextPin) for the accessory fitted in the pin's container;
/// the accessory's 3D text shows every change at once. Text with a bad word is neither saved nor
/// queued, and the window stays open. On an accessory without a 3D text a submit saves nothing.
class CustomTextWindow : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Button> submitButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<InteractableTextPin> selectedPin;
    engine::Ref<engine::TextMesh> accessoryTextMesh;
    std::string originalText;
    engine::Color originalColor;
    std::string purchaseID;

    void Awake() override;
    void OnDestroy() override;
    void ShowTextWindow(const UIEvent::TextPin& e);
    void SetupWindow(InteractableTextPin* pin);
    /// The input field's change and the picker's.
    void ApplyText(const std::string& text);
    void ApplyColor(engine::Color color);
    void RevertCustomText();
    void SaveCustomText();
    void SetColorPinActive();
    bool IsOpen() const { return panel && panel->activeSelf(); }
};
