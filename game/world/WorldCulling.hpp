// Keeping the open world cheap to show: terrain tiles culled by a column of spheres, children culled by distance, and the streaming loading state.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"
#include "engine/packages/terrain/Terrain.hpp"

namespace engine {
class Camera;
class GameObject;
class StreamingLoadingScreen;
}  // namespace engine

/// On a terrain tile: stops drawing the tile while none of a column of spheres over it is seen from the
/// main camera within `renderingDistance`.
class TerrainCullingSystem : public engine::Behaviour {
public:
    static constexpr int kMaxSpheres = 1000;
    float renderingDistance = 10000.0f;
    float sphereSize = 0.5f;
    engine::Ref<engine::Terrain> terrain;
    std::unique_ptr<engine::CullingGroup> group;
    std::vector<engine::BoundingSphere> spheres = std::vector<engine::BoundingSphere>(kMaxSpheres);
    engine::Vector3 offsetVector;
    engine::Vector3 offsetVectorUp;
    engine::Ref<engine::Camera> mainCamera;
    int heightSphereNumber = 0;
    bool disableTrees = false;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    /// Hides the heightmap (and trees when `disableTrees`) when no sphere is visible.
    void CheckVisibility();
    void StateChangedMethod(const engine::CullingGroupEvent& event);

private:
    bool AnyVisible() const;
    void PlaceSpheres();
};

/// Switches its direct children on only while the main camera is nearer than `cullDistance`, about
/// 50 children a frame.
class CullChildren : public engine::Behaviour {
public:
    static constexpr int kPerFrame = 50;
    struct Child {
        engine::Ref<engine::GameObject> go;
        engine::Vector3 pos;
    };
    std::vector<Child> children;
    float cullDistance = 200.0f;
    float cullDistanceSQR = 0.0f;

    void Start() override;

private:
    int counter_ = 0;
    engine::Routine Cull();
};

/// With the streaming loading screen: the game is in its loading state and the audio paused while shown.
class ZORVEKLoadingStreamer : public engine::Behaviour {
public:
    engine::Ref<engine::StreamingLoadingScreen> _onDone;
    int adsToShow = 0;

    void OnEnable() override;
    void OnDisable() override;
    void RemoveLoadingListener();
};
