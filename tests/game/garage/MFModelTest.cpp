// Model snapshots: what is captured once, what the rebuilt objects share, and that a rebuilt copy draws
// as the original did.
#include "game/garage/MFModel.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Shader.hpp"
#include "game/garage/MFModelCreator.hpp"
#include "support/CameraPicture.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

// The scene builders below nest: Stripes makes a texture, Livery wraps it in a material, and Drawn
// puts such materials and a mesh on an object. Shaders supplies the name-to-shader table that
// MFModelCreator::Create takes along with a model.
class MFModelTest : public busgame::test::EngineFixture {
protected:
    // The active render texture is global state, so it is cleared here to keep one test's camera
    // target from reaching the next test.
    ~MFModelTest() override { RenderTexture::SetActive(nullptr); }

    // The colour changes at width / 2, so a width of 16 gives red in columns 0 to 7 and yellow in
    // 8 to 15. The two halves make a mirrored or shifted texture visible in a drawing.
    static std::shared_ptr<Texture2D> Stripes(int width, int height, const char* name) {
        auto texture = std::make_shared<Texture2D>(width, height);
        texture->name = name;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                texture->SetPixel(x, y, x < width / 2 ? Color{0.9f, 0.1f, 0.1f, 1} : Color{0.95f, 0.85f, 0.1f, 1});
            }
        }
        texture->Apply();
        return texture;
    }

    static std::shared_ptr<Material> Livery(std::shared_ptr<Texture2D> texture) {
        auto material = Material::FromShaderName("Standard");
        material->name = "Livery";
        material->SetMainTexture(std::move(texture));
        return material;
    }

    // Slots are passed on exactly as given, null entries included, which lets a test build
    // renderers with gaps. Without a parent the object becomes a root.
    static GameObject* Drawn(const char* name, std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> slots,
                             GameObject* parent = nullptr) {
        auto* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
        go->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
        go->AddComponent<MeshRenderer>()->SetSharedMaterials(std::move(slots));
        return go;
    }

    // Registered shaders are written over the override settings, so a registered name resolves to
    // that very shader, and an override survives just for names that are not registered. The map
    // stores addresses from the registry, not copies.
    static MFModelCreator::ShaderMap Shaders() {
        auto shaders = MFModelCreator::CreateShaderOverrideSettings();
        for (const Shader& s : Shader::all()) shaders[s.name()] = &s;
        return shaders;
    }
};

TEST_F(MFModelTest, ObjectsSharingAMeshAndAMaterialAreCapturedOnceAndRebuiltSharingOneOfEach) {
    auto mesh = Mesh::Box();
    auto material = Livery(Stripes(16, 8, "Coach_Livery"));
    auto* root = GameObject::Create("Coach");
    // Both children hold the same mesh and material pointers, so two renderers have to end up as
    // one mesh record and one material record.
    Drawn("Left", mesh, {material}, root);
    Drawn("Right", mesh, {material}, root);

    MFModel model;
    const MFSceneObject* record = model.AddSceneObject(*root);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(model.meshes.size(), 1u);
    EXPECT_EQ(model.materials.size(), 1u);
    ASSERT_EQ(model.textures.size(), 1u);
    // The record keeps the texture's name in lower case, so "Coach_Livery" is found as
    // "coach_livery".
    EXPECT_EQ(model.textures.begin()->second.nameLCase, "coach_livery");
    ASSERT_EQ(record->children.size(), 2u);
    // Id 0 stands for "no mesh", so it has to be told apart from a real id before a lookup.
    EXPECT_EQ(record->meshId, 0) << "the root draws nothing";
    EXPECT_EQ(record->children[0].meshId, record->children[1].meshId);
    EXPECT_EQ(model.GetShadersNames(), std::set<std::string>{"Standard"});

    {
        // The capture has its own block so that it sees just the output of the refused second
        // call, which must name the object.
        busgame::test::LogCapture log;
        EXPECT_EQ(model.AddSceneObject(*root), nullptr) << "a root is captured once";
        EXPECT_TRUE(log.Contains("Coach"));
    }

    MFModelCreator copy = MFModelCreator::Create(model, Shaders());
    ASSERT_EQ(copy.sceneObjects.size(), 1u);
    GameObject* rebuilt = copy.sceneObjects.begin()->second.get();
    ASSERT_NE(rebuilt, nullptr);
    ASSERT_EQ(rebuilt->transform().childCount(), 2);
    // Children are read by index, which relies on the rebuild keeping their order.
    auto& left = rebuilt->transform().GetChild(0)->gameObject();
    auto& right = rebuilt->transform().GetChild(1)->gameObject();
    EXPECT_EQ(left.name(), "Left");
    EXPECT_EQ(right.name(), "Right");
    const auto leftMesh = left.GetComponent<MeshFilter>()->sharedMesh;
    // Pointers are compared, not contents: two equal but separate meshes would fail here.
    EXPECT_EQ(leftMesh, right.GetComponent<MeshFilter>()->sharedMesh);
    EXPECT_NE(leftMesh, mesh) << "a new mesh, not the captured one";
    EXPECT_EQ(leftMesh->triangles(), mesh->triangles());
    const auto leftMaterial = left.GetComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(leftMaterial, right.GetComponent<MeshRenderer>()->sharedMaterial());
    EXPECT_NE(leftMaterial, material);
    // The material is new, but its shader is the registered instance itself, taken from the table
    // handed to Create.
    EXPECT_EQ(leftMaterial->shader(), Shader::Find("Standard"));
    EXPECT_EQ(copy.meshes.size(), 1u);
    EXPECT_EQ(copy.materials.size(), 1u);
    EXPECT_EQ(copy.textures.size(), 1u);
}

// The same camera draws the coach, then the copy rebuilt from its snapshot, and the two pictures
// are compared pixel by pixel.
TEST_F(MFModelTest, ARebuiltCopyDrawsAsTheOriginal) {
    auto* cameraObject = GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    // Pure blue doubles as the background key: the loop below counts each pixel that differs from
    // it as part of the coach. Its channels are all 0 or 1, so it can be compared exactly after
    // drawing.
    camera->backgroundColor = Color{0, 0, 1, 1};
    GameObject::Create("Sun")->AddComponent<Light>();

    // A scaled root with a child: the child's scale is local and must be applied under the root's again.
    auto* root = GameObject::Create("Coach");
    root->transform().SetPositionAndRotation({0, -0.4f, 3}, Quaternion::Euler(0, 30, 0));
    root->transform().SetLocalScale({2, 1, 1});
    auto livery = Livery(Stripes(32, 16, "Livery"));
    auto body = Drawn("Body", Mesh::Box({1, 1, 1}), {livery}, root);
    body->transform().SetLocalPosition({0, 0.5f, 0});
    // The roof uses a second shader and a plain colour property without a texture, so the picture
    // also depends on colours being carried over.
    auto plain = Material::FromShaderName("Unlit/Color");
    plain->SetColor("_Color", Color{0.1f, 0.8f, 0.2f, 1});
    auto* roof = Drawn("Roof", Mesh::Box({1, 0.2f, 0.6f}), {plain}, body);
    roof->transform().SetLocalPosition({0, 0.7f, 0});
    // Along x the scales multiply to 2 x 1 x 0.8 = 1.6. A snapshot that stored this world value
    // and applied it under the root again would reach at least 3.2.
    roof->transform().SetLocalScale({0.8f, 1, 1});

    const Texture2D original = busgame::test::DrawCamera(*camera, 96, 64);
    MFModel model;
    model.AddSceneObject(*root);
    // The original must be hidden before the second drawing. Both stand in the same place, so it
    // would otherwise fill in for anything the copy lacks. Capturing comes first, while the coach
    // is still active.
    root->SetActive(false);
    MFModelCreator copy = MFModelCreator::Create(model, Shaders());
    const Texture2D rebuilt = busgame::test::DrawCamera(*camera, 96, 64);
    // Both pictures are saved before the comparison, so they are there to look at when an
    // expectation fails.
    busgame::test::SavePicture(original, "snapshot-original");
    busgame::test::SavePicture(rebuilt, "snapshot-rebuilt");

    int coachPixels = 0;
    int differing = 0;
    for (int y = 0; y < original.height(); ++y) {
        for (int x = 0; x < original.width(); ++x) {
            const Color a = original.GetPixel(x, y);
            const Color b = rebuilt.GetPixel(x, y);
            if (a != Color{0, 0, 1, 1}) ++coachPixels;
            // The livery goes through JPEG, so its colours may move a little; a misplaced part moves far.
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.25f) ++differing;
        }
    }
    // The picture has 96 x 64 = 6144 pixels, so about a tenth must show the coach. Without this
    // check two empty pictures would pass as equal.
    EXPECT_GT(coachPixels, 600) << "the coach fills a good part of the picture";
    EXPECT_LT(differing, 12) << "of " << coachPixels << " coach pixels";
}

TEST_F(MFModelTest, EmptySlotsForeignTexturesReflectionsAndMissingStreams) {
    auto texture = Stripes(8, 8, "Plain");
    auto first = Livery(texture);
    auto second = Material::FromShaderName("Standard");
    second->SetFloat("_ReflStrength", 0.0f);
    // This replaces whatever the main texture slot held with a texture that is not a Texture2D,
    // which the capture has to leave out.
    second->SetTexture("_MainTex", std::make_shared<RenderTexture>(16, 16));
    auto shiny = Material::FromShaderName("Standard");
    shiny->SetFloat("_ReflStrength", 0.4f);

    auto coloured = Mesh::Box();
    // One colour per vertex is set on this mesh alone, so the plain boxes show what a missing
    // stream looks like.
    coloured->SetColors(std::vector<Color>(static_cast<std::size_t>(coloured->vertexCount()), Color::red()));
    auto* root = GameObject::Create("Root");
    Drawn("FirstSlotEmpty", Mesh::Box(), {nullptr, first}, root);
    Drawn("GapBetween", coloured, {first, nullptr, second}, root);
    Drawn("Shiny", Mesh::Box(), {shiny}, root);

    MFModel model;
    const MFSceneObject& record = *model.AddSceneObject(*root);
    const MFSceneObject& firstEmpty = record.children[0];
    const MFSceneObject& gap = record.children[1];
    // An empty first slot drops the whole drawing part, mesh included, even though the second slot
    // holds a material.
    EXPECT_EQ(firstEmpty.meshId, 0);
    EXPECT_FALSE(firstEmpty.materialsIds.has_value());
    ASSERT_TRUE(gap.materialsIds.has_value());
    // Later gaps are closed up instead: {first, null, second} becomes two ids, which moves the
    // last material from slot 2 to slot 1.
    EXPECT_EQ(gap.materialsIds->size(), 2u);
    const MFMaterial* foreign = model.FindMaterial(MFModel::IdOf(*second));
    ASSERT_NE(foreign, nullptr);
    EXPECT_FALSE(foreign->textures.contains("_MainTex")) << "a render texture is no 2D texture";
    // The one texture is the striped one of the first material; the render texture adds no record.
    EXPECT_EQ(model.textures.size(), 1u);
    const MFMesh* gapMesh = model.FindMesh(gap.meshId);
    ASSERT_NE(gapMesh, nullptr);
    EXPECT_TRUE(gapMesh->colors.has_value());
    EXPECT_FALSE(model.FindMesh(record.children[2].meshId)->colors.has_value());

    MFModelCreator copy = MFModelCreator::Create(model, Shaders());
    GameObject* rebuilt = copy.sceneObjects.begin()->second.get();
    auto& rebuiltFirst = rebuilt->transform().GetChild(0)->gameObject();
    auto& rebuiltGap = rebuilt->transform().GetChild(1)->gameObject();
    auto& rebuiltShiny = rebuilt->transform().GetChild(2)->gameObject();
    // The object itself is still rebuilt and keeps its place as child 0, but it gets no renderer.
    EXPECT_EQ(rebuiltFirst.GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(rebuiltGap.GetComponent<MeshRenderer>()->sharedMaterials().size(), 2u);
    EXPECT_EQ(rebuiltGap.GetComponent<MeshFilter>()->sharedMesh->colors().size(),
              static_cast<std::size_t>(coloured->vertexCount()));
    EXPECT_TRUE(rebuiltShiny.GetComponent<MeshFilter>()->sharedMesh->colors().empty());
    // Index 1 is the material that stood in slot 2 before the gap closed. Its strength of 0 leaves
    // the keyword off, while 0.4 on the shiny one turns it on.
    EXPECT_FALSE(rebuiltGap.GetComponent<MeshRenderer>()->sharedMaterials()[1]->IsKeywordEnabled("USE_REFLECTIONS"));
    EXPECT_TRUE(rebuiltShiny.GetComponent<MeshRenderer>()->sharedMaterial()->IsKeywordEnabled("USE_REFLECTIONS"));
    EXPECT_FALSE(copy.notOptimizedDetected);
}

TEST_F(MFModelTest, OnlyTexturesBeyond2048PixelsAreReportedAsNotOptimized) {
    struct Case {
        int width, height;
        bool reported;
    };
    // One side above 2048 is enough, whichever it is, and exactly 2048 still passes. A new model
    // for each case keeps the texture count at one.
    for (const Case c : {Case{2049, 4, true}, Case{4, 2049, true}, Case{2048, 4, false}}) {
        auto* root = GameObject::Create("Root");
        Drawn("Body", Mesh::Box(), {Livery(Stripes(c.width, c.height, "Big"))}, root);
        MFModel model;
        model.AddSceneObject(*root);
        MFModelCreator copy = MFModelCreator::Create(model, Shaders());
        EXPECT_EQ(copy.notOptimizedDetected, c.reported) << c.width << " x " << c.height;
        ASSERT_EQ(copy.textures.size(), 1u);
        EXPECT_EQ(copy.textures.begin()->second->width(), c.width) << "rebuilt at full size";
    }
}

}  // namespace
