/*
 * Checks how the shared vehicle settings are found and held, and the two lookups they offer:
 * engine sound templates by name and materials by shader. The registered asset and the one held by
 * VehicleSettings::I() are separate static state, so tests that touch them must clear both. The
 * lookups need no registration and run on settings objects made on the stack.
 */
#include "game/garage/mod/VehicleSettings.hpp"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/render/Material.hpp"
#include "support/EngineFixture.hpp"

namespace {

class VehicleSettingsTest : public busgame::test::EngineFixture {
protected:
    // Removes the registration as well as the held asset; clearing just one would let this test's
    // settings reach the next test.
    ~VehicleSettingsTest() override {
        VehicleSettings::RegisterResource(nullptr);
        VehicleSettings::Unload();
    }
};

}  // namespace

TEST_F(VehicleSettingsTest, TheAssetIsLoadedOnceAndLookedForAgainWhileMissing) {
    // Starts from nothing registered and nothing held, whatever ran before in the same process.
    VehicleSettings::RegisterResource(nullptr);
    VehicleSettings::Unload();
    // The failed lookup must not be remembered, or the asset registered below would not be found.
    EXPECT_EQ(VehicleSettings::I(), nullptr);
    auto asset = std::make_shared<VehicleSettings>();
    VehicleSettings::RegisterResource(asset);
    EXPECT_EQ(VehicleSettings::I(), asset.get()) << "a missing asset is looked up again on the next use";
    // A later registration does not displace the asset in use; the pointer stays the same until
    // Unload is called.
    VehicleSettings::RegisterResource(std::make_shared<VehicleSettings>());
    EXPECT_EQ(VehicleSettings::I(), asset.get()) << "the asset held is the one returned afterwards";

    const VehicleSettings defaults;
    EXPECT_FLOAT_EQ(defaults.cameraFOV, 70.0f);
    EXPECT_FLOAT_EQ(defaults.cameraNear, 0.1f);
    EXPECT_FLOAT_EQ(defaults.cameraFar, 500.0f);
    EXPECT_EQ(defaults.bufferSize, 128);
    EXPECT_FLOAT_EQ(defaults.starterRunningTime, 0.6f);
    EXPECT_EQ(defaults.cameraCullingMask, 0);
}

TEST_F(VehicleSettingsTest, EngineSoundsAreRegisteredTemplatesByNameWithAnInteriorVariant) {
    // The key is the folder, the sound's name and, for the interior, the suffix "_int". Each
    // builder renames its root, so an instance tells which template it came from.
    engine::Resources::RegisterTemplate("EngineSounds/settings-test-diesel",
                                        [](engine::GameObject& root) { root.SetName("exterior"); });
    engine::Resources::RegisterTemplate("EngineSounds/settings-test-diesel_int",
                                        [](engine::GameObject& root) { root.SetName("interior"); });
    const VehicleSettings settings;
    auto exterior = settings.GetEngineSoundTemplateByName("settings-test-diesel", false);
    auto interior = settings.GetEngineSoundTemplateByName("settings-test-diesel", true);
    ASSERT_NE(exterior, nullptr);
    ASSERT_NE(interior, nullptr);
    EXPECT_NE(exterior, interior);
    EXPECT_EQ(engine::Instantiate(exterior)->name(), "exterior");
    EXPECT_EQ(engine::Instantiate(interior)->name(), "interior");
    // Names that lead to no registered template give null instead of a fallback, including one
    // with a path step and one with the suffix doubled.
    for (const char* name : {"settings-test-petrol", "../settings-test-diesel", "", "settings-test-diesel_int_int"})
        EXPECT_EQ(settings.GetEngineSoundTemplateByName(name, false), nullptr) << name;
}

TEST_F(VehicleSettingsTest, UsedMaterialsAreThoseOfTheThreeVehicleShaders) {
    // The check goes by shader, not by material object: each material below is newly made, and the
    // two with a vehicle shader still count as used. A material with no shader is refused.
    VehicleSettings settings;
    settings.diffuseShader = engine::Shader::Find("Standard");
    settings.glassShader = engine::Shader::Find("Custom/WindscreenRain");
    settings.lampsShader = engine::Shader::Find("Custom/VehicleLamp");
    EXPECT_TRUE(settings.IsUsedMaterial(engine::Material(engine::Shader::Find("Standard"))));
    EXPECT_TRUE(settings.IsUsedMaterial(engine::Material(engine::Shader::Find("Custom/VehicleLamp"))));
    EXPECT_FALSE(settings.IsUsedMaterial(engine::Material(engine::Shader::Find("Unlit/Texture"))));
    EXPECT_FALSE(settings.IsUsedMaterial(engine::Material(nullptr)));
}
