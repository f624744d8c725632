/*
 * Checks how strobe lamps find their controller, how the controller mixes animation masks with
 * colours into one texture per bus state, and which texture the lamps' material shows. The fixture
 * registers a small data asset made in memory and builds a bus with an accessory controller; Mount
 * then hangs lamps below it. A Step after mounting or recolouring lets the controller do its work
 * before the tests read pixels or material properties. The data asset is static, so the fixture's
 * destructor removes it again.
 */
#include "game/bus/StrobesController.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/Texture2D.hpp"
#include "game/bus/Strobe.hpp"
#include "game/bus/VehicleState.hpp"
#include "game/bus/VehicleStateSignal.hpp"
#include "game/garage/VehicleAccessoryController.hpp"
#include "support/EngineFixture.hpp"

namespace {

using BusState = StrobesAnimationData::BusState;
using engine::Color;

// Fills a mask texture of 128 rows pixel by pixel. Red, green and blue in a mask are the shares of
// a group's colours 1, 2 and 3, not colours to be shown. The mask is a plain function pointer, so
// callers can pass only lambdas that capture nothing.
std::shared_ptr<engine::Texture2D> Texture(int width, Color (*mask)(int x, int y)) {
    auto t = std::make_shared<engine::Texture2D>(width, 128, engine::TextureFormat::RGB24, false);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < width; ++x) t->SetPixel(x, y, mask(x, y));
    return t;
}

/// Known animations: every group's default lights colour 1 in row 0, colour 2 in row 1, colour 3 in row
/// 2, and colour 1 and 2 together in row 3; the left trail's signal replacement is colour 3 everywhere.
class StrobesControllerTest : public busgame::test::EngineFixture {
protected:
    StrobesControllerTest() {
        auto data = std::make_shared<StrobesAnimationData>();
        data->strobesShader = engine::Shader::Find("Custom/Strobe");
        for (int g = 0; g < StrobeSystem::kGroupCount; ++g) {
            // The width is asked for per group, so each default animation fits the columns that
            // its group takes up.
            const int width = StrobeSystem::GetGropTextureSize(static_cast<StrobeSystem::GroupId>(g));
            data->defaultAnimations.push_back({g, Texture(width, [](int, int y) {
                                                   return y == 0 ? Color{1, 0, 0, 1} : y == 1 ? Color{0, 1, 0, 1}
                                                        : y == 2 ? Color{0, 0, 1, 1} : y == 3 ? Color{1, 1, 0, 1}
                                                                 : Color{0, 0, 0, 1};
                                               })});
        }
        data->strobesOffAnimationTexture = Texture(64, [](int, int) { return Color{0, 0, 0, 1}; });
        // The first preset is all white, which makes groups that no test has coloured easy to
        // recognise.
        data->colorPresets = {{"First", {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}},
                              {"Red Green Blue", {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}};
        // Only the left trail is replaced for the left signal; the other parts of that state must
        // come from the idle animation.
        data->busStateSetup = {{BusState::LEFT_SIGNAL,
                                {{static_cast<int>(StrobeSystem::PartId::LeftTrail),
                                  Texture(4, [](int, int) { return Color{0, 0, 1, 1}; })}}}};
        StrobesAnimationData::RegisterResource(data);
        // Unloading follows registering, here as in the destructor and in the test without an
        // asset, so that data loaded earlier is not used in place of the new registration.
        StrobesAnimationData::Unload();
        bus = engine::GameObject::Create("Bus");
        // The lamps hang below this object, and it hangs below the bus, which is the chain that
        // links a strobe to its controller.
        accessories = engine::GameObject::Create("Body", &bus->transform());
        accessories->AddComponent<VehicleAccessoryController>();
    }
    ~StrobesControllerTest() override {
        StrobesAnimationData::RegisterResource(nullptr);
        StrobesAnimationData::Unload();
    }

    /// A strobe lamp of the group, mounted under the accessory controller, with a strobe material.
    Strobe* Mount(StrobeSystem::GroupId group, std::shared_ptr<engine::Texture2D> animation = nullptr) {
        auto* lamp = engine::GameObject::Create("Strobe", &accessories->transform());
        // Kept inactive while it is put together. On an active object the strobe would start as
        // soon as it is added, before its group, animation and material are settled.
        lamp->SetActive(false);
        lamp->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Box();
        lamp->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::FromShaderName("Custom/Strobe"));
        auto* strobe = lamp->AddComponent<Strobe>();
        strobe->groupId = group;
        // Null means that the lamp brings no animation of its own and the group's default is used.
        strobe->animationTex = std::move(animation);
        // Activation starts the strobe, now with all its fields set.
        lamp->SetActive(true);
        return strobe;
    }

    engine::GameObject* bus = nullptr;
    engine::GameObject* accessories = nullptr;
};

bool Near(Color a, Color b) {
    // A tolerance of 0.01 covers the rounding of a channel to steps of 1/255, about 0.004.
    return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f &&
           std::fabs(a.a - b.a) < 0.01f;
}

TEST_F(StrobesControllerTest, StateTexturesMixEachGroupsAnimationWithItsColours) {
    Strobe* front = Mount(StrobeSystem::GroupId::FrontMain);
    Strobe* trail = Mount(StrobeSystem::GroupId::LeftRightTrail);
    Step();
    StrobesController* strobes = front->controller.get();
    ASSERT_NE(strobes, nullptr);
    EXPECT_EQ(trail->controller.get(), strobes) << "every strobe of a bus reaches one controller";
    // The three colours differ from the presets and from each other, and the half alpha of the
    // third shows that alpha is carried through the mixing.
    front->SetColor({1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 0.5f});
    trail->SetColor({1, 0.5f, 0, 1}, {0, 0, 0, 0}, {1, 1, 1, 1});
    // The new colours are read from the texture only after this frame.
    Step();
    const engine::Texture2D& idle = *strobes->animationTexture;
    // One texture holds all parts side by side, each in its own range of columns, so a pixel's x
    // tells which part it belongs to.
    ASSERT_EQ(idle.width(), 64);
    ASSERT_EQ(idle.height(), 128);
    // FrontMain: columns 0..7; row 0 is colour 1, row 1 colour 2, row 2 colour 3, row 3 colour 1 + 2.
    EXPECT_TRUE(Near(idle.GetPixel(0, 0), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(idle.GetPixel(7, 1), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(idle.GetPixel(3, 2), {0, 1, 0, 0.5f}));
    // Red and blue add up to magenta, while the two alphas of 1 still give 1.
    EXPECT_TRUE(Near(idle.GetPixel(3, 3), {1, 0, 1, 1}));
    // A black mask selects no colour, so the result is fully transparent even though the mask's
    // own alpha is 1.
    EXPECT_TRUE(Near(idle.GetPixel(3, 4), {0, 0, 0, 0}));
    // Both trail parts (44..47 and 50..53) share the group's colours.
    for (int x : {44, 47, 50, 53}) EXPECT_TRUE(Near(idle.GetPixel(x, 0), {1, 0.5f, 0, 1})) << x;
    // Groups nobody coloured keep the first preset (white) over their default animation.
    EXPECT_TRUE(Near(idle.GetPixel(14, 2), {1, 1, 1, 1}));

    // The left signal's texture is the idle one with the left trail replaced: colour 3 of the trail group.
    const auto& left = *strobes->strobeSystem->stateAnimations[static_cast<int>(BusState::LEFT_SIGNAL)].animationTexture;
    // Row 5 is black in the default animation, so white here can only come from the replacement,
    // whose blue mask picks the trail's third colour.
    EXPECT_TRUE(Near(left.GetPixel(45, 5), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(left.GetPixel(51, 5), {0, 0, 0, 0})) << "the right trail keeps the idle animation";
    EXPECT_TRUE(Near(left.GetPixel(0, 0), {1, 0, 0, 1}));

    // Each flag starts at the opposite of its expected value, so the callback has to write all
    // three.
    bool c1 = false, c2 = true, c3 = true;
    // A half-strength red mask is enough for colour 1 to count as used; the unused green and blue
    // channels report false.
    Mount(StrobeSystem::GroupId::Beacons, Texture(8, [](int, int) { return Color{0.5f, 0, 0, 1}; }))
        ->SupportColors([&](bool a, bool b, bool c) { c1 = a, c2 = b, c3 = c; });
    EXPECT_TRUE(c1);
    EXPECT_FALSE(c2);
    EXPECT_FALSE(c3);
}

TEST_F(StrobesControllerTest, StatesOffTextureAndPhase) {
    Strobe* strobe = Mount(StrobeSystem::GroupId::RearMain);
    Step(2);
    StrobesController* strobes = strobe->controller.get();
    ASSERT_FALSE(strobes->isEmpty());
    auto* renderer = strobe->GetComponent<engine::MeshRenderer>();
    // Fetched once and used to the end: state changes swap the texture inside this material, so
    // the renderer needs no new one.
    const auto material = renderer->sharedMaterial();
    EXPECT_EQ(strobes->materials[0].clone, material) << "the renderer shows the controller's clone";
    EXPECT_EQ(strobe->gameObject().layer(), 1);
    // Looks the texture up by the state's index, so each check compares against the one the
    // controller built.
    const auto texture = [&](BusState s) { return strobes->strobeSystem->stateAnimations[static_cast<int>(s)].animationTexture; };
    EXPECT_EQ(material->GetTexture("_AnimTex"), texture(BusState::IDLE));

    StobesControllerUtil::SetStateIfNotNULL(strobes, VehicleState::SIGNAL_LEFT, true);
    EXPECT_EQ(material->GetTexture("_AnimTex"), texture(BusState::LEFT_SIGNAL));
    StobesControllerUtil::SetEnabledStateIfNotNull(strobes, false);
    EXPECT_EQ(material->GetTexture("_AnimTex"), StrobesAnimationData::I()->strobesOffAnimationTexture);
    // A signal that arrives while the strobes are off must not light them, so the off texture
    // stays.
    StobesControllerUtil::SetStateIfNotNULL(strobes, VehicleState::SIGNAL_RIGHT, true);
    EXPECT_EQ(material->GetTexture("_AnimTex"), StrobesAnimationData::I()->strobesOffAnimationTexture);
    StobesControllerUtil::SetEnabledStateIfNotNull(strobes, true);
    EXPECT_EQ(material->GetTexture("_AnimTex"), texture(BusState::IDLE)) << "on again: idle, whatever the signal";
    StobesControllerUtil::SetStateIfNotNULL(strobes, VehicleState::SIGNAL_REVERSE, true);
    EXPECT_EQ(material->GetTexture("_AnimTex"), texture(BusState::REAR_GEAR));
    // Hazard has no animation of its own here and falls back to idle, which also ends the rear
    // gear texture.
    StobesControllerUtil::SetStateIfNotNULL(strobes, VehicleState::SIGNAL_HAZARD, true);
    EXPECT_EQ(material->GetTexture("_AnimTex"), texture(BusState::IDLE));
    // The flag says whether the doors are closed, so false selects the opened-doors animation.
    StobesControllerUtil::SetDoorIfNotNULL(strobes, false);
    EXPECT_EQ(material->GetTexture("_AnimTex"), texture(BusState::DOORS_OPENED));
    StobesControllerUtil::SetDoorIfNotNULL(nullptr, false);  // no controller: nothing happens

    // The phase runs once every 5 s of game time.
    const float start = engine::Time::time();
    StepSeconds(1.0f);
    const float elapsed = engine::Time::time() - start;
    // One turn in 5 s is 0.2 per second; fmod keeps the phase between 0 and 1, so 6 s of game time
    // would give 1.2 and wrap to 0.2.
    const float expected = std::fmod(engine::Time::time() * 0.2f, 1.0f);
    EXPECT_NEAR(material->GetVector("_AnimTime").x, expected, 1e-3f);
    // Makes sure that the stepped second really was close to 1 s of game time.
    EXPECT_NEAR(elapsed * 0.2f, 0.2f, 0.01f);
}

TEST_F(StrobesControllerTest, ColoursOfAStrobeWithoutControllerChangeNothing) {
    // Without an accessory controller above it the strobe finds no controller, and both calls must
    // cope with that.
    auto* loose = engine::GameObject::Create("Loose");
    auto* strobe = loose->AddComponent<Strobe>();
    EXPECT_FALSE(strobe->controller);
    strobe->SetColor({1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1});
    // Starts as true, so the test fails if the callback is never called.
    bool any = true;
    strobe->SupportColors([&](bool a, bool b, bool c) { any = a || b || c; });
    EXPECT_FALSE(any);
}

TEST_F(StrobesControllerTest, MissingDataAssetIsReportedAndLeavesGroupsEmpty) {
    // Undoes the fixture's registration before a lamp is mounted, so the controller is built
    // without any data.
    StrobesAnimationData::RegisterResource(nullptr);
    StrobesAnimationData::Unload();
    Strobe* strobe = Mount(StrobeSystem::GroupId::FrontMain);
    Step(2);
    EXPECT_TRUE(log.Contains("You must to create and fill StrobesAnimationData in Resources/Accessory/ folder"));
    // Besides the general message, a group without a default animation is reported by name.
    EXPECT_TRUE(log.Contains("Default strobe animation for [FrontMain] filled incorrect in Resources/StrobesAnimationData"));
    // The strobe still gets a controller; it merely holds no materials.
    ASSERT_TRUE(strobe->controller);
    EXPECT_TRUE(strobe->controller->isEmpty()) << "without the asset no material is known as a strobe";
}

}  // namespace
