// The weather on the shipped tracks and bus: street lights across 20:00 and 06:00, the runner's hour and
// rain, and the windscreen drops stopping under the terminal's roof and starting again outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/SkyRunOptions.hpp"
#include "content/SkyStatus.hpp"
#include "content/scenes/TrackScenes.hpp"
#include "content/scenes/TrackWeather.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderTexture.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/world/DayNightController.hpp"
#include "game/world/RainScript.hpp"
#include "game/world/StreetLightController.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

class TrackWeatherTest : public MenuSceneFixture {
protected:
    static engine::GameObject* Bus() { return GameController::Instance()->playerBus.get(); }
    static ZORVEKVehicleVisualEffects& Effects() { return *Bus()->GetComponent<ZORVEKVehicleVisualEffects>(); }

    bool DriveOnto() {
        if (!ReachMainMenu() || !OpenRouteSelection() || !PickRouteAndPressReady()) return false;
        return StepUntil(
            [] {
                auto& route = GameController::Instance()->sceneController;
                return route && route->StartDetectPos() && GameController::Instance()->playerBus;
            },
            900);
    }

    /// Places the bus at (x, its height, z), facing along the road, and lets a second pass.
    void PlaceBus(float x, float z) {
        engine::Transform& bus = Bus()->transform();
        bus.SetPositionAndRotation({x, bus.position().y, z}, engine::Quaternion::identity());
        StepSeconds(1.0f);
    }

    /// Drops added to the windscreen over the last second (pass 0 of its drop buffer).
    static int RecentDrops() {
        const auto& passes = Effects().rainDropsBuffer->materialPasses();
        const std::size_t first = passes.size() > 30 ? passes.size() - 30 : 0;
        return static_cast<int>(std::count_if(passes.begin() + static_cast<long>(first), passes.end(),
                                              [](const auto& p) { return p.pass == 0; }));
    }

    static engine::GameObject* Find(const char* name) { return engine::GameObject::Find(name); }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST_F(TrackWeatherTest, StreetLightsOfTheShippedTrackAreOnFromTwentyToSix) {
    ASSERT_TRUE(DriveOnto());
    auto* street = engine::FindObjectOfType<StreetLightController>();
    ASSERT_NE(street, nullptr) << "the track has street lights";
    engine::GameObject* lamps = street->night_light1;
    ASSERT_NE(lamps, nullptr);
    struct Case {
        float hour;
        bool lit;
    };
    for (const Case c : {Case{19.9f, false}, Case{20.0f, true}, Case{23.5f, true}, Case{5.9f, true},
                         Case{6.0f, false}, Case{12.0f, false}, Case{21.0f, true}}) {
        ASSERT_TRUE(SkyRunOptions::Apply(c.hour, std::nullopt));
        Step(2);
        EXPECT_EQ(DayNightController::IsLightTurnedOn(), c.lit) << c.hour;
        EXPECT_EQ(lamps->activeSelf(), c.lit) << c.hour;
        EXPECT_EQ(street->night_light2->activeSelf(), c.lit) << c.hour;
    }
    EXPECT_NE(SkyStatus().find("sky 21:00, lights on"), std::string::npos) << SkyStatus();
}

TEST_F(TrackWeatherTest, WindscreenDropsStopUnderTheTerminalRoofAndStartAgainOutside) {
    ASSERT_TRUE(DriveOnto());
    ASSERT_NE(Find(TrackWeather::kStationRoofName), nullptr) << "the terminal track has a station roof";
    PlaceBus(0.0f, 80.0f);
    EXPECT_FALSE(Effects().isRainDropped) << "dry before the rain";
    EXPECT_EQ(RecentDrops(), 0);

    ASSERT_TRUE(SkyRunOptions::Apply(std::nullopt, std::string("heavy")));
    StepSeconds(2.0f);
    EXPECT_NE(SkyStatus().find("rain heavy"), std::string::npos) << SkyStatus();
    EXPECT_TRUE(Effects().isRainDropped);
    EXPECT_GT(RecentDrops(), 5) << "drops land on the windscreen in the open";

    PlaceBus(0.0f, TrackWeather::kRoofCentreZ - 6.0f);
    StepSeconds(2.0f);
    EXPECT_TRUE(Effects().isCoveredFromRain);
    EXPECT_EQ(RecentDrops(), 0) << "none under the roof";

    PlaceBus(0.0f, 80.0f);
    StepSeconds(1.0f);
    EXPECT_FALSE(Effects().isCoveredFromRain);
    EXPECT_GT(RecentDrops(), 5) << "they start again out from under it";

    ASSERT_TRUE(SkyRunOptions::Apply(std::nullopt, std::string("none")));
    StepSeconds(2.0f);
    EXPECT_FALSE(Effects().isRainDropped);
    EXPECT_EQ(RecentDrops(), 0);
}

TEST_F(TrackWeatherTest, RunnerRainNamesAndHoursAreCheckedBeforeUse) {
    EXPECT_EQ(SkyRunOptions::ParseRain("none"), RainLevel::Stop);
    EXPECT_EQ(SkyRunOptions::ParseRain("light"), RainLevel::RainLight);
    EXPECT_EQ(SkyRunOptions::ParseRain("medium"), RainLevel::RainMedium);
    EXPECT_EQ(SkyRunOptions::ParseRain("heavy"), RainLevel::RainHeavy);
    for (const char* bad : {"", "Heavy", "storm", "heavy "}) EXPECT_FALSE(SkyRunOptions::ParseRain(bad)) << bad;
    for (const double hour : {0.0, 6.0, 23.99}) EXPECT_TRUE(SkyRunOptions::ValidHour(hour)) << hour;
    for (const double hour : {-0.01, 24.0, 1e9, std::nan("")}) EXPECT_FALSE(SkyRunOptions::ValidHour(hour)) << hour;
    EXPECT_FALSE(SkyRunOptions::Apply(12.0f, std::string("heavy"))) << "no route, nothing to set";
}

}  // namespace
