// What a picture of a drive shows around the bus: lit road surfaces, the ground and roadside objects.
#pragma once

namespace engine {
class GameObject;
}

/// Dresses a built scene for the cameras. Called once at the end of a scene builder, it gives every
/// solid box collider below `root` (the road slabs, the ground and standing objects such as a toll
/// booth, told apart by their shape) a box of its own size to be seen, lays a grass plane just below
/// the roads' top when the scene has no ground slab, sets trees and houses along
/// the roads (seen only: they have no colliders, so they change nothing the bus drives on) and puts a
/// sun into the scene. Nothing else in the scene changes.
class SceneDressing {
public:
    static void Dress(engine::GameObject& root);

    /// Names of the objects it adds, so that tests and tools can find them.
    static constexpr const char* kSunName = "Sun";
    static constexpr const char* kSurfaceName = "Surface";
    static constexpr const char* kGroundName = "GroundPlane";
    static constexpr const char* kRoadsideName = "Roadside";
};
