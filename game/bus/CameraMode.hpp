// The base of the vehicle camera's modes: the operations the controller calls on the active one.
#pragma once

#include <string_view>

#include "engine/core/Transform.hpp"
#include "engine/math/Vector.hpp"

namespace engine {
class VehicleViewConfig;
}

/// One way of showing the bus, a plain object owned by the vehicle camera controller. `camera` is the
/// camera's transform, `target` what it follows (null before a bus is acquired), `targetOffset` the
/// world-space centre-of-mass offset. Every operation does nothing unless a mode overrides it.
class CameraMode {
public:
    virtual ~CameraMode() = default;

    virtual void SetViewConfig(engine::VehicleViewConfig* /*viewConfig*/) {}
    virtual void Initialize(engine::Transform& /*camera*/) {}
    /// Default: the mode's own Initialize with the target.
    virtual void DefaultAlign(engine::Transform& /*camera*/, engine::Transform* target) {
        if (target != nullptr) Initialize(*target);
    }
    virtual void OnEnable(engine::Transform&, engine::Transform*, engine::Vector3) {}
    virtual void Reset(engine::Transform&, engine::Transform*, engine::Vector3) {}
    virtual void Update(engine::Transform&, engine::Transform*, engine::Vector3) {}
    virtual void OnDisable(engine::Transform&, engine::Transform*, engine::Vector3) {}
    virtual void SaveState(engine::Transform&, engine::Transform*, engine::Vector3) {}
    virtual void RestoreState(engine::Transform&, engine::Transform*, engine::Vector3, bool /*immediate*/) {}

    /// 0 for an empty name, else the input's (touch rig or platform) current value of that axis.
    static float GetInputForAxis(std::string_view axisName);
    /// Yaw of a rotation in degrees.
    static float Yaw(const engine::Transform& t) { return t.eulerAngles().y; }
};
