/*
 * Tests a caller-owned list of spheres against a camera on each update and remembers the results,
 * so that only changes are reported. The list must outlive its use here, as only a pointer is
 * kept.
 */
#include "engine/packages/terrain/Terrain.hpp"

#include <algorithm>

#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"

namespace engine {

bool CullingGroup::IsVisible(int index) const {
    return !disposed_ && index >= 0 && static_cast<std::size_t>(index) < visible_.size() &&
           visible_[static_cast<std::size_t>(index)];
}

bool CullingGroup::SeenNow(const BoundingSphere& sphere) const {
    if (!targetCamera) return false;
    if (reference_ && !distances_.empty()) {
        // Measured to the sphere's surface: a centre 110 away with radius 20 counts as 90.
        const float d = (sphere.position - reference_->position()).magnitude() - sphere.radius;
        if (d >= distances_.front()) return false;
    }
    // In view: the sphere's centre in front of the camera and inside the frustum widened by its radius.
    const Vector3 v = targetCamera->WorldToViewportPoint(sphere.position);
    if (v.z < -sphere.radius) return false;
    // The sphere reaches the camera's plane, where projected positions are unreliable, so it
    // counts as seen.
    if (v.z <= sphere.radius) return true;
    const Vector3 edge = targetCamera->WorldToViewportPoint(sphere.position + targetCamera->transform().right() * sphere.radius);
    // The radius as a share of the viewport width, used for both axes.
    const float margin = std::abs(edge.x - v.x);
    return v.x >= -margin && v.x <= 1.0f + margin && v.y >= -margin && v.y <= 1.0f + margin;
}

void CullingGroup::Update() {
    if (disposed_ || spheres_ == nullptr) return;
    const int count = std::clamp(count_, 0, static_cast<int>(spheres_->size()));
    // New entries start hidden, so a sphere seen at once raises an event; entries cut off raise
    // none.
    visible_.resize(static_cast<std::size_t>(count), false);
    for (int i = 0; i < count; ++i) {
        const bool now = SeenNow((*spheres_)[static_cast<std::size_t>(i)]);
        const bool was = visible_[static_cast<std::size_t>(i)];
        if (now == was) continue;
        visible_[static_cast<std::size_t>(i)] = now;
        if (onStateChanged) onStateChanged({i, now, was, now ? 0 : 1});
    }
}

void CullingGroup::Dispose() {
    disposed_ = true;
    visible_.clear();
    spheres_ = nullptr;
    onStateChanged = nullptr;
}

}  // namespace engine
