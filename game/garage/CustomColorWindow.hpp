// The colour window of the garage: tints a fitted accessory, saved at once when owned, queued in the cart otherwise.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"

namespace engine {
class Button;
}

/// Opened for one mount point and its fitted accessory (what a tap on its colour pin gives).
/// Closing restores the colour the window opened with; submitting keeps the new one.
class CustomColorWindow : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Button> submitButton;
    engine::Ref<engine::Button> closeButton;
    engine::Color originalColor;
    /// The colour the preview shows now.
    engine::Color currentColor;
    std::string purchaseID;

    void Awake() override;
    /// Opens the window unless it is already open for a mount point.
    void ShowColorWindow(const std::string& containerID, const std::string& accessoryID);
    void ApplyColor(engine::Color color) { currentColor = color; }
    void RevertCustomColor() { currentColor = originalColor; }
    /// Owned at this mount point: written into the player's colour record and saved; else queued.
    void SaveCustomColor();
    bool IsOpen() const { return panel && panel->activeSelf(); }
};
