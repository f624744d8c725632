/*
 * Runs the click listeners only while the button can be operated.
 */
#include "engine/ui/Button.hpp"

namespace engine {

bool Button::Click() {
    if (!CanBeOperated()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace engine
