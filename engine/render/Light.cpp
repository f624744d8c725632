/*
 * Builds a DrawLight from the light's settings and its transform's current position and forward;
 * shadows and cullingMask are not passed on.
 */
#include "engine/render/Light.hpp"

#include "engine/core/Transform.hpp"

namespace engine {

DrawLight Light::ToDrawLight() const {
    DrawLight l;
    l.type = type;
    l.position = transform().position();
    l.direction = transform().forward();
    l.color = color;
    l.intensity = intensity;
    l.range = range;
    l.spotAngle = spotAngle;
    return l;
}

}  // namespace engine
