/*
 * Works out the opacity anew on each call, so group changes count at once.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace engine {

float Graphic::visibleAlpha() const { return color_.a * CanvasGroup::AlphaAt(gameObject()); }

}  // namespace engine
