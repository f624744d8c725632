/*
 * Decides whether a canvas is the root by searching its ancestors, not its own object.
 */
#include "engine/ui/Canvas.hpp"

#include "engine/core/GameObject.hpp"

namespace engine {

bool Canvas::isRootCanvas() const {
    for (const GameObject* o = gameObject().parentObject(); o; o = o->parentObject()) {
        if (o->GetComponent<Canvas>()) return false;
    }
    return true;
}

}  // namespace engine
