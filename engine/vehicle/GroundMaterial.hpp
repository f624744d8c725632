// The kind of ground a surface is for the vehicle's tyres: hard road or soft off-road.
#pragma once

#include <cstdint>

#include "engine/core/Component.hpp"

namespace engine {

enum class SurfaceType { Hard, Soft };

/// Put beside a collider to say what its surface is to a tyre. A collider without one counts as having
/// no ground material (the wheel reports none); the tyres then grip as on hard ground.
class GroundMaterial : public Component {
public:
    GroundMaterial();
    GroundMaterial(const GroundMaterial& other);
    ~GroundMaterial() override;

    SurfaceType surfaceType = SurfaceType::Hard;
    /// Multiplies the tyres' friction on this surface.
    float grip = 1.0f;

    /// The ground material of a collider's object, or nullptr.
    static const GroundMaterial* Of(const Component* collider);
    /// Changes whenever a ground material is made or destroyed, so that a looked-up one may be kept.
    static std::uint64_t revision();
};

}  // namespace engine
