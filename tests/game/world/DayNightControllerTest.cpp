// The route's start hour, the clock standing or running by the setting, and the night lighting across
// 20:00 and 06:00 reaching street lights, night objects and night lightmaps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/Renderer.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/EventManager.hpp"
#include "game/world/StreetLightController.hpp"
#include "game/world/WeatherFixture.hpp"

namespace busgame::test {
namespace {

// Checks which hour a route starts at, when the clock looks at that hour and how the resulting
// night state reaches the scene. A test first sets the settings and the saved route, then calls
// MakeDayNight and steps a frame, because the clock takes its start hour from them. The night
// state is a static flag of DayNightController, read through IsLightTurnedOn, while changes also
// go out through the TurnLight event. Tests either let the clock run or set the hour by hand and
// call Check.
class DayNightControllerTest : public WeatherFixture {
protected:
    // Pairs the state sent with the clock's hour at that moment, so a test can tell when a switch
    // happened.
    struct Notice {
        float hour;
        bool on;
    };
    void Listen() {
        // Needs tod, so it can be called only after MakeDayNight; the check made at start is not
        // recorded if a frame has already been stepped.
        tod->TurnLight.Add([this](bool on) { notices.push_back({tod->sky->Cycle.Hour, on}); });
    }
    std::vector<Notice> notices;
};

TEST_F(DayNightControllerTest, StartHourFollowsTheScheduleOrTheSavedRoute) {
    struct Case {
        bool continued;
        bool morning;
        float saved;
    };
    // The continued case also asks for a morning start, yet 17.75 lies outside 8 to 14: the saved
    // hour wins over the schedule.
    for (const Case c : {Case{false, true, -99}, Case{false, false, -99}, Case{true, true, 17.75f}}) {
        // Fixed seeds give a dozen repeatable draws, so a failure can be reproduced.
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            engine::Random::InitState(seed);
            const float hour = DayNightController::ChooseStartHour(!c.continued, c.morning, c.saved);
            if (c.continued) {
                EXPECT_EQ(hour, 17.75f);
            } else if (c.morning) {
                EXPECT_EQ(hour, std::floor(hour));
                EXPECT_GE(hour, 8.0f);
                EXPECT_LE(hour, 14.0f);
            } else {
                EXPECT_EQ(hour, std::floor(hour));
                // The night range runs over midnight, so it is tested as two spans, 20 to 23 and 0
                // to 4.
                EXPECT_TRUE((hour >= 20.0f && hour <= 23.0f) || (hour >= 0.0f && hour <= 4.0f)) << hour;
            }
        }
    }
}

TEST_F(DayNightControllerTest, NewNightRouteStartsLitAndContinuedRouteKeepsItsHour) {
    settings().morningSchedule = false;
    SavedRoute(false);
    MakeDayNight();
    Step(1);
    const float h = sky().Cycle.Hour;
    EXPECT_TRUE(h >= 20.0f || h <= 4.0f) << h;
    EXPECT_TRUE(DayNightController::IsLightTurnedOn());

    // The second half needs a fresh engine and game. The night route left the lighting on, so
    // finding it off below shows that the new start hour was applied.
    RestartEngine();
    MakeGame();
    SavedRoute(true, 17.75f);
    MakeDayNight();
    Step(1);
    EXPECT_FLOAT_EQ(sky().Cycle.Hour, 17.75f);
    EXPECT_FALSE(DayNightController::IsLightTurnedOn());
}

TEST_F(DayNightControllerTest, RunningClockChecksOncePerHourAndSwitchesAfterSixAndTwenty) {
    settings().timeCycle = true;
    SavedRoute(true, 22.0f);
    MakeDayNight();
    Step(1);
    // 0.01 h a frame: a whole day in 2400 frames.
    tod->time->DayLengthInMinutes = 2400.0f / 60.0f / 60.0f;
    Listen();
    ASSERT_TRUE(tod->time->ProgressTime);
    EXPECT_TRUE(DayNightController::IsLightTurnedOn());
    // 2400 frames of 0.01 h carry the clock from 22:00 round to 22:00, past both switches.
    Step(2400);
    ASSERT_FALSE(notices.empty());
    // One check per clock hour, each when the rounded hour moves on.
    EXPECT_NEAR(static_cast<double>(notices.size()), 24.0, 1.0);
    int offAt = -1, onAt = -1;
    // Each notice is compared with the one before it, so the loop starts at 1. Starting the day at
    // 22:00 puts both switches well inside the list.
    for (std::size_t i = 1; i < notices.size(); ++i) {
        if (notices[i - 1].on && !notices[i].on) offAt = static_cast<int>(i);
        if (!notices[i - 1].on && notices[i].on) onAt = static_cast<int>(i);
    }
    ASSERT_GE(offAt, 0);
    ASSERT_GE(onAt, 0);
    // Off at the first check after 06:00 (the clock passing 6.5), on at the first after 20:00 (20.5).
    EXPECT_GT(notices[static_cast<std::size_t>(offAt)].hour, 6.5f);
    // The upper bound allows about three frames of 0.01 h after the rounded hour moves from 6 to
    // 7.
    EXPECT_LT(notices[static_cast<std::size_t>(offAt)].hour, 6.53f);
    EXPECT_GT(notices[static_cast<std::size_t>(onAt)].hour, 20.5f);
    EXPECT_LT(notices[static_cast<std::size_t>(onAt)].hour, 20.53f);
    // The check at 5.5 still finds the night.
    for (const Notice& n : notices) {
        // The rounded hour becomes 6 here and triggers the check, but the lighting goes by the
        // clock's own hour, which is still below 6.
        if (n.hour > 5.4f && n.hour < 5.6f) EXPECT_TRUE(n.on);
    }
}

TEST_F(DayNightControllerTest, StandingClockChecksOnlyAtStart) {
    settings().timeCycle = false;
    // 19.75 rounds to 20 but is still day, so the rule must use the unrounded hour.
    SavedRoute(true, 19.75f);
    MakeDayNight();
    Step(1);
    Listen();
    StepSeconds(20.0f);
    EXPECT_FALSE(tod->time->ProgressTime);
    EXPECT_FLOAT_EQ(sky().Cycle.Hour, 19.75f);
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(DayNightController::IsLightTurnedOn());
    // Exact edges of the rule.
    sky().Cycle.Hour = 20.0f;
    // Called by hand because a standing clock makes no further checks. 20:00 itself already counts
    // as night, and 06:00 already as day.
    tod->Check();
    EXPECT_TRUE(DayNightController::IsLightTurnedOn());
    sky().Cycle.Hour = 6.0f;
    tod->Check();
    EXPECT_FALSE(DayNightController::IsLightTurnedOn());
    sky().Cycle.Hour = -99.0f;  // an empty saved hour changes nothing
    // The check at 06:00 left the flag off, so it is set again to give the next check a state to
    // keep.
    DayNightController::isLightTurnedOn = true;
    tod->Check();
    EXPECT_TRUE(DayNightController::IsLightTurnedOn());
}

TEST_F(DayNightControllerTest, StreetLightsNightObjectsAndLightmapsFollowTheLighting) {
    SavedRoute(true, 23.0f);
    MakeDayNight();
    Step(1);
    ASSERT_TRUE(DayNightController::IsLightTurnedOn());
    // Cleared first, so that fog found on later must have come from the street light.
    engine::RenderSettings::fog = false;

    // A street light that appears after the check takes the state when its scene fades in.
    engine::GameObject* post = engine::GameObject::Create("StreetLights");
    auto* lights = post->AddComponent<StreetLightController>();
    auto lamp = engine::Material::FromShaderName("Standard");
    lights->emission_mats = {lamp};
    lights->night_light1 = engine::GameObject::Create("Night1");
    lights->night_light2 = engine::GameObject::Create("Night2");
    lights->night_light1->SetActive(false);
    lights->night_light2->SetActive(false);
    Step(1);
    // The listener runs inside this call: the results are read with no frame in between.
    EventManager::TriggerEvent(GameplayEvent::RouteSceneStartFadeOut());
    EXPECT_TRUE(lamp->IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(lights->night_light1->activeSelf());
    EXPECT_TRUE(lights->night_light2->activeSelf());
    EXPECT_TRUE(engine::RenderSettings::fog);
    EXPECT_EQ(engine::RenderSettings::fogEndDistance, 300.0f);

    engine::GameObject* nightOnly = engine::GameObject::Create("StreetNight");
    engine::GameObject* holder = engine::GameObject::Create("Switch");
    // The holder is inactive while the component is added, so street_night is already set when the
    // component is first enabled.
    holder->SetActive(false);
    holder->AddComponent<OldSwitchLights>()->street_night = nightOnly;
    engine::GameObject* building = engine::GameObject::Create("Building");
    auto* renderer = building->AddComponent<engine::MeshRenderer>();
    auto* info = building->AddComponent<MeshRenderInfo>();
    info->lightmap_index = 3;
    info->lightmap_scale_offset = {0.5f, 0.5f, 0.25f, 0};
    // Switching the building off and on enables its components again, now with the lightmap values
    // filled in.
    building->SetActive(false);
    building->SetActive(true);
    holder->SetActive(true);
    EXPECT_EQ(renderer->lightmapIndex, 3);
    EXPECT_EQ(renderer->lightmapScaleOffset.z, 0.25f);
    EXPECT_TRUE(nightOnly->activeSelf());

    // Morning: the registered street light switches off; the enabled night object does not follow.
    sky().Cycle.Hour = 7.0f;
    tod->Check();
    EXPECT_FALSE(lamp->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(lights->night_light1->activeSelf());
    EXPECT_FALSE(engine::RenderSettings::fog);
    EXPECT_TRUE(nightOnly->activeSelf());
    // The night object takes the state only when its switch is enabled, so it goes dark after this
    // off and on.
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_FALSE(nightOnly->activeSelf());
    // 1 differs from the stored night index 3, so applying the night lightmap by day would show.
    renderer->lightmapIndex = 1;
    building->SetActive(false);
    building->SetActive(true);
    EXPECT_EQ(renderer->lightmapIndex, 1);  // by day the renderer keeps its own
    // Destroy takes effect as the frame is stepped, so the step must come before the check that
    // calls the listeners.
    engine::Destroy(post);
    Step(1);
    tod->Check();  // no listener left behind
}

}  // namespace
}  // namespace busgame::test
