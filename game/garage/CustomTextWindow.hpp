// The text window of the garage: words and text colour of a lettered accessory, saved when owned, else queued.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"

namespace engine {
class Button;
}

/// Opened for one mount point and its fitted accessory. Text with a bad word is neither saved nor
/// queued, and the window stays open.
class CustomTextWindow : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Button> submitButton;
    engine::Ref<engine::Button> closeButton;
    std::string originalText;
    engine::Color originalColor;
    std::string currentText;
    engine::Color currentColor;
    std::string purchaseID;

    void Awake() override;
    void ShowTextWindow(const std::string& containerID, const std::string& accessoryID);
    void ApplyText(const std::string& text) { currentText = text; }
    void ApplyColor(engine::Color color) { currentColor = color; }
    void RevertCustomText();
    void SaveCustomText();
    bool IsOpen() const { return panel && panel->activeSelf(); }
};
