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
#include "engine/serialization/Json.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/world/DayNightController.hpp"
#include "game/world/RainGenerator.hpp"
#include "game/world/RainScript.hpp"
#include "game/world/StreetLightController.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

// Walks the menus to a loaded track with a bus on it, sets the hour and the rain through
// SkyRunOptions::Apply, lets frames pass and reads the outcome from the street lights, the bus's
// effects, the rain generator and the SkyStatus text. DriveOnto has to succeed before Bus,
// Effects, Rain or Clock is used, because these dereference the live game objects without a null
// check. The rain schedule exists twice, in the generator and in the stored "cRain" setting, and
// ContinueInANewRun relies on the stored copy to carry it from one run to the next.
class TrackWeatherTest : public MenuSceneFixture {
protected:
    static engine::GameObject* Bus() { return GameController::Instance()->playerBus.get(); }
    static ZORVEKVehicleVisualEffects& Effects() { return *Bus()->GetComponent<ZORVEKVehicleVisualEffects>(); }

    // The menu steps depend on each other, so the first that fails ends the attempt. Success also
    // requires the player bus, since Bus and Effects are used straight afterwards.
    bool DriveOnto() {
        if (!ReachMainMenu() || !OpenRouteSelection() || !PickRouteAndPressReady()) return false;
        return StepUntil(
            [] {
                // The controller is tested before it is used, because the poll starts while no
                // track may be running yet.
                auto& route = GameController::Instance()->sceneController;
                return route && route->StartDetectPos() && GameController::Instance()->playerBus;
            },
            900);
    }

    /// Places the bus at (x, its height, z), facing along the road, and lets a second pass.
    void PlaceBus(float x, float z) {
        engine::Transform& bus = Bus()->transform();
        // The bus keeps its current height, so it is moved along the ground and not dropped from
        // above or pushed into the road.
        bus.SetPositionAndRotation({x, bus.position().y, z}, engine::Quaternion::identity());
        StepSeconds(1.0f);
    }

    /// Drops added to the windscreen over the last second (pass 0 of its drop buffer).
    static int RecentDrops() {
        const auto& passes = Effects().rainDropsBuffer->materialPasses();
        // The size is unsigned, so a short list must not have 30 taken from it: 12 passes give
        // first = 0 and all are looked at, 100 passes give 70 and only the last 30 are.
        const std::size_t first = passes.size() > 30 ? passes.size() - 30 : 0;
        return static_cast<int>(std::count_if(passes.begin() + static_cast<long>(first), passes.end(),
                                              [](const auto& p) { return p.pass == 0; }));
    }

    static engine::GameObject* Find(const char* name) { return engine::GameObject::Find(name); }
    static RainGenerator& Rain() { return *GameController::Instance()->todController->rainGenerator; }
    static float Clock() { return GameController::Instance()->todController->currentTime; }
    /// Hours from the clock to `t`, going forward round midnight.
    static float HoursAhead(float t) { return std::fmod(t - Clock() + 48.0f, 24.0f); }
    // A record that does not parse comes back as a default RainData, so callers can compare its
    // fields without testing an optional.
    static JsonDatabase::RainData StoredRain() {
        return engine::JsonUtility::FromJson<JsonDatabase::RainData>(engine::StoredSettings::GetString("cRain"))
            .value_or(JsonDatabase::RainData{});
    }

    /// A second run of the game continuing the stored career, as a new process would (empty records in
    /// memory), on its track.
    void ContinueInANewRun() {
        // The running route is ended and the main menu reached before the restart, so the stored
        // career is what the game left behind after a normal exit.
        GameController::Instance()->EndGame(content::kMainScene);
        ASSERT_TRUE(ReachMainMenu());
        RestartEngine();
        // RestartEngine stays in the same process, where the career's rain record would survive in
        // memory and hide what was really read from storage.
        GameMode::CAREER_MODE->LastRainData().Reset();
        // Cleared so that Logged answers for this run alone; otherwise the message from one
        // damaged record would satisfy the check for the next.
        logLines.clear();
        ASSERT_TRUE(ReachMainMenu());
        ASSERT_TRUE(OpenRouteSelection());
        ASSERT_TRUE(InterfaceProbe::IsOpen("popup")) << "the career is offered";
        ASSERT_TRUE(Tap("Continue"));
        ASSERT_TRUE(StepUntil(
            [] {
                auto& route = GameController::Instance()->sceneController;
                return route && route->StartDetectPos() && GameController::Instance()->playerBus;
            },
            1800));
    }
    // Sixty steps make a second, and the half rounds to the nearest step: 2.0 gives 120.5, cut to
    // 120.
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
    // The lit span wraps round midnight and includes its start but not its end: 20.0 is lit, 5.9
    // still is, 6.0 is not. The last entry must stay 21.0, as the status check after the loop
    // expects that hour.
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
    // Drops from the open road stay among the last 30 passes until newer passes push them out, so
    // a count of zero needs more than the one second PlaceBus already waits.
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

TEST_F(TrackWeatherTest, TheRunnersHourKeepsTheFirstRainAsFarAheadAsItWas) {
    ASSERT_TRUE(DriveOnto());
    ASSERT_TRUE(Rain().Scheduled()) << "rain is on in the default settings";
    ASSERT_EQ(Rain().state, RainLevel::Stop);
    // Leaves a margin before the rain is due, so the few seconds stepped below cannot reach it by
    // themselves.
    ASSERT_GT(HoursAhead(Rain().timeToRain), 0.3f);
    // Once with the first rain's hour left behind by the new clock, once with the clock set back.
    for (const float shift : {8.0f, -5.0f}) {
        // Read before Apply, which moves both the clock and the rain's hour.
        const float ahead = HoursAhead(Rain().timeToRain);
        // The new hour is measured from the rain's hour. With the clock at 8 and rain 1 hour
        // ahead, a shift of 8 gives 41, wrapped to 17, well past the old rain at 9; a shift of -5
        // gives 28, wrapped to 4. Adding 24 keeps the sum positive for fmod.
        const float hour = std::fmod(Clock() + ahead + shift + 24.0f, 24.0f);
        ASSERT_TRUE(SkyRunOptions::Apply(hour, std::string("none")));
        Step(1);
        EXPECT_NEAR(HoursAhead(Rain().timeToRain), ahead, 0.01f) << hour;
        StepSeconds(2.0f);
        EXPECT_NE(SkyStatus().find("rain none"), std::string::npos) << hour << SkyStatus();
        EXPECT_FALSE(Effects().isRainDropped) << hour;
    }
}

TEST_F(TrackWeatherTest, AContinuedCareerKeepsItsRainScheduleAndADamagedOneIsScheduledAnew) {
    ASSERT_TRUE(DriveOnto());
    ASSERT_TRUE(Rain().Scheduled());
    ASSERT_EQ(Rain().state, RainLevel::Stop);
    StepSeconds(1.0f);
    const float timeToRain = Rain().timeToRain;
    EXPECT_FLOAT_EQ(StoredRain().timeToRain, timeToRain) << "stored with the career as the track arrived";

    // An ASSERT that fails inside the helper only returns from the helper, so this wrapper is what
    // stops the test.
    ASSERT_NO_FATAL_FAILURE(ContinueInANewRun());
    Step(2);
    EXPECT_FALSE(Logged("time to rain from continue: -99"));
    // timeToRain is an hour on the clock and not a countdown, so it can be compared unchanged
    // although time has passed in both runs.
    EXPECT_FLOAT_EQ(Rain().timeToRain, timeToRain) << "the continued drive waits for the same rain";
    EXPECT_NE(SkyStatus().find("rain none"), std::string::npos) << SkyStatus();
    StepSeconds(2.0f);
    EXPECT_FALSE(Effects().isRainDropped) << "no rain at once";

    // Each record is well-formed JSON, so parsing alone does not reject it and the values
    // themselves have to be checked, such as a change at hour 30 of a 24-hour day.
    const struct {
        const char* what;
        const char* json;
    } cases[] = {
        {"a rain that never ends",
         R"({"targetState":3,"currentState":3,"timeToRain":5,"timeToChange":30,"rainDuration":1,"isStorm":false,"timeToLightning":-99})"},
        {"a level out of range",
         R"({"targetState":7,"currentState":7,"timeToRain":5,"timeToChange":10,"rainDuration":1,"isStorm":false,"timeToLightning":-99})"},
        {"a current level other than its target",
         R"({"targetState":1,"currentState":3,"timeToRain":5,"timeToChange":10,"rainDuration":1,"isStorm":false,"timeToLightning":-99})"},
        {"a time to rain past any hour",
         R"({"targetState":0,"currentState":0,"timeToRain":1e30,"timeToChange":-99,"rainDuration":-99,"isStorm":false,"timeToLightning":-99})"},
        {"a rain of no duration",
         R"({"targetState":2,"currentState":2,"timeToRain":5,"timeToChange":10,"rainDuration":-3,"isStorm":false,"timeToLightning":-99})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written while the previous run is still on its track, so the record has to outlast
        // EndGame and the restart to be what the continued career reads.
        engine::StoredSettings::SetString("cRain", c.json);
        ASSERT_NO_FATAL_FAILURE(ContinueInANewRun());
        Step(2);
        EXPECT_TRUE(Logged("Saved rain record is damaged; the rain is scheduled anew"));
        EXPECT_NE(SkyStatus().find("rain none"), std::string::npos) << SkyStatus();
        StepSeconds(2.0f);
        EXPECT_FALSE(Effects().isRainDropped) << "the status and the windscreen agree";
        // Measured forward from the clock, so a rain hour that had just gone by would show as
        // nearly 24 and fail the upper bound.
        const float fresh = HoursAhead(Rain().timeToRain);
        EXPECT_GT(fresh, 0.4f) << "a first rain of its own, within its wait";
        EXPECT_LT(fresh, 2.1f);
        EXPECT_TRUE(RainGenerator::CanContinue(StoredRain())) << "the next track switch stores a sound schedule";
    }
}

TEST_F(TrackWeatherTest, RunnerRainNamesAndHoursAreCheckedBeforeUse) {
    EXPECT_EQ(SkyRunOptions::ParseRain("none"), RainLevel::Stop);
    EXPECT_EQ(SkyRunOptions::ParseRain("light"), RainLevel::RainLight);
    EXPECT_EQ(SkyRunOptions::ParseRain("medium"), RainLevel::RainMedium);
    EXPECT_EQ(SkyRunOptions::ParseRain("heavy"), RainLevel::RainHeavy);
    // Names match exactly: a capital letter or a trailing space is enough to be refused.
    for (const char* bad : {"", "Heavy", "storm", "heavy "}) EXPECT_FALSE(SkyRunOptions::ParseRain(bad)) << bad;
    for (const double hour : {0.0, 6.0, 23.99}) EXPECT_TRUE(SkyRunOptions::ValidHour(hour)) << hour;
    // 24.0 is refused because midnight is 0.0. NaN compares false with both bounds, so a test for
    // being outside the range would let it through; the hour has to be proved inside.
    for (const double hour : {-0.01, 24.0, 1e9, std::nan("")}) EXPECT_FALSE(SkyRunOptions::ValidHour(hour)) << hour;
    // This test never drives onto a track, so Apply has no route to act on and reports that by
    // returning false.
    EXPECT_FALSE(SkyRunOptions::Apply(12.0f, std::string("heavy"))) << "no route, nothing to set";
}

}  // namespace
