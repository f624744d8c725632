// Terrain tiles and culling groups: a tile's size and what it draws, and visibility of a set of spheres from a camera.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

class Camera;
class Transform;

/// A terrain tile: its size (width x, height y, length z) from the object's corner, and whether its
/// heightmap and its trees and foliage are drawn.
class Terrain : public Component {
public:
    Vector3 size{1000.0f, 600.0f, 1000.0f};
    bool drawHeightmap = true;
    bool drawTreesAndFoliage = true;
};

struct BoundingSphere {
    Vector3 position;
    float radius = 0.0f;
};

struct CullingGroupEvent {
    int index = 0;
    bool isVisible = false;
    bool wasVisible = false;
    /// The distance band the sphere is in: 0 inside the first distance, 1 past it.
    int currentDistance = 0;
};

/// A set of spheres whose visibility from `targetCamera` is recomputed by `Update()`: a sphere is
/// visible when it is within the camera's view and nearer the reference point than the first
/// distance band (when bands are set). Each change of a sphere's visibility is reported to
/// `onStateChanged`. A disposed group reports nothing and counts nothing visible.
class CullingGroup {
public:
    /// Held weakly: a camera destroyed with its scene reads as gone, and nothing counts as seen.
    Ref<Camera> targetCamera;
    std::function<void(const CullingGroupEvent&)> onStateChanged;

    void SetBoundingSpheres(std::vector<BoundingSphere>* spheres) { spheres_ = spheres; }
    void SetBoundingSphereCount(int count) { count_ = count; }
    void SetBoundingDistances(std::vector<float> distances) { distances_ = std::move(distances); }
    void SetDistanceReferencePoint(const Transform* point) { reference_ = Ref<Transform>(const_cast<Transform*>(point)); }
    const Transform* distanceReferencePoint() const { return reference_.get(); }
    bool IsVisible(int index) const;
    void Update();
    void Dispose();
    bool disposed() const { return disposed_; }

private:
    std::vector<BoundingSphere>* spheres_ = nullptr;
    int count_ = 0;
    std::vector<float> distances_;
    Ref<Transform> reference_;
    std::vector<bool> visible_;
    bool disposed_ = false;
    bool SeenNow(const BoundingSphere& sphere) const;
};

}  // namespace engine
