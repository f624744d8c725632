// Renderers, materials and meshes as the game touches them; drawn frames recorded, not rasterised.
#include "engine/render/Renderer.hpp"

#include <gtest/gtest.h>

#include "RenderSceneFixture.hpp"
#include "engine/core/ObjectTemplate.hpp"

using namespace engine;

namespace {

class RendererTest : public busgame::test::RenderSceneFixture {
protected:
    // Graphics takes ownership of the backend, so the plain pointer has to be fetched before the
    // move empties the local one. It stays valid until the backend is replaced, which the base
    // fixture's destructor does.
    RendererTest() {
        auto backend = std::make_unique<RecordingBackend>();
        recorder = backend.get();
        Graphics::SetBackend(std::move(backend));
    }
    // Renders the camera once and returns the newest recorded frame. The result refers into the
    // recorder's own list, so take a copy if the frame is still needed after another Draw.
    const RecordingBackend::Frame& Draw() {
        camera->Render();
        return recorder->frames().back();
    }
    RecordingBackend* recorder;
};

TEST_F(RendererTest, MaterialsGivesOwnCopiesOnceAndLeavesTheSharedOnesAlone) {
    MeshRenderer* a = AddBox({0, 0, 5}, "Standard", Color::red());
    auto shared = a->sharedMaterial();
    MeshRenderer* b = AddBox({1, 0, 5}, "Standard", Color::red());
    b->SetSharedMaterial(shared);

    // The first call swaps the renderer's material for a copy of its own; the pointer saved in
    // shared still leads to the one that b uses.
    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "Box (Instance)");
    EXPECT_EQ(a->material(), own) << "the same copy the second time";
    own->SetColor("_Color", Color::green());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(b->sharedMaterial(), shared);

    const auto& frame = Draw();
    ASSERT_EQ(frame.items.size(), 2u);
    // The first box shows the green of its own copy, the second the untouched red of the shared
    // material.
    EXPECT_EQ(frame.items[0].color, Color::green());
    EXPECT_EQ(frame.items[1].color, Color::red());
    EXPECT_EQ(frame.lightCount, 1u);
}

TEST_F(RendererTest, CloneMakesItsOwnMaterialCopiesAndMeshCopy) {
    MeshRenderer* original = AddBox({0, 0, 5}, "Standard", Color::red());
    original->material()->SetColor("_Color", Color::green());
    original->GetComponent<MeshFilter>()->mesh()->name = "Bent";
    original->lightmapIndex = 2;
    auto* clone = Instantiate(original->gameObject())->GetComponent<MeshRenderer>();
    EXPECT_EQ(clone->lightmapIndex, 2);
    // Cloning copies the reference and not the material, so both renderers hold the same one at
    // this point. The clone gets its own copy when it first calls material(), which is why the
    // blue set next leaves the original green.
    EXPECT_EQ(clone->sharedMaterial(), original->sharedMaterial());
    clone->material()->SetColor("_Color", Color::blue());
    EXPECT_EQ(original->material()->color(), Color::green());
    EXPECT_NE(clone->GetComponent<MeshFilter>()->mesh(), original->GetComponent<MeshFilter>()->mesh());
}

TEST_F(RendererTest, SubMeshesTakeTheirMaterialsAndCullingMaskAndActivityFilter) {
    auto mesh = Mesh::Box();
    const auto all = mesh->triangles();
    mesh->SetSubMeshCount(2);
    // The first 6 indices, which are two triangles, go to submesh 0 and the rest to submesh 1. The
    // full list was copied beforehand, because these calls change the mesh it came from.
    ASSERT_TRUE(mesh->SetTriangles(std::vector<int>(all.begin(), all.begin() + 6), 0));
    ASSERT_TRUE(mesh->SetTriangles(std::vector<int>(all.begin() + 6, all.end()), 1));
    MeshRenderer* r = AddBox({0, 0, 5}, "Standard", Color::red());
    r->GetComponent<MeshFilter>()->sharedMesh = mesh;
    auto glass = Material::FromShaderName("Unlit/Texture");
    glass->name = "Glass";
    // Materials pair with submeshes by position: the first draws submesh 0, Glass draws submesh 1.
    r->SetSharedMaterials({r->sharedMaterial(), glass});

    auto frame = Draw();
    ASSERT_EQ(frame.items.size(), 2u);
    EXPECT_EQ(frame.items[0].material, "Box");
    EXPECT_EQ(frame.items[1].material, "Glass");
    EXPECT_EQ(frame.items[1].shader, "Unlit/Texture");
    EXPECT_EQ(frame.items[1].subMesh, 1);

    r->gameObject().SetLayer(3);
    camera->cullingMask = ~(1 << 3);
    EXPECT_TRUE(Draw().items.empty());
    // A mask of -1 has every bit set, so the empty frame that follows can be due only to the
    // inactive object.
    camera->cullingMask = -1;
    r->gameObject().SetActive(false);
    EXPECT_TRUE(Draw().items.empty());
}

TEST_F(RendererTest, WorldBoundsFollowTheTransform) {
    MeshRenderer* r = AddBox({10, 0, 0}, "Standard", Color::red());
    r->transform().SetLocalScale({2, 1, 1});
    // The box is 2 long on x before the turn. A turn of 90 degrees about y lays that side along z,
    // so the world size becomes 1 on x and 2 on z, while the centre stays at x 10.
    r->transform().SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
    const Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 10, 1e-4f);
    EXPECT_NEAR(b.size.x, 1, 1e-4f);
    EXPECT_NEAR(b.size.z, 2, 1e-4f);
}

TEST_F(RendererTest, MeshRefusesIndicesOutsideItsVerticesAndKeepsSetBounds) {
    auto mesh = Mesh::Quad();
    const auto before = mesh->triangles();
    // The quad has 4 vertices, so index 9 points past them, and two indices do not make a whole
    // triangle. Each call is refused as a whole and the old list stays in place.
    EXPECT_FALSE(mesh->SetTriangles({0, 1, 9}));
    EXPECT_FALSE(mesh->SetTriangles({0, 1}));
    EXPECT_EQ(mesh->triangles(), before);
    EXPECT_TRUE(log.Contains("out of bounds"));
    EXPECT_FALSE(mesh->SetVertices({{0, 0, 0}, {1, 0, 0}})) << "the triangles still use vertices 2 and 3";
    EXPECT_EQ(mesh->vertexCount(), 4);
    EXPECT_TRUE(log.Contains("vertices are too few for its triangles"));
    // Bounds set by hand take the place of those measured from the vertices.
    mesh->SetBounds(Bounds({0, 0, 0}, {100, 100, 100}));
    EXPECT_EQ(mesh->bounds().size, (Vector3{100, 100, 100}));

    struct Shape {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vector3 size;
    };
    // The sizes follow from the arguments: a cylinder of radius 0.5 and height 2 measures 1 by 2
    // by 1, a plane lies flat and has no height, and a quad has no depth.
    const Shape shapes[] = {{"box", Mesh::Box({1, 2, 3}), {1, 2, 3}},
                            {"plane", Mesh::Plane({4, 6}, 3), {4, 0, 6}},
                            {"cylinder", Mesh::Cylinder(0.5f, 2, 16), {1, 2, 1}},
                            {"quad", Mesh::Quad({2, 1}), {2, 1, 0}}};
    for (const Shape& s : shapes) {
        EXPECT_NEAR(s.mesh->bounds().size.x, s.size.x, 1e-3f) << s.name;
        EXPECT_NEAR(s.mesh->bounds().size.y, s.size.y, 1e-3f) << s.name;
        EXPECT_NEAR(s.mesh->bounds().size.z, s.size.z, 1e-3f) << s.name;
        EXPECT_EQ(s.mesh->normals().size(), s.mesh->vertices().size()) << s.name;
        EXPECT_EQ(s.mesh->triangles().size() % 3, 0u) << s.name;
    }
}

TEST_F(RendererTest, MaterialPropertiesKeywordsAndShaderLookup) {
    auto m = Material::FromShaderName("Unlit/Texture");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shaderName(), "Unlit/Texture");
    EXPECT_TRUE(m->HasProperty("_MainTex"));
    EXPECT_FALSE(m->HasProperty("_AnimTex"));
    // Nothing has been set yet, so these are the defaults: white leaves a texture as it is and
    // black adds no glow.
    EXPECT_EQ(m->color(), Color::white());
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color::black());
    m->SetFloat("_DryForce", 0.5f);
    EXPECT_TRUE(m->HasProperty("_DryForce"));
    EXPECT_FLOAT_EQ(m->GetFloat("_DryForce"), 0.5f);
    m->EnableKeyword("_EMISSION");
    // The copy takes over the keywords as they are now but gets an id of its own. Disabling the
    // keyword on m afterwards does not reach it.
    Material copy(*m);
    EXPECT_TRUE(copy.IsKeywordEnabled("_EMISSION"));
    EXPECT_NE(copy.id(), m->id());
    m->DisableKeyword("_EMISSION");
    EXPECT_TRUE(copy.IsKeywordEnabled("_EMISSION"));

    EXPECT_TRUE(Shader::Find("Custom/Strobe")->HasProperty("_AnimTime"));
    // An unknown shader name gives null and a log line, so the result has to be checked before
    // use.
    EXPECT_EQ(Material::FromShaderName("No/Such"), nullptr);
    EXPECT_TRUE(log.Contains("Shader 'No/Such' not found"));
}

TEST_F(RendererTest, RenderTextureRecordsMaterialPassesWithTheValuesOfTheirTime) {
    RenderTexture target(256, 256);
    auto rain = Material::FromShaderName("Custom/WindscreenRain");
    rain->SetFloat("_DryForce", 0.25f);
    target.DrawMaterial(*rain, 1);
    // The pass has stored the material's values and not a link to it, so this later change must
    // leave the recorded 0.25 alone.
    rain->SetFloat("_DryForce", 0.75f);
    ASSERT_EQ(target.materialPasses().size(), 1u);
    EXPECT_EQ(target.materialPasses()[0].pass, 1);
    EXPECT_FLOAT_EQ(target.materialPasses()[0].material.GetFloat("_DryForce"), 0.25f);

    // Only the latest passes are kept, however long a sequence keeps drawing.
    for (int i = 0; i < 100; ++i) {
        rain->SetFloat("_DryForce", static_cast<float>(i));
        target.DrawMaterial(*rain, 0);
    }
    EXPECT_EQ(target.materialPasses().size(), engine::RenderTexture::kKeptPasses);
    // The counter includes passes that are no longer kept: 1 before the loop and 100 in it. The
    // newest is at the back of the list, with the value of the last round, 99.
    EXPECT_EQ(target.passesDrawn(), 101);
    EXPECT_FLOAT_EQ(target.materialPasses().back().material.GetFloat("_DryForce"), 99.0f);
    target.Clear(Color::red());
    // Clear fills the stored pixels, with a red of 1.0 becoming the byte 255.
    EXPECT_EQ(target.storage()[0], (Color32{255, 0, 0, 255}));
}

TEST_F(RendererTest, SpriteAndLineRenderersDrawWhatTheyHold) {
    auto* spriteObject = GameObject::Create("Sprite");
    auto* sprite = spriteObject->AddComponent<SpriteRenderer>();
    Draw();
    EXPECT_TRUE(log.Contains("SpriteRenderer has no sprite texture on 'Sprite'"));
    sprite->sprite = std::make_shared<Texture2D>(200, 100);
    sprite->color = Color::yellow();
    auto frame = Draw();
    ASSERT_EQ(frame.items.size(), 1u);
    EXPECT_EQ(frame.items[0].shader, "Sprites/Default");
    EXPECT_EQ(frame.items[0].color, Color::yellow());
    // A texture 200 pixels wide measures 2 units, so 100 pixels make one unit.
    EXPECT_NEAR(sprite->bounds().size.x, 2, 1e-4f);

    // The sprite is switched off so that the line is the only item in the next frame.
    sprite->SetEnabled(false);
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(1, {1, 0, 5});
    line->SetPosition(2, {2, 1, 5});
    // Three positions have the indices 0 to 2, so index 3 is refused with a log line and the line
    // does not grow.
    line->SetPosition(3, {0, 0, 0});
    EXPECT_TRUE(log.Contains("index 3 out of bounds"));
    EXPECT_EQ(line->GetPosition(2), (Vector3{2, 1, 5}));
    frame = Draw();
    ASSERT_EQ(frame.items.size(), 1u);
    EXPECT_EQ(frame.items[0].mesh, "Line");
}

}  // namespace
