// Mesh splitting into grid cells per material, the children's lightmaps at night, and fixed tall bounds.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "game/world/DayNightController.hpp"
#include "game/world/MeshSplit.hpp"
#include "support/EngineFixture.hpp"

namespace busgame::test {
namespace {

// The name matters here because the splitter builds the names of its children from it.
std::shared_ptr<engine::Material> Named(const char* name) {
    auto m = engine::Material::FromShaderName("Standard");
    m->name = name;
    return m;
}

// One triangle per entry, centred near (x, z); sub-mesh `sub`.
struct Tri {
    float x, z;
    // Index into the materials given to Ground, so it must be at least 0 and below their number.
    int sub;
};

// Builds an object with one sub-mesh per material, in the order of the list. A material may be
// null, which the second test uses. The lightmap index of 4 is a recognisable value that the split
// parts can be checked for.
engine::GameObject* Ground(const std::vector<Tri>& tris, std::vector<std::shared_ptr<engine::Material>> materials) {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<engine::Vector3> v;
    std::vector<std::vector<int>> subs(materials.size());
    for (const Tri& t : tris) {
        const int base = static_cast<int>(v.size());
        // The corner offsets -1, +2 and -1 add up to 0, so the triangle's mean lies exactly on (x,
        // z): for x = 150 the corners are 149, 152 and 149.
        v.push_back({t.x - 1, 0, t.z - 1});
        v.push_back({t.x + 2, 0, t.z - 1});
        v.push_back({t.x - 1, 0, t.z + 2});
        // Vertices are not shared between triangles, so the three new indices start at the number
        // of vertices laid down before.
        subs[static_cast<std::size_t>(t.sub)].insert(subs[static_cast<std::size_t>(t.sub)].end(), {base, base + 1, base + 2});
    }
    mesh->SetVertices(v);
    mesh->SetSubMeshCount(static_cast<int>(subs.size()));
    for (std::size_t i = 0; i < subs.size(); ++i) mesh->SetTriangles(subs[i], static_cast<int>(i));
    engine::GameObject* object = engine::GameObject::Create("Ground");
    object->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterials(std::move(materials));
    renderer->lightmapIndex = 4;
    return object;
}

// A set, because the tests compare which children exist and not the order they were made in.
std::set<std::string> ChildNames(engine::GameObject& object) {
    std::set<std::string> names;
    for (int i = 0; i < object.transform().childCount(); ++i) names.insert(object.transform().GetChild(i)->gameObject().name());
    return names;
}

class MeshSplitTest : public EngineFixture {};

TEST_F(MeshSplitTest, CellsPerMaterialWithTheirTrianglesAndNightLightmaps) {
    // The flag is static and outlives the objects, so it is put back to false before the next part
    // of the test.
    DayNightController::isLightTurnedOn = true;
    const auto road = Named("Road"), grass = Named("Grass");
    // Two sub-meshes share the road material in cell (50, 49); grass in the same cell is its own child.
    engine::GameObject* ground = Ground({{150, -50, 0}, {160, -40, 1}, {150, -50, 2}, {450, 10, 0}}, {road, road, grass});
    ground->AddComponent<MeshSplit>();
    Step(2);
    // The numbers are cells of 200 counted from an offset of 10000. For x = 150, 10150 / 200 =
    // 50.75 gives 50; for z = -50, 9950 / 200 = 49.75 gives 49. The triangle at (450, 10) gives
    // 52.25 and 50.05, hence 52 and 50.
    EXPECT_EQ(ChildNames(*ground), (std::set<std::string>{"_SplitSegment_Ground_Road_50_49", "_SplitSegment_Ground_Grass_50_49",
                                                          "_SplitSegment_Ground_Road_52_50"}));
    // The source renderer has to be off once the children draw the same triangles, or the ground
    // would be drawn twice.
    EXPECT_FALSE(ground->GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_EQ(ground->GetComponent<MeshSplit>(), nullptr);  // removes itself
    engine::Transform* cell = ground->transform().Find("_SplitSegment_Ground_Road_50_49");
    ASSERT_NE(cell, nullptr);
    const auto& part = *cell->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh;
    // Two triangles of three vertices, one from each road sub-mesh, are joined in this child; the
    // grass triangle at the same place is not among them.
    EXPECT_EQ(part.vertexCount(), 6);
    EXPECT_EQ(part.triangles().size(), 6u);
    EXPECT_TRUE(part.uv2().empty());
    // Vertices keep the coordinates of the source mesh: the first corner is still 150 - 1 = 149
    // and is not moved to the cell's origin.
    EXPECT_EQ(part.vertices()[0].x, 149.0f);
    EXPECT_EQ(cell->gameObject().GetComponent<engine::MeshRenderer>()->lightmapIndex, 4);
    DayNightController::isLightTurnedOn = false;

    // The one-pass splitter uses the wider offset and keeps no lightmaps.
    engine::GameObject* other = Ground({{150, -50, 0}}, {road});
    other->AddComponent<MeshSplit2>();
    DayNightController::isLightTurnedOn = true;
    Step(1);
    DayNightController::isLightTurnedOn = false;
    // The same triangle falls into other cells here: an offset of 100000 with cells of 200 gives
    // 100150 / 200 = 500.75 and 99950 / 200 = 499.75. The lights are on during this step too, yet
    // the child's lightmap index stays at -1.
    EXPECT_EQ(ChildNames(*other), (std::set<std::string>{"_SplitSegment_Ground_Road_500_499"}));
    EXPECT_EQ(other->transform().GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>()->lightmapIndex, -1);
}

TEST_F(MeshSplitTest, EmptyMaterialStopsTheSplitAndBoundsFollowTheScale) {
    LogCapture log;
    // The first sub-mesh has a proper material, but the null in the second stops the whole split:
    // no child is made and the source stays visible, so the ground does not vanish in part.
    engine::GameObject* ground = Ground({{0, 0, 0}, {0, 0, 1}}, {Named("Road"), nullptr});
    ground->AddComponent<MeshSplit>();
    Step(1);
    EXPECT_EQ(ground->transform().childCount(), 0);
    EXPECT_TRUE(ground->GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_TRUE(log.Contains("Ground have NULL material, please fix."));

    engine::GameObject* tall = Ground({{0, 0, 0}}, {Named("Road")});
    tall->transform().SetLocalScale({3, 1, 2});
    tall->AddComponent<MeshBounds>();
    Step(1);
    const engine::Bounds b = tall->GetComponent<engine::MeshFilter>()->sharedMesh->bounds();
    // The width and depth come from the scale and not from the triangle, which is 3 wide both
    // ways: 3 x 10 = 30 and 2 x 10 = 20. The centre is 0 although the triangle's own x range, -1
    // to 2, has its middle at 0.5.
    EXPECT_EQ(b.size.x, 30.0f);
    EXPECT_EQ(b.size.y, 4800.0f);
    EXPECT_EQ(b.size.z, 20.0f);
    EXPECT_EQ(b.center.x, 0.0f);
    // The quotients are -100 / 200 = -0.5 and 100 / 200 = 0.5, and the conversion to int cuts both
    // towards zero. Cell 0 is therefore twice as wide as the others.
    EXPECT_EQ(MeshSplit::CellOf(-10100.0f, 10000.0f, 200), 0);  // both sides of the offset line merge
    EXPECT_EQ(MeshSplit::CellOf(-9900.0f, 10000.0f, 200), 0);
}

}  // namespace
}  // namespace busgame::test
