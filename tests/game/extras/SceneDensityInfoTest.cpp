// The density chunks and the shader report of a small hand-made scene, and the chunks' drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Gizmos.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Shader.hpp"
#include "game/extras/SceneDensityInfo.hpp"
#include "game/extras/SceneInfo.hpp"
#include "support/EngineFixture.hpp"

namespace busgame::test {
namespace {
using engine::Vector3;

// Each call makes a new material, so Wall and Roof stay two materials although they use the same
// shader.
std::shared_ptr<engine::Material> Lit(const char* name) {
    auto material = engine::Material::FromShaderName("Standard");
    material->name = name;
    return material;
}

// Material slots are passed on as given: they may outnumber the mesh's submeshes, repeat a
// material or hold null. The mesh may be shared between shapes.
engine::MeshRenderer* Shape(const char* name, std::shared_ptr<engine::Mesh> mesh, Vector3 at,
                            std::vector<std::shared_ptr<engine::Material>> materials) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().SetPosition(at);
    object->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterials(std::move(materials));
    return renderer;
}

/// A strip from x -300 to 300 in two submeshes: two triangles, then one.
std::shared_ptr<engine::Mesh> TwoPartWall() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({{-300, 0, -1}, {300, 0, -1}, {300, 0, 1}, {-300, 0, 1}});
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles({0, 2, 1, 0, 3, 2}, 0);
    mesh->SetTriangles({0, 3, 1}, 1);
    // The bounds give the wall its extent from -300 to 300, which is what makes it reach into
    // three chunks.
    mesh->RecalculateBounds();
    return mesh;
}

class SceneDensityInfoTest : public EngineFixture {
protected:
    // Called by each test rather than by the constructor. It leaves the tool idle, so a test can
    // set the limits before it asks for the chunks.
    void Build() {
        box = engine::Mesh::Box({2, 2, 2});
        // A triangle takes three indices. The count is taken from the mesh, so the expected totals
        // do not depend on how Box is built.
        boxTriangles = static_cast<int>(box->GetTriangles(0).size()) / 3;
        Shape("Hut", box, {120, 0, 0}, {wall});
        Shape("Wall", TwoPartWall(), {0, 0, 0}, {wall, wall});
        // In the upper half of the grid cell of x 0: its chunk is the one centred on 500.
        Shape("Shed", box, {305, 0, 0}, {roof, nullptr});
        // Has no renderer, so it adds nothing to the chunks; its negative x scale matters only to
        // the shader report.
        engine::GameObject::Create("Mirrored")->transform().SetLocalScale({-1, 1, 1});
        tool = engine::GameObject::Create("Density")->AddComponent<SceneDensityInfo>();
        // From black at 0 to red at 1, the red channel of a drawn colour reads directly as how
        // full a chunk is.
        tool->densityGradient.colorKeys = {{engine::Color::black(), 0.0f}, {engine::Color::red(), 1.0f}};
    }

    std::shared_ptr<engine::Material> wall = Lit("Wall");
    std::shared_ptr<engine::Material> roof = Lit("Roof");
    std::shared_ptr<engine::Mesh> box;
    int boxTriangles = 0;
    SceneDensityInfo* tool = nullptr;
};

struct Row {
    float x, z;
    std::size_t renderers, materials, drawCalls;
    int triangles;
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this overload by argument lookup and prints readable rows when the comparison
// of the two lists fails.
void PrintTo(const Row& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.z << ": " << r.renderers << " renderers, " << r.materials << " materials, "
         << r.drawCalls << " draw calls, " << r.triangles << " triangles)";
}

TEST_F(SceneDensityInfoTest, ChunksCountRenderersMaterialsDrawCallsAndTriangles) {
    Build();
    tool->GetInfo();
    std::vector<Row> rows;
    for (const auto& c : tool->chunks) {
        EXPECT_EQ(c.bounds.size, Vector3::one() * 500.0f);
        rows.push_back({c.bounds.center.x, c.bounds.center.z, c.renderers.size(), c.materials.size(),
                        c.expectedDrawCalls.size(), c.triangles});
    }
    // The wall spans three chunks and is counted in each: one material, one draw call, all three of its
    // triangles (the second slot's submesh too); the shed's empty slot is a draw call but no material.
    const std::vector<Row> expected{
        {-500, -500, 0, 0, 0, 0}, {-500, 0, 1, 1, 1, 3},
        {0, -500, 0, 0, 0, 0},    {0, 0, 2, 1, 2, 3 + boxTriangles},
        {500, -500, 0, 0, 0, 0},  {500, 0, 2, 2, 3, 3 + boxTriangles},
    };
    // The hut and the wall share a material at (0, 0), giving one material but two draw calls. At
    // (500, 0) the wall's one and the shed's two slots make three draw calls, while the shed's
    // triangles count once. Chunks without renderers are listed too, and the order is by x, then
    // z.
    EXPECT_EQ(rows, expected);
    // Every x within a cell gives the same index, and turning it back gives the cell's centre: 120
    // becomes 0.
    EXPECT_EQ(tool->Vector3ToIXZ({120, 0, 0}).ix, 10000);
    EXPECT_EQ(tool->Vector3ToIXZ({120, 0, 0}).AsVector3().x, 0.0f);
}

TEST_F(SceneDensityInfoTest, TheFullerOfTheTwoColoursTheChunkAndBarsStandOnIt) {
    Build();
    // The limits are fitted to the chunk at (500, 0): its three draw calls fill 3 / 3 = 1, and its
    // triangles fill exactly half of a limit set to twice their number. The larger share, 1,
    // decides the chunk's colour.
    tool->drawCallsLimit = 3;
    tool->trianglesLimit = 2 * (3 + boxTriangles);
    tool->GetInfo();
    engine::Gizmos::BeginRecording();
    tool->OnDrawGizmos();
    const std::vector<engine::Gizmos::Shape> shapes = engine::Gizmos::EndRecording();
    ASSERT_EQ(shapes.size(), tool->chunks.size() * 4);
    // The chunk centred on (500, 0) is the fifth drawn: outline, inner outline, draw-call bar, triangle bar.
    const auto* chunk = &shapes[4 * 5];
    const float h = 500.0f;
    EXPECT_EQ(chunk[0].color, engine::Color::gray());
    EXPECT_EQ(chunk[0].center, (Vector3{500, h, 0}));
    EXPECT_EQ(chunk[1].size, (Vector3{450, 0, 450}));
    EXPECT_EQ(chunk[1].color, engine::Color::red()) << "three draw calls fill the chunk";
    EXPECT_EQ(chunk[2].kind, engine::Gizmos::Shape::Kind::Cube);
    // The bar's height is 500 times the fill, and its centre is lifted by half of that so that its
    // foot rests at h. Full gives 500 + 250, half gives 500 + 125. Both bars stand a quarter of a
    // chunk off the centre, 500 + 125 = 625 in x, on opposite sides in z.
    EXPECT_EQ(chunk[2].center, (Vector3{625, h + 250, 125}));
    EXPECT_EQ(chunk[2].size, (Vector3{50, 500, 50}));
    EXPECT_EQ(chunk[3].center, (Vector3{625, h + 125, -125})) << "the triangles fill it half";
    EXPECT_EQ(chunk[3].size, (Vector3{50, 250, 50}));
    EXPECT_NEAR(chunk[3].color.r, 0.5f, 1e-5f);
    // Recording has ended, so this draw must leave nothing for the second EndRecording to return.
    tool->OnDrawGizmos();
    EXPECT_TRUE(engine::Gizmos::EndRecording().empty()) << "nothing is kept while no view records";
}

TEST_F(SceneDensityInfoTest, ASceneWithoutRenderersHasNoChunks) {
    Build();
    // Fills the list first, so the second call has old chunks to clear and cannot pass merely by
    // finding an empty list.
    tool->GetInfo();
    ASSERT_FALSE(tool->chunks.empty());
    for (engine::MeshRenderer* r : engine::FindObjectsOfType<engine::MeshRenderer>()) {
        // Removal must be immediate because no frame runs before GetInfo looks at the scene again.
        engine::DestroyImmediate(&r->gameObject());
    }
    tool->GetInfo();
    EXPECT_TRUE(tool->chunks.empty());
}

TEST_F(SceneDensityInfoTest, TheShaderReportGroupsObjectsByShaderAndMaterial) {
    Build();
    tool->GetMaterialsInfo();
    const SceneInfo::SceneInfoResult& report = tool->sceneShaders;
    // Both groups come from material slots: one for the shader that Wall and Roof share, one with
    // a null shader for the shed's empty slot. The shed therefore appears in both.
    ASSERT_EQ(report.usedShaders.size(), 2u);
    const SceneInfo::ShaderGroup& standard = report.usedShaders[0];
    ASSERT_NE(standard.shader, nullptr);
    EXPECT_EQ(standard.shader->name(), "Standard");
    ASSERT_EQ(standard.materials.size(), 2u);
    const auto names = [](const SceneInfo::MaterialGroup& g) {
        std::vector<std::string> n;
        for (const auto& o : g.sceneObjects) n.push_back(o->name());
        return n;
    };
    EXPECT_EQ(standard.materials[0].material, wall);
    EXPECT_EQ(names(standard.materials[0]), (std::vector<std::string>{"Hut", "Wall", "Wall"}))
        << "a material in two slots lists its object twice";
    EXPECT_EQ(names(standard.materials[1]), (std::vector<std::string>{"Shed"}));
    EXPECT_EQ(report.usedShaders[1].shader, nullptr) << "the empty slot";
    EXPECT_EQ(names(report.usedShaders[1].materials.at(0)), (std::vector<std::string>{"Shed"}));
    ASSERT_EQ(report.lessZeroScaledObjects.size(), 1u);
    EXPECT_EQ(report.lessZeroScaledObjects[0]->name(), "Mirrored");
}

}  // namespace
}  // namespace busgame::test
