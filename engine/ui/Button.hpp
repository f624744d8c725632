// A push button: runs its click listeners in order.
#pragma once

#include "engine/ui/ActionEvent.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class Button : public Selectable {
public:
    Button() = default;
    /// Copies the authored state; listeners are not copied (see ActionEvent).
    Button(const Button&) = default;

    ActionEvent<> onClick;

    /// A click as a player's tap gives it: runs the listeners in order when the button can be operated
    /// (active in the hierarchy, enabled, interactable and not locked by a canvas group). Returns whether
    /// the click was taken.
    bool Click();
};

}  // namespace engine
