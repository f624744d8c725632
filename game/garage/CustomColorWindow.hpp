// The colour window of the garage: tints a fitted accessory, saved at once when owned, queued in the cart otherwise.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"
#include "game/core/UIEvent.hpp"

namespace engine {
class Button;
}
class AccessoryContainer;
class InteractableColorPin;

/// Opened by a tap on a colour pin (UIEvent::ColorPin) for the accessory fitted in the pin's
/// container. A colour shows on the preview at once; closing restores the colour the window opened
/// with, submitting keeps the new one and shows the pin again.
class CustomColorWindow : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Button> submitButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<InteractableColorPin> selectedPin;
    engine::Color originalColor;
    std::string purchaseID;

    void Awake() override;
    void OnDestroy() override;
    /// Opens the window on the pin unless it is already open for a pin; closing reverts.
    void ShowColorWindow(const UIEvent::ColorPin& e);
    void SetupWindow(InteractableColorPin* pin);
    /// The picker's change: the container's accessory takes the colour.
    void ApplyColor(engine::Color color);
    void RevertCustomColor();
    /// Owned at this mount point: written into the player's colour record and saved; else queued.
    void SaveCustomColor();
    void SetColorPinActive();
    bool IsOpen() const { return panel && panel->activeSelf(); }

private:
    AccessoryContainer* Container() const;
};
