/*
 * Counts each creation, copy and destruction in one shared number, so a cached lookup is stale
 * once revision() differs.
 */
#include "engine/vehicle/GroundMaterial.hpp"

#include "engine/core/GameObject.hpp"

namespace engine {
namespace {

std::uint64_t& Revision() {
    // Starts at 1 so that a cache entry initialised with revision 0 does not match before its
    // first lookup.
    static std::uint64_t revision = 1;
    return revision;
}

}  // namespace

GroundMaterial::GroundMaterial() { ++Revision(); }

GroundMaterial::GroundMaterial(const GroundMaterial& other)
    : Component(other), surfaceType(other.surfaceType), grip(other.grip) {
    ++Revision();
}

GroundMaterial::~GroundMaterial() { ++Revision(); }

std::uint64_t GroundMaterial::revision() { return Revision(); }

const GroundMaterial* GroundMaterial::Of(const Component* collider) {
    return collider ? collider->GetComponent<GroundMaterial>() : nullptr;
}

}  // namespace engine
