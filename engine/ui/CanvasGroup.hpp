// Fades, locks or lets clicks through a whole interface subtree at once.
#pragma once

#include "engine/core/Behaviour.hpp"

namespace engine {

class GameObject;

/// The group's values combine with those of the groups above it (alpha multiplies, interactable and
/// blocksRaycasts must hold for all) up to and including a group with ignoreParentGroups. Disabled groups
/// take no part.
class CanvasGroup : public Behaviour {
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// Product of the alphas of the enabled groups on object and above it.
    static float AlphaAt(const GameObject& object);
    /// False when an enabled group on object or above it is not interactable.
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace engine
