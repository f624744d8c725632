// Cuts an object's mesh at start into square cells of a horizontal world grid, one child per cell and material.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"

namespace engine {
class Material;
}

/// The first splitter: finds the cells first, then builds each; copies the night lightmap at night and
/// removes itself when done.
class MeshSplit : public engine::Behaviour {
public:
    struct Segment {
        std::shared_ptr<engine::Material> material;
        int ix = 0;
        int iz = 0;
    };
    /// Side of a cell in world units.
    int segmentSize = 200;

    void Start() override;
    /// False when the mesh cannot be split (an empty material, a cell over 60000 indices).
    bool Split();

    /// Cell of a world-space point for a grid with this offset, truncating towards zero.
    static int CellOf(float coordinate, float offset, int size);
};

/// The one-pass splitter: offset 100000, no lightmaps, stays on its object.
class MeshSplit2 : public engine::Behaviour {
public:
    int segmentSize = 200;
    void Start() override;
    bool Split();
};

/// Gives the object's shared mesh fixed, very tall bounds sized from its world scale.
class MeshBounds : public engine::Behaviour {
public:
    void Start() override;
};
