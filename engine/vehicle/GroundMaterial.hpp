// The kind of ground a surface is for the vehicle's tyres: hard road or soft off-road.
#pragma once

#include "engine/core/Component.hpp"

namespace engine {

enum class SurfaceType { Hard, Soft };

/// Put beside a collider to say what its surface is to a tyre. A collider without one counts as having
/// no ground material (the wheel reports none); the tyres then grip as on hard ground.
class GroundMaterial : public Component {
public:
    SurfaceType surfaceType = SurfaceType::Hard;
    /// Multiplies the tyres' friction on this surface.
    float grip = 1.0f;

    /// The ground material of a collider's object, or nullptr.
    static const GroundMaterial* Of(const Component* collider);
};

}  // namespace engine
