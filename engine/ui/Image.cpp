/*
 * Keeps the fill amount within 0..1: 1.3 is stored as 1.
 */
#include "engine/ui/Image.hpp"

#include "engine/math/Mathf.hpp"

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

}  // namespace engine
