#include "content/scenes/DriveRoad.hpp"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/physics/Collider.hpp"

namespace {
constexpr float kSlabThickness = 1.0f;
/// Wide enough around the road; far larger slabs lose precision in the wheels' ray casts.
constexpr float kGroundSize = 800.0f;
/// The ground lies a little below the road: coplanar overlapping slabs give the wheels' rays
/// alternating contacts, which makes a standing bus wander.
constexpr float kGroundDrop = 0.05f;
constexpr float kRadToDeg = 57.29578f;

/// A slab whose top face lies at `top`.
engine::GameObject* Slab(const std::string& name, engine::Transform* parent, engine::Vector3 centre,
                         engine::Vector3 size, float yawDegrees, float top = 0.0f) {
    engine::GameObject* slab = engine::GameObject::Create(name, parent);
    slab->transform().SetPosition({centre.x, top - kSlabThickness * 0.5f, centre.z});
    slab->transform().SetRotation(engine::Quaternion::Euler(0.0f, yawDegrees, 0.0f));
    slab->AddComponent<engine::BoxCollider>()->SetSize(size);
    return slab;
}
}  // namespace

const std::vector<engine::Vector3>& DriveRoad::Layout() {
    // Straight ahead, a long bend to the right, straight, a bend back to the left, straight again.
    static const std::vector<engine::Vector3> points = {
        {0, 0, 0},     {0, 0, 120},   {10, 0, 160},  {30, 0, 190},  {60, 0, 210},  {100, 0, 220},
        {180, 0, 220}, {220, 0, 230}, {245, 0, 255}, {255, 0, 290}, {255, 0, 420},
    };
    return points;
}

void DriveRoad::Build() {
    engine::GameObject* root = engine::GameObject::Create(kRootName);
    const auto& points = Layout();
    const engine::Vector3 middle = (points.front() + points.back()) * 0.5f;
    Slab("Ground", &root->transform(), middle, {kGroundSize, kSlabThickness, kGroundSize}, 0.0f,
         -kGroundDrop);
    for (std::size_t i = 0; i < points.size(); ++i) {
        engine::GameObject* marker = engine::GameObject::Create(fmt::format("RoadPoint {:02}", i), &root->transform());
        marker->transform().SetPosition(points[i]);
        if (i + 1 == points.size()) {
            break;
        }
        // Each segment is a slab along the centre line, a little longer so the joints close.
        const engine::Vector3 from = points[i];
        const engine::Vector3 to = points[i + 1];
        const engine::Vector3 along = to - from;
        const float length = along.magnitude();
        const float yaw = std::atan2(along.x, along.z) * kRadToDeg;
        Slab(fmt::format("Road {:02}", i), &root->transform(), (from + to) * 0.5f,
             {kRoadWidth, kSlabThickness, length + kRoadWidth * 0.5f}, yaw);
    }
}

std::vector<engine::Vector3> DriveRoad::Points() {
    std::vector<engine::Vector3> points;
    engine::GameObject* root = engine::GameObject::Find(kRootName);
    if (root == nullptr) {
        return points;
    }
    for (const auto& child : root->children()) {
        if (child->name().rfind("RoadPoint", 0) == 0) {
            points.push_back(child->transform().position());
        }
    }
    return points;
}
