/*
 * Combines the widget's own switch with its canvas groups, then with its active state, on each
 * call.
 */
#include "engine/ui/Selectable.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

bool Selectable::CanBeOperated() const { return isActiveAndEnabled() && IsInteractable(); }

}  // namespace engine
