// The two buttons every colour-editing window of the garage has, wired the same way.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Button.hpp"

/// Submit saves the colours; close puts back the look the window opened with and hides its panel;
/// after either the window's pin can be tapped again. `Window` has `submitButton`, `closeButton`,
/// `panel`, `SaveCustomColor`, `RevertCustomColor` and `SetColorPinActive`.
template <class Window>
void WireColourWindowButtons(Window& window) {
    engine::Ref<Window> self(&window);
    if (window.submitButton) {
        window.submitButton->onClick.AddListener([self] { if (self) self->SaveCustomColor(); });
        window.submitButton->onClick.AddListener([self] { if (self) self->SetColorPinActive(); });
    }
    if (window.closeButton) {
        window.closeButton->onClick.AddListener([self] {
            if (!self) return;
            self->RevertCustomColor();
            if (self->panel) self->panel->SetActive(false);
        });
        window.closeButton->onClick.AddListener([self] { if (self) self->SetColorPinActive(); });
    }
}
