// A developer tool that rewrites a tree's or grass's normals and vertex colours for vegetation shading.
#pragma once

#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/math/Vector.hpp"

/// On the object of the mesh to change: the mesh asset itself (the filter's shared mesh) is rewritten.
/// Tree normals lean from up towards the outside of the crown's convex hull; grass normals lean
/// towards up. Red of every colour becomes a random value and green the height relative to the top.
class NormalsFromConvexCollider : public engine::Behaviour {
public:
    struct UsedVertex {
        engine::Vector3 pos;
        int index = 0;
    };

    struct Hull {
        struct Triangle {
            engine::Vector3 va;
            engine::Vector3 vb;
            engine::Vector3 vc;
            engine::Vector3 n;
            /// The point of the triangle nearest to p.
            engine::Vector3 ClosestPoint(engine::Vector3 p) const;
        };
        std::vector<Triangle> triangles;
        /// Written by Closest; read by nothing.
        engine::Vector3 closestNormal;

        /// The hull point nearest to pos (the first of equally near ones); pos itself without triangles.
        engine::Vector3 Closest(engine::Vector3 pos);
        /// Draws the three edges of every triangle through the gizmos.
        void DrawGizmos() const;
    };

    /// Switches set by the developer; each runs once in the next frame and clears itself.
    bool executeTree = false;
    bool executeGrass = false;
    bool removeColors = false;
    /// The submesh that forms the tree's crown.
    int materialId = 1;

    void Update() override;

    void ExecuteTree();
    void ExecuteGrass();
    void RemoveColors();

private:
    engine::Vector3 LocalUp() const;
};

class HulUtils {
public:
    static float Dot(engine::Vector3 sv, engine::Vector3 v) { return sv.x * v.x + sv.y * v.y + sv.z * v.z; }
};
