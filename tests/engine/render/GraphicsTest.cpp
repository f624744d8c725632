// Frames drawn for real on the offscreen context and read back pixel by pixel.
#include "engine/render/Graphics.hpp"

#include <gtest/gtest.h>

#include "RenderSceneFixture.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Routine.hpp"

using namespace engine;

namespace {

class GraphicsTest : public busgame::test::RenderSceneFixture {
protected:
    // The scene is cleared to pure blue, so strong blue with next to no red or green means that no
    // object covers the pixel. A white surface fails the test too, as its red and green are high.
    static bool IsBackground(Color c) { return c.b > 0.9f && c.r < 0.1f && c.g < 0.1f; }
};

TEST_F(GraphicsTest, LitRedBoxIsRedOnTheClearColourAndGoesWhenDisabled) {
    MeshRenderer* box = AddBox({0, 0, 5}, "Standard", Color::red());
    auto shot = Snapshot(64, 64, "lit-red-box");
    const Color centre = shot->GetPixel(32, 32);
    EXPECT_GT(centre.r, 0.6f);
    EXPECT_LT(centre.g, 0.15f);
    EXPECT_LT(centre.b, 0.15f);
    EXPECT_TRUE(IsBackground(shot->GetPixel(1, 1)));
    EXPECT_TRUE(IsBackground(shot->GetPixel(62, 62)));

    box->SetEnabled(false);
    EXPECT_TRUE(IsBackground(Snapshot()->GetPixel(32, 32)));
}

TEST_F(GraphicsTest, LightOffLeavesOnlyTheAmbientShareAndEmissionAddsItsColour) {
    MeshRenderer* box = AddBox({0, 0, 5}, "Standard", Color::white());
    const float lit = Snapshot()->GetPixel(32, 32).r;
    light->SetEnabled(false);
    const float dark = Snapshot()->GetPixel(32, 32).r;
    // The same pixel is compared with itself, so the difference can come only from the light. The
    // dark value need not be zero, since the ambient share remains.
    EXPECT_GT(lit, dark + 0.5f);

    const auto& material = box->sharedMaterials()[0];
    material->SetColor("_EmissionColor", Color::green());
    // The light is still off here, so green holds just the ambient share; the emission colour is
    // set but has no effect until the keyword is enabled below.
    EXPECT_LT(Snapshot()->GetPixel(32, 32).g, 0.3f) << "emission counts only with its keyword on";
    material->EnableKeyword("_EMISSION");
    const Color glowing = Snapshot(64, 64, "emission")->GetPixel(32, 32);
    EXPECT_GT(glowing.g, 0.9f);
}

TEST_F(GraphicsTest, PointAndSpotLightsReachAsFarAsTheirRangeAndCone) {
    AddBox({0, 0, 5}, "Standard", Color::white());
    // The sun goes off first, so that this reading is the ambient share alone. Each case is then
    // measured against it: a lit one must rise clearly above it, an unlit one must match it.
    light->SetEnabled(false);
    const float ambient = Snapshot()->GetPixel(32, 32).r;
    auto* lamp = GameObject::Create("Lamp")->AddComponent<Light>();
    struct Case {
        const char* what;
        LightType type;
        float range;
        Vector3 euler;
        bool lit;
    };
    // The lamp stands at z 2 and the near face of the box at z 4.5, so the light has 2.5 units to
    // travel: range 8 reaches the face and range 2 falls short. The spot at rest shines along +z
    // towards the box; turned by 180 degrees it shines the other way.
    const Case cases[] = {
        {"point in range", LightType::Point, 8, {0, 0, 0}, true},
        {"point out of range", LightType::Point, 2, {0, 0, 0}, false},
        {"spot towards the box", LightType::Spot, 8, {0, 0, 0}, true},
        {"spot turned away", LightType::Spot, 8, {0, 180, 0}, false},
    };
    for (const Case& c : cases) {
        // One lamp serves all cases, so every property a case depends on is set again on each pass
        // and nothing carries over from the one before.
        lamp->type = c.type;
        lamp->range = c.range;
        lamp->intensity = 3;
        lamp->transform().SetPositionAndRotation({0, 0, 2}, Quaternion::Euler(c.euler));
        const float r = Snapshot()->GetPixel(32, 32).r;
        if (c.lit) EXPECT_GT(r, ambient + 0.3f) << c.what;
        else EXPECT_NEAR(r, ambient, 0.02f) << c.what;
    }
}

TEST_F(GraphicsTest, StrobeShowsTheAnimationTextureRowOfItsPhase) {
    MeshRenderer* box = AddBox({0, 0, 5}, "Custom/Strobe", Color::black());
    auto anim = std::make_shared<Texture2D>(1, 2, TextureFormat::RGBA32, false);
    // The texture has a single column and two rows, red in row 0 and green in row 1. Point
    // filtering keeps the rows from blending: phase 0.25 * 2 = 0.5 lies in row 0, and 0.75 * 2 =
    // 1.5 lies in row 1. With smooth filtering the limits of 0.9 and 0.1 below could fail.
    anim->filterMode = FilterMode::Point;
    anim->SetPixel(0, 0, Color::red());
    anim->SetPixel(0, 1, Color::green());
    anim->Apply();
    const auto& material = box->materials()[0];
    material->SetTexture("_AnimTex", anim);
    material->SetVector("_AnimTime", {0.25f, 0, 0, 0});
    const Color early = Snapshot()->GetPixel(32, 32);
    material->SetVector("_AnimTime", {0.75f, 0, 0, 0});
    const Color late = Snapshot()->GetPixel(32, 32);
    EXPECT_GT(early.r, 0.9f);
    EXPECT_LT(early.g, 0.1f);
    EXPECT_GT(late.g, 0.9f);
    EXPECT_LT(late.r, 0.1f);
}

TEST_F(GraphicsTest, TexturedUnlitQuadShowsItsTextureAndAPropertyBlockRecolours) {
    MeshRenderer* box = AddBox({0, 0, 5}, "Unlit/Texture", Color::white());
    auto texture = std::make_shared<Texture2D>(2, 2, TextureFormat::RGB24, false);
    std::vector<Color> yellow(4, Color{1, 1, 0, 1});
    texture->SetPixels(yellow);
    texture->Apply();
    box->sharedMaterials()[0]->SetMainTexture(texture);
    const Color textured = Snapshot()->GetPixel(32, 32);
    EXPECT_GT(textured.r, 0.9f);
    EXPECT_GT(textured.g, 0.9f);
    EXPECT_LT(textured.b, 0.1f);

    // A changed and applied texture is sent again.
    std::vector<Color> cyan(4, Color{0, 1, 1, 1});
    texture->SetPixels(cyan);
    texture->Apply();
    EXPECT_LT(Snapshot()->GetPixel(32, 32).r, 0.1f);

    MaterialPropertyBlock block;
    // The texture is cyan by now and the material white, so green would read about 1. The block's
    // black takes the place of the material's colour for this renderer only, and the product drops
    // to 0.
    block.SetColor("_Color", Color{0, 0, 0, 1});
    box->SetPropertyBlock(block);
    const Color blocked = Snapshot()->GetPixel(32, 32);
    EXPECT_LT(blocked.g, 0.1f);
    EXPECT_EQ(box->sharedMaterials()[0]->color(), Color::white()) << "the material itself is unchanged";
}

TEST_F(GraphicsTest, ASurfaceShowingACamerasTargetShowsWhatThatCameraSeesAndKeepsItWhileTheCameraRests) {
    // A mirror: a camera off to the side looking at a box of its own, and a surface in the main
    // camera's view that shows the mirror camera's target.
    auto* mirrorObject = GameObject::Create("MirrorCamera");
    // The mirror camera and its box share x 10, which puts the box in the middle of the mirror's
    // picture, while the surface sits in the middle of the main camera's view.
    mirrorObject->transform().SetPosition({10, 0, 0});
    auto* mirror = mirrorObject->AddComponent<Camera>();
    mirror->clearFlags = CameraClearFlags::SolidColor;
    mirror->backgroundColor = Color::green();
    mirror->targetTexture = std::make_shared<RenderTexture>(16, 16);
    MeshRenderer* seen = AddBox({10, 0, 3}, "Unlit/Color", Color::red());
    MeshRenderer* surface = AddBox({0, 0, 5}, "Unlit/Texture", Color::white());
    surface->sharedMaterials()[0]->SetMainTexture(mirror->targetTexture);
    auto centre = [this] { return Snapshot()->GetPixel(32, 32); };
    struct Case {
        const char* what;
        Color boxColour;
        int framesSinceSwitchedOff;  // -1: never switched off
        Color shown;
    };
    // A camera enabled on alternate frames, as mirrors are paced, still gives its picture on the
    // frame between; one off for longer leaves its target with the last picture it drew.
    const Case cases[] = {
        {"camera on", Color::red(), -1, Color::red()},
        {"switched off this frame", Color::yellow(), 0, Color::yellow()},
        {"switched off last frame", Color::white(), 1, Color::white()},
        {"off for longer: the last picture", Color::red(), 3, Color::white()},
    };
    // The cases depend on their order, because they share one mirror target. In the last one the
    // box turns red but white is expected: that is the picture the case before left in the target.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mirror->SetEnabled(true);
        Step();
        // The colour changes after the step and before the camera is switched off. The colour seen
        // on the surface therefore tells whether the mirror was drawn again after the change or
        // kept its older picture.
        seen->sharedMaterials()[0]->SetColor("_Color", c.boxColour);
        if (c.framesSinceSwitchedOff >= 0) {
            mirror->SetEnabled(false);
            // With 0 no frame passes between the switch and the reading.
            Step(c.framesSinceSwitchedOff);
        }
        const Color shown = centre();
        EXPECT_NEAR(shown.r, c.shown.r, 0.05f);
        EXPECT_NEAR(shown.g, c.shown.g, 0.05f);
        EXPECT_NEAR(shown.b, c.shown.b, 0.05f);
    }
}

TEST_F(GraphicsTest, ObjectWithoutMeshOrMaterialLogsOnceAndTheRestIsDrawn) {
    AddBox({0, 0, 5}, "Standard", Color::red());
    auto* noMesh = GameObject::Create("NoMesh");
    noMesh->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::FromShaderName("Standard"));
    MeshRenderer* noMaterial = AddBox({2, 0, 5}, "Standard", Color::green());
    noMaterial->gameObject().SetName("NoMaterial");
    noMaterial->SetSharedMaterials({});
    // The scene is drawn twice on purpose: each of the two faulty objects may log one error, so
    // the total must stay at 2 and not grow to 4 with the second frame.
    Snapshot();
    auto shot = Snapshot();
    EXPECT_GT(shot->GetPixel(32, 32).r, 0.6f);
    int errors = 0;
    for (const auto& line : log.lines()) errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 2);
    EXPECT_TRUE(log.Contains("MeshRenderer has no mesh on 'NoMesh'"));
    EXPECT_TRUE(log.Contains("Renderer has no material on 'NoMaterial'"));
}

TEST_F(GraphicsTest, ScreenIsDrawnFromTheCamerasWithoutTargetInDepthOrder) {
    Screen::SetResolution(80, 40, false);
    AddBox({0, 0, 5}, "Standard", Color::red());
    // A second camera drawn later keeps the picture and adds a green box on top.
    auto* overlay = GameObject::Create("Overlay")->AddComponent<Camera>();
    overlay->clearFlags = CameraClearFlags::Depth;
    overlay->depth = 1;
    // Layer 5 belongs to the overlay alone. Its mask holds just that bit and the main camera's
    // mask has the same bit cleared, so each box can have come from one camera only.
    overlay->cullingMask = 1 << 5;
    MeshRenderer* green = AddBox({-3, 0, 5}, "Unlit/Color", Color::green());
    green->gameObject().SetLayer(5);
    camera->cullingMask = ~(1 << 5);

    auto shot = std::make_shared<Texture2D>(80, 40, TextureFormat::RGB24, false);
    // No render texture has been made active, so this reads the screen, which is composed from the
    // cameras that have no target.
    shot->ReadPixels(Rect(0, 0, 80, 40), 0, 0);
    Save(*shot, "screen-two-cameras");
    EXPECT_GT(shot->GetPixel(40, 20).r, 0.6f) << "first camera's box";
    // The pixel to look at comes from the camera's own projection, so the check keeps working if
    // the field of view or the screen size changes.
    const Vector3 left = overlay->WorldToScreenPoint({-3, 0, 5});
    const Color g = shot->GetPixel(static_cast<int>(left.x), static_cast<int>(left.y));
    EXPECT_GT(g.g, 0.9f);
    EXPECT_LT(g.r, 0.1f);
    EXPECT_TRUE(IsBackground(shot->GetPixel(78, 2)));
}

/// Takes a picture of the screen at the end of the frame, as a screenshot key would.
class Shooter : public Behaviour {
public:
    std::shared_ptr<Texture2D> picture;
    // Waits for the end of the frame before it reads, so the pixels belong to the frame in which
    // the routine was waiting. Until then picture stays null. The texture is created after the
    // wait and so takes the screen size of that moment. The last argument asks for mipmaps.
    Routine Take() {
        co_await WaitForEndOfFrame();
        picture = std::make_shared<Texture2D>(Screen::width(), Screen::height(), TextureFormat::RGB24, true);
        picture->ReadPixels(Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())), 0, 0);
        picture->Apply();
    }
};

TEST_F(GraphicsTest, ScreenshotAtTheEndOfAFrameShowsThatFrame) {
    Screen::SetResolution(64, 48, false);
    MeshRenderer* box = AddBox({0, 0, 5}, "Standard", Color::red());
    auto* shooter = GameObject::Create("Shooter")->AddComponent<Shooter>();
    Step();
    // The box moves between two frames, after one has completed with it in the centre. A picture
    // that shows it at x 1.5 must therefore come from the coming frame and not from the previous
    // one.
    box->transform().SetPositionAndRotation({1.5f, 0, 5}, Quaternion::identity());
    shooter->StartRoutine(shooter->Take());
    // The routine has reached its wait at most, so nothing can have been read yet.
    EXPECT_EQ(shooter->picture, nullptr);
    Step();
    ASSERT_NE(shooter->picture, nullptr);
    Save(*shooter->picture, "screenshot");
    EXPECT_EQ(shooter->picture->format(), TextureFormat::RGB24);
    EXPECT_GT(shooter->picture->mipmapCount(), 1);
    const Vector3 at = camera->WorldToScreenPoint({1.5f, 0, 5});
    EXPECT_GT(shooter->picture->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y)).r, 0.6f);
    EXPECT_TRUE(IsBackground(shooter->picture->GetPixel(32, 24))) << "the box moved away from the centre";
}

TEST_F(GraphicsTest, ANewMeshInAGoneMeshsSlotIsDrawnAsItself) {
    MeshRenderer* box = AddBox({0, 0, 5}, "Unlit/Color", Color::red());
    auto* filter = box->GetComponent<MeshFilter>();
    filter->sharedMesh = Mesh::Box({3, 3, 3});
    // The wide mesh has to be drawn once before it goes, so that its vertices have been used under
    // this slot; otherwise there would be nothing old to confuse the new mesh with.
    EXPECT_GT(Snapshot()->GetPixel(10, 32).r, 0.9f) << "the wide box reaches the left of the picture";
    const RenderResourceId old = filter->sharedMesh->id();
    // Only the id was copied above, not the pointer, so this reset drops the filter's hold on the
    // mesh and lets its slot become free.
    filter->sharedMesh.reset();
    auto small = Mesh::Box({0.2f, 0.2f, 0.2f});
    // This is an assertion that stops the test, because the pixels below prove nothing unless the
    // new mesh really sits in the old slot.
    ASSERT_EQ(small->id().slot, old.slot) << "the freed slot is reused";
    filter->sharedMesh = small;
    auto shot = Snapshot();
    EXPECT_GT(shot->GetPixel(32, 32).r, 0.9f);
    EXPECT_TRUE(IsBackground(shot->GetPixel(10, 32))) << "not the old mesh's vertices";
}

TEST_F(GraphicsTest, FramesThatReadNoPixelsDrawNothing) {
    AddBox({0, 0, 5}, "Standard", Color::red());
    // The counter is shared by everything that draws, so the test compares it with its starting
    // value and not with zero.
    const long before = Graphics::framesDrawn();
    Step(30);
    EXPECT_EQ(Graphics::framesDrawn(), before);
    Snapshot();
    // Thirty steps added nothing, while the single read inside Snapshot adds exactly one frame.
    EXPECT_EQ(Graphics::framesDrawn(), before + 1);
}

TEST_F(GraphicsTest, ReadPixelsOutsideTheDrawnAreaIsRefused) {
    auto target = std::make_shared<RenderTexture>(16, 16);
    RenderTexture::SetActive(target);
    Texture2D shot(32, 32, TextureFormat::RGB24, false);
    // The rectangle reaches to 8 + 16 = 24, beyond the 16 pixels of the active target, although
    // the texture itself is large enough. The read is dropped as a whole with a log line, and the
    // texture keeps its black pixels.
    shot.ReadPixels(Rect(8, 8, 16, 16), 0, 0);
    EXPECT_TRUE(log.Contains("ReadPixels rectangle outside the drawn area"));
    EXPECT_EQ(shot.GetPixel(0, 0), Color::black());
}

}  // namespace
