// The vegetation normals tool on a small tree (a trunk and a round crown) and a small grass tuft.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "game/extras/NormalsFromConvexCollider.hpp"
#include "support/EngineFixture.hpp"

namespace busgame::test {
namespace {
using engine::Vector3;

constexpr Vector3 kCrownCentre{0.0f, 5.0f, 0.0f};
constexpr float kCrownRadius = 2.0f;
const engine::Color kPainted{0.2f, 0.3f, 0.4f, 0.5f};

/// A trunk (submesh 0, 0 to 3 m) under a sphere of a crown (submesh 1, up to 7 m), its normals all (1, 0, 0).
std::shared_ptr<engine::Mesh> Tree(int& trunkVertices) {
    const auto trunk = engine::Mesh::Cylinder(0.3f, 3.0f, 8);
    std::vector<Vector3> vertices;
    for (const Vector3& v : trunk->vertices()) vertices.push_back(v + Vector3{0.0f, 1.5f, 0.0f});
    trunkVertices = static_cast<int>(vertices.size());
    std::vector<int> crown;
    constexpr int kRings = 8, kSegments = 12;
    for (int r = 0; r <= kRings; ++r) {
        const float polar = 3.14159265f * static_cast<float>(r) / kRings;
        for (int s = 0; s < kSegments; ++s) {
            const float around = 2.0f * 3.14159265f * static_cast<float>(s) / kSegments;
            vertices.push_back(kCrownCentre + Vector3{std::sin(polar) * std::cos(around), std::cos(polar),
                                                      std::sin(polar) * std::sin(around)} * kCrownRadius);
        }
    }
    for (int r = 0; r < kRings; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            const int a = trunkVertices + r * kSegments + s;
            const int b = trunkVertices + r * kSegments + (s + 1) % kSegments;
            crown.insert(crown.end(), {a, b + kSegments, b, a, a + kSegments, b + kSegments});
        }
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(trunk->GetTriangles(0), 0);
    mesh->SetTriangles(crown, 1);
    std::vector<Vector3> normals = trunk->normals();
    normals.resize(vertices.size(), Vector3{1.0f, 0.0f, 0.0f});
    mesh->SetNormals(normals);
    mesh->SetColors(std::vector<engine::Color>(vertices.size(), kPainted));
    return mesh;
}

/// Three upright blades of grass, 0.5 m tall, facing +z.
std::shared_ptr<engine::Mesh> Grass() {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (int blade = 0; blade < 3; ++blade) {
        const float x = static_cast<float>(blade) * 0.2f;
        const int first = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {{x, 0, 0}, {x + 0.1f, 0, 0}, {x + 0.1f, 0.5f, 0}, {x, 0.5f, 0}});
        triangles.insert(triangles.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    mesh->SetNormals(std::vector<Vector3>(vertices.size(), Vector3{0, 0, 1}));
    mesh->SetColors(std::vector<engine::Color>(vertices.size(), kPainted));
    return mesh;
}

class NormalsFromConvexColliderTest : public EngineFixture {
protected:
    NormalsFromConvexCollider* Tool(std::shared_ptr<engine::Mesh> mesh) {
        engine::GameObject* object = engine::GameObject::Create("Vegetation");
        object->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
        object->AddComponent<engine::MeshRenderer>();
        return object->AddComponent<NormalsFromConvexCollider>();
    }

    /// Green is the height over the top vertex; blue and alpha stay; red is random.
    static void ExpectColours(const engine::Mesh& mesh, float top) {
        std::set<float> reds;
        for (int i = 0; i < mesh.vertexCount(); ++i) {
            const engine::Color c = mesh.colors()[static_cast<std::size_t>(i)];
            EXPECT_NEAR(c.g, mesh.vertices()[static_cast<std::size_t>(i)].y / top, 1e-5f);
            EXPECT_EQ(c.b, kPainted.b);
            EXPECT_EQ(c.a, kPainted.a);
            EXPECT_TRUE(c.r >= 0.0f && c.r <= 1.0f);
            reds.insert(c.r);
        }
        EXPECT_GT(reds.size(), static_cast<std::size_t>(mesh.vertexCount()) / 2) << "red is random per vertex";
    }
};

TEST_F(NormalsFromConvexColliderTest, TheCrownsNormalsLeanFromUpToAwayFromItsHull) {
    int trunkVertices = 0;
    const auto mesh = Tree(trunkVertices);
    const std::vector<Vector3> trunkNormals(mesh->normals().begin(), mesh->normals().begin() + trunkVertices);
    NormalsFromConvexCollider* tool = Tool(mesh);
    tool->executeTree = true;
    Step();
    EXPECT_FALSE(tool->executeTree) << "the switch clears itself";
    EXPECT_EQ(std::vector<Vector3>(mesh->normals().begin(), mesh->normals().begin() + trunkVertices), trunkNormals)
        << "the trunk keeps its normals";
    for (int i = trunkVertices; i < mesh->vertexCount(); ++i) {
        const Vector3 outward = (mesh->vertices()[static_cast<std::size_t>(i)] - kCrownCentre).normalized();
        if (outward.y < -0.9f) continue;  // straight below the crown, up and away cancel out
        const Vector3 n = mesh->normals()[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
        EXPECT_GT(Vector3::Dot(n, outward), 0.0f) << "away from the hull";
        // Halfway between up and out; "out" is the nearest hull face's normal, which on this coarse crown
        // lies up to half a ring (11 degrees) from the sphere's own radius.
        EXPECT_GT(Vector3::Dot(n, (Vector3::up() + outward).normalized()), 0.95f) << "halfway between up and out";
    }
    ExpectColours(*mesh, kCrownCentre.y + kCrownRadius);
}

TEST_F(NormalsFromConvexColliderTest, GrassNormalsLeanTowardsTheObjectsUpAndTheSwitchesRunInOrder) {
    const auto mesh = Grass();
    NormalsFromConvexCollider* tool = Tool(mesh);
    // Tipped over, so the world's up is not the mesh's own y.
    tool->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    const Vector3 up = tool->transform().InverseTransformDirection(Vector3::up());
    tool->executeGrass = true;
    Step();
    for (const Vector3& n : mesh->normals()) {
        EXPECT_NEAR(n.x, up.x * 0.7f, 1e-5f);
        EXPECT_NEAR(n.y, up.y * 0.7f, 1e-5f);
        EXPECT_NEAR(n.z, up.z * 0.7f + 0.3f, 1e-5f);
    }
    ExpectColours(*mesh, 0.5f);

    // All three switches in one frame: the tree, the grass, then the colours taken away.
    int trunkVertices = 0;
    const auto tree = Tree(trunkVertices);
    NormalsFromConvexCollider* both = Tool(tree);
    both->executeTree = both->executeGrass = both->removeColors = true;
    Step();
    for (const engine::Color& c : tree->colors()) EXPECT_EQ(c, engine::Color::white());
    EXPECT_NEAR(tree->normals()[static_cast<std::size_t>(trunkVertices)].magnitude(), 1.0f, 0.01f)
        << "the crown's top, straight up after both";
}

}  // namespace
}  // namespace busgame::test
