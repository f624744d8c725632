// The sky dome shades what the cameras draw, and its clock advances and wraps the hour.
#include <gtest/gtest.h>

#include "engine/packages/sky/SkyDome.hpp"
#include "engine/render/RenderSceneFixture.hpp"

namespace busgame::test {
namespace {

class SkyDomeTest : public RenderSceneFixture {
protected:
    SkyDomeTest() {
        // A grey floor filling the view's lower half, and a wall ahead, lit by the sun.
        AddBox({0, -1.2f, 6}, "Standard", {0.7f, 0.7f, 0.7f, 1})->transform().SetLocalScale({8, 1, 8});
        AddBox({0, 0.5f, 8}, "Standard", {0.8f, 0.6f, 0.4f, 1});
        sky = engine::GameObject::Create("Sky Dome")->AddComponent<engine::SkyDome>();
    }

    /// Mean brightness of the whole picture, 0 to 1.
    float Brightness() {
        const auto shot = Snapshot(48, 48);
        float sum = 0;
        const auto pixels = shot->GetPixels();
        for (const engine::Color& c : pixels) sum += (c.r + c.g + c.b) / 3.0f;
        return sum / static_cast<float>(pixels.size());
    }

    engine::SkyDome* sky = nullptr;
};

TEST_F(SkyDomeTest, NightRainAndFlashChangeTheDrawnPicture) {
    sky->Cycle.Hour = 12.0f;
    const float noon = Brightness();
    sky->Cycle.Hour = 23.0f;
    const float night = Brightness();
    sky->Cycle.Hour = 12.0f;
    sky->Day.LightIntensity = 0.3f;
    sky->Day.AmbientMultiplier = 0.4f;
    sky->Clouds.Coverage = 1.0f;
    sky->Atmosphere.Fogginess = 1.0f;
    sky->Atmosphere.Brightness = 0.5f;
    const float heavyRain = Brightness();
    sky->Cycle.Hour = 23.0f;
    const float rainyNight = Brightness();
    sky->Atmosphere.Brightness = 1.5f;
    const float flash = Brightness();

    EXPECT_LT(night, noon * 0.35f);
    EXPECT_LT(heavyRain, noon * 0.8f);
    EXPECT_GT(heavyRain, night);
    EXPECT_GT(flash, rainyNight * 2.0f);
}

TEST_F(SkyDomeTest, DisabledDomeLeavesFramesAlone) {
    sky->Cycle.Hour = 23.0f;
    const float night = Brightness();
    sky->SetEnabled(false);
    const float unshaded = Brightness();
    EXPECT_GT(unshaded, night * 2.0f);
    // The camera's own background comes back.
    sky->SetEnabled(true);
    sky->Cycle.Hour = 12.0f;
    const engine::Color clear = sky->SkyColor();
    EXPECT_GT(clear.b, clear.r);
}

TEST_F(SkyDomeTest, ClockAdvancesWithTheDayLengthAndWraps) {
    auto* clock = sky->gameObject().AddComponent<engine::SkyClock>();
    clock->DayLengthInMinutes = 24.0f;  // one hour a minute
    sky->Cycle.Hour = 23.5f;
    Step(1);
    StepSeconds(45.0f);
    EXPECT_NEAR(sky->Cycle.Hour, 0.25f, 0.02f);
    clock->ProgressTime = false;
    const float stood = sky->Cycle.Hour;
    StepSeconds(10.0f);
    EXPECT_EQ(sky->Cycle.Hour, stood);
}

}  // namespace
}  // namespace busgame::test
