#include "engine/vehicle/GroundMaterial.hpp"

#include "engine/core/GameObject.hpp"

namespace engine {

const GroundMaterial* GroundMaterial::Of(const Component* collider) {
    return collider ? collider->GetComponent<GroundMaterial>() : nullptr;
}

}  // namespace engine
