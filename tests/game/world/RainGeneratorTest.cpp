// The rain schedule over seeded runs, its continuation from a saved record, the truncated normal draws,
// and what a rain does to the sky, the lightning and the roofs over the bus.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/physics/Collider.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/world/BellSampler.hpp"
#include "game/world/RainScript.hpp"
#include "game/world/RoofDetector.hpp"
#include "game/world/SkyWeatherManager.hpp"
#include "game/world/WeatherFixture.hpp"
#include "game/world/ZORVEKLightning.hpp"

namespace busgame::test {
namespace {

using C = BellSampler::ConfidenceLevel_e;

TEST(BellSamplerTest, DrawsStayInRangeAndIndicesCoverTheEnds) {
    // A fixed seed makes the thousands of draws below the same in each run, so the limits on the
    // counts cannot fail by chance.
    engine::Random::InitState(42);
    struct Case {
        float min, max;
    };
    // The middle case has equal ends, so the two limits together demand exactly 3.
    for (const Case c : {Case{0.5f, 2.0f}, Case{3.0f, 3.0f}, Case{-1.0f, 1.0f}}) {
        for (int i = 0; i < 2000; ++i) {
            const float x = BellSampler::RandomRangeNormalDistribution(c.min, c.max, C::_60);
            ASSERT_GE(x, c.min);
            ASSERT_LE(x, c.max);
        }
    }
    std::map<int, int> counts;
    // Counting in a map also catches a value out of range: a 0 or a 4 would add a fourth key and
    // fail the size check.
    for (int i = 0; i < 6000; ++i) ++counts[BellSampler::ZORVEKRandomIndex(1, 3)];
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts.begin()->first, 1);
    EXPECT_EQ(counts.rbegin()->first, 3);
    // The middle is a little more likely than the ends (about 31, 37, 31 %).
    EXPECT_GT(counts[2], counts[1]);
    EXPECT_GT(counts[2], counts[3]);
    // The allowed band is 34 to 40 %, that is 2040 to 2400 of the 6000 draws.
    EXPECT_NEAR(counts[2] / 6000.0, 0.37, 0.03);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(BellSampler::ZORVEKRandomIndex(0, 0), 0);
    // A reversed range has no admissible value; it answers its minimum instead of drawing for ever.
    EXPECT_EQ(BellSampler::RandomRangeNormalDistribution(2.0f, 1.0f, C::_60), 2.0f);
    // Both values lie halfway between two integers and go to the even one, so 22.5 goes down and
    // 23.5 goes up.
    EXPECT_EQ(BellSampler::RoundHalfEven(22.5f), 22);
    EXPECT_EQ(BellSampler::RoundHalfEven(23.5f), 24);
}

class RainGeneratorTest : public WeatherFixture {
protected:
    // A change of the rain level with the clock's hour at the frame in which it was seen.
    struct Event {
        float hour;
        RainLevel state;
    };

    /// Starts a route at `hour` with rain on and a clock running 0.01 h a frame, then records every
    /// change of the level over `frames` frames.
    std::vector<Event> Run(std::uint32_t seed, float hour, int frames, bool continued = false) {
        // Engine and game are made anew so that two runs in one test start alike. The seed is set
        // after that and before the route and the sky are built, so that their draws come from it.
        RestartEngine();
        MakeGame();
        engine::Random::InitState(seed);
        settings().rain = true;
        settings().timeCycle = true;
        SavedRoute(continued, hour);
        if (!continued) GameMode::CAREER_MODE->LastState().hourTime = hour;
        MakeDayNight();
        gen = tod->rainGenerator.get();
        Step(1);
        startHour = sky().Cycle.Hour;  // a fresh route draws its own morning hour
        // 2400 / 3600 of a minute is 40 s, or 2400 frames at 60 a second, and 24 h over 2400
        // frames is 0.01 h a frame. It is set after the first step, once the start hour has been
        // read.
        tod->time->DayLengthInMinutes = 2400.0f / 3600.0f;
        std::vector<Event> events;
        RainLevel last = gen->state;
        for (int i = 0; i < frames; ++i) {
            Step(1);
            // The level is compared once a frame, so the recorded hour is at most one frame, 0.01
            // h, behind the change.
            if (gen->state != last) {
                last = gen->state;
                events.push_back({sky().Cycle.Hour, last});
            }
        }
        return events;
    }

    // Points into the day and night object of the current run, so it has to be fetched again after
    // each restart of the engine.
    RainGenerator* gen = nullptr;
    float startHour = 0.0f;
};

TEST_F(RainGeneratorTest, SameSeedSameScheduleAndEveryRainEndsInClearSky) {
    // 4800 frames of 0.01 h are two days on the clock, room for at least the two full rains that
    // the size check asks for.
    const auto a = Run(7, 10.0f, 4800);
    const auto b = Run(7, 10.0f, 4800);
    ASSERT_GE(a.size(), 4u);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The hours are compared exactly, without a tolerance: the same seed and the same frames
        // must give the same floats.
        EXPECT_EQ(a[i].hour, b[i].hour);
        EXPECT_EQ(a[i].state, b[i].state);
    }
    // Alternates rain of a level 1 to 3 and clear; the light, ambient and lightning follow.
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The record starts from a clear sky, so even entries are the starts of rains and odd ones
        // their ends.
        if (i % 2 == 0) {
            EXPECT_NE(a[i].state, RainLevel::Stop);
        } else {
            EXPECT_EQ(a[i].state, RainLevel::Stop);
        }
    }
    const auto other = Run(8, 10.0f, 4800);
    bool differs = other.size() != a.size();
    // The loop runs only while the sizes are equal, which keeps other[i] in range.
    for (std::size_t i = 0; !differs && i < a.size(); ++i) differs = other[i].hour != a[i].hour;
    EXPECT_TRUE(differs);
}

TEST_F(RainGeneratorTest, FirstRainComesWithinItsWaitAndRainSetsSkyAndLightning) {
    // 260 frames cover 2.6 h, more than the longest first wait of 2 h, so one rain at least must
    // have begun.
    const auto events = Run(3, 10.0f, 260);
    ASSERT_FALSE(events.empty());
    // The first wait is drawn from 0.5 to 2 h after the start.
    EXPECT_GE(events[0].hour, startHour + 0.5f - 0.011f);
    EXPECT_LE(events[0].hour, startHour + 2.0f + 0.011f);
    // A short rain may already be over at the last frame, so its effects are checked only if it
    // still falls. The table is indexed by the level's number, and the stronger the rain, the
    // dimmer the light.
    if (gen->state != RainLevel::Stop) {
        const float light[] = {1.0f, 0.7f, 0.5f, 0.3f};
        EXPECT_EQ(sky().Day.LightIntensity, light[static_cast<int>(gen->state)]);
        EXPECT_TRUE(gen->_rain->gameObject().activeSelf());
        // -99 stands for no time set, so any other value means that a lightning time has been
        // scheduled.
        EXPECT_NE(tod->lightningManager->timeToSpawnLightning, -99.0f);
        EXPECT_GT(gen->timeToChange, 0.0f);
    }
}

TEST_F(RainGeneratorTest, TargetPastMidnightWaitsForTheClockToComeRound) {
    settings().rain = true;
    settings().timeCycle = true;
    // At 22:00 the hour is already greater than the target of 1.0 as a number. A plain comparison
    // would start the rain at once; the schedule has to see that the target belongs to the next
    // day.
    SavedRoute(true, 22.0f);
    auto& record = GameMode::CAREER_MODE->LastRainData();
    record.currentState = RainLevel::Stop;
    record.timeToRain = 1.0f;  // saved while clear: rain at 01:00
    MakeDayNight();
    gen = tod->rainGenerator.get();
    Step(1);
    tod->time->DayLengthInMinutes = 2400.0f / 3600.0f;
    // Runs from 22:00 over midnight up to 00:30, about 250 frames, and demands a clear sky in each
    // of them.
    while (sky().Cycle.Hour > 1.0f || sky().Cycle.Hour < 0.5f) {
        Step(1);
        ASSERT_EQ(gen->state, RainLevel::Stop) << sky().Cycle.Hour;
    }
    while (sky().Cycle.Hour < 0.99f) Step(1);
    // Two frames of 0.01 h carry the clock from 0.99 past the target of 1.0.
    Step(2);
    EXPECT_NE(gen->state, RainLevel::Stop);
    EXPECT_FALSE(gen->_rain->gameObject().activeSelf() == false);
}

TEST_F(RainGeneratorTest, ContinuedRainKeepsItsLevelAndStopsAtTheSavedTime) {
    settings().rain = true;
    settings().timeCycle = true;
    SavedRoute(true, 14.0f);
    // A reference to the record itself, so the values set here are what the sky continues from,
    // and what SetRain writes at the end can be read through it.
    auto& record = GameMode::CAREER_MODE->LastRainData();
    record.currentState = RainLevel::RainHeavy;
    record.targetState = RainLevel::RainHeavy;
    record.timeToChange = 14.5f;
    record.rainDuration = 1.25f;
    record.timeToLightning = 14.3f;
    MakeDayNight();
    gen = tod->rainGenerator.get();
    Step(1);
    EXPECT_EQ(gen->state, RainLevel::RainHeavy);
    EXPECT_FLOAT_EQ(gen->LightningTime(), 14.3f);
    EXPECT_FALSE(gen->_rain->gameObject().activeSelf());  // the effect shows only from the next rain on
    tod->time->DayLengthInMinutes = 2400.0f / 3600.0f;
    // Stops just short of the saved end at 14.5; until then the level must not change.
    while (sky().Cycle.Hour < 14.45f) {
        Step(1);
        ASSERT_EQ(gen->state, RainLevel::RainHeavy);
    }
    // Ten frames are 0.1 h, which takes the clock from about 14.45 to 14.55 and so over the saved
    // end.
    Step(10);
    EXPECT_EQ(gen->state, RainLevel::Stop);
    EXPECT_EQ(sky().Day.LightIntensity, 1.0f);
    // The next rain is scheduled as this one ends, so its time lies after 14.5.
    EXPECT_GT(gen->timeToRain, 14.5f);

    // The game mode copies the schedule into the record when the route ends.
    GameMode::CAREER_MODE->SetRain(gen);
    EXPECT_EQ(record.currentState, RainLevel::Stop);
    EXPECT_EQ(record.timeToRain, gen->timeToRain);
    EXPECT_FALSE(record.isStorm);
}

TEST_F(RainGeneratorTest, EmptySavedHourAndRainRecordStartADrySchedule) {
    // A continued career whose record holds the empty values: the hour is drawn and the first rain is
    // scheduled as on a new route, not at once.
    settings().rain = true;
    SavedRoute(true, -99.0f);
    auto& record = GameMode::CAREER_MODE->LastRainData();
    record.currentState = RainLevel::Stop;
    record.timeToRain = -99.0f;
    MakeDayNight();
    gen = tod->rainGenerator.get();
    Step(1);
    EXPECT_GE(sky().Cycle.Hour, 0.0f);
    EXPECT_LT(sky().Cycle.Hour, 24.0f);
    Step(60);
    EXPECT_EQ(gen->state, RainLevel::Stop);
    EXPECT_FALSE(gen->_rain->gameObject().activeSelf());
    // The difference is taken round the clock. Adding 48 keeps it positive before the remainder:
    // at 23.5 with rain due at 0.5, 0.5 - 23.5 + 48 = 25, which leaves 1 h.
    const float ahead = std::fmod(gen->timeToRain - sky().Cycle.Hour + 48.0f, 24.0f);
    // The wait is drawn from 0.5 h upwards; the lower limit of 0.4 leaves room for the time that
    // passed in the steps before.
    EXPECT_GE(ahead, 0.4f);
    EXPECT_LE(ahead, 2.0f);
}

TEST_F(RainGeneratorTest, RainSettingOffOrGeneratingOffBringsNoRain) {
    SavedRoute(true, 10.0f);
    MakeDayNight();
    gen = tod->rainGenerator.get();
    // Equal ends fix the wait at 0.01 h, so a rain that was allowed at all would come almost at
    // once.
    gen->firstRandomTimeMin = gen->firstRandomTimeMax = 0.01f;
    Step(600);
    EXPECT_EQ(gen->state, RainLevel::Stop);
    EXPECT_EQ(sky().Day.LightIntensity, 1.0f);

    RestartEngine();
    MakeGame();
    // The second half turns the setting on and switches off the generator instead, to show that
    // either of the two is enough to keep the sky clear.
    settings().rain = true;
    settings().timeCycle = true;
    MakeDayNight();
    gen = tod->rainGenerator.get();
    gen->isGenerating = false;
    gen->firstRandomTimeMin = gen->firstRandomTimeMax = 0.05f;
    Step(1);
    tod->time->DayLengthInMinutes = 2400.0f / 3600.0f;
    // 400 frames of 0.01 h are 4 h, far beyond the fixed wait of 0.05 h.
    Step(400);
    EXPECT_EQ(gen->state, RainLevel::Stop);
}

TEST_F(RainGeneratorTest, LightningGroupsEndInOneFlashEach) {
    settings().rain = true;
    settings().timeCycle = true;
    SavedRoute(true, 12.0f);
    auto& record = GameMode::CAREER_MODE->LastRainData();
    record.currentState = RainLevel::Stop;
    record.timeToRain = 12.05f;
    MakeDayNight();
    gen = tod->rainGenerator.get();
    gen->durationMin = gen->durationMax = 20.0f;  // one long rain
    ZORVEKLightning* thunder = tod->lightningManager.get();
    thunder->interludeMin = thunder->interludeMax = 0.1f;
    // The levels are taken by reference, because the changes have to land in the table that the
    // lightning reads.
    for (auto& [id, level] : ZORVEKLightning::levelLookup) {
        level.randomTimeMin = level.randomTimeMax = 0.02f;  // a group every 0.02 h
        level.groupMaxOccurance = 1;
        level.groupTimeInBetween = 0.2f;
    }
    Step(1);
    // Slow enough (0.0005 h a frame) that the 0.001 h window is never stepped over.
    tod->time->DayLengthInMinutes = 24.0f / 0.03f / 60.0f;
    const float brightness = sky().Atmosphere.Brightness;
    bool sawFlash = false;
    // 12 s are 0.36 h at this speed. The rain comes after 0.05 h, about 100 frames, and a group
    // 0.02 h later, about 40 frames more, so the limit is generous.
    for (int i = 0; i < 60 * 12 && !sawFlash; ++i) {
        Step(1);
        // 1.5 is the brightness during a flash. The sky is looked at after each frame, because the
        // flash is brief and gone again later.
        sawFlash = sky().Atmosphere.Brightness == 1.5f;
    }
    ASSERT_NE(gen->state, RainLevel::Stop);
    EXPECT_TRUE(sawFlash);
    EXPECT_GE(thunder->flashes, 1);
    EXPECT_EQ(thunder->claps, thunder->flashes);  // with one clap a group
    (void)brightness;
    StepSeconds(2.5f);
    EXPECT_NE(sky().Atmosphere.Brightness, 1.5f);  // restored after the flash
    gen->StopRain();
    // Counted right after the rain is stopped. The 10 s that follow are 0.3 h, time for about
    // fifteen groups at one every 0.02 h if the lightning went on.
    const int flashes = thunder->flashes;
    StepSeconds(10.0f);
    EXPECT_EQ(thunder->flashes, flashes);  // no lightning without rain
    EXPECT_EQ(thunder->target, nullptr);
}

TEST_F(RainGeneratorTest, LightningLevelFollowsTheRain) {
    MakeDayNight();
    Step(1);
    ZORVEKLightning* thunder = tod->lightningManager.get();
    gen = tod->rainGenerator.get();
    LogCapture log;
    // The levels allowed for neighbouring rains overlap: L3 may come with medium and heavy rain,
    // L1 with light and medium.
    const std::map<RainLevel, std::vector<std::string>> allowed = {
        {RainLevel::RainHeavy, {"L3", "L4"}}, {RainLevel::RainMedium, {"L1", "L2", "L3"}}, {RainLevel::RainLight, {"L0", "L1"}}};
    for (const auto& [state, ids] : allowed) {
        for (int i = 0; i < 40; ++i) {
            // The level is set by hand, without the schedule, and 40 draws for each rain give a
            // level that is not allowed a good chance to show up.
            gen->state = state;
            thunder->PlayFlash();
            ASSERT_NE(thunder->target, nullptr);
            EXPECT_NE(std::find(ids.begin(), ids.end(), thunder->target->id), ids.end()) << thunder->target->id;
            // Stopped before the next round, so that each flash chooses its level afresh.
            thunder->Stop();
        }
    }
    EXPECT_TRUE(log.Contains("lightning density: L"));
}

TEST_F(RainGeneratorTest, SkyWeatherFadeEndsAfterTwiceTheFadeTimeEvenWhilePaused) {
    MakeDayNight();
    Step(1);
    auto* weather = sky().gameObject().GetComponent<SkyWeatherManager>();
    weather->FadeTime = 2.0f;
    weather->ChangeWeather(SkyWeatherManager::CloudType::Overcast, SkyWeatherManager::AtmosphereType::Storm);
    EXPECT_TRUE(SkyWeatherManager::fade);
    // With the time scale at 0 the game clock stands still, so the fade can only end if it counts
    // real time.
    engine::Time::SetTimeScale(0.0f);
    // Twice the fade time is 4 s: at 3.9 s the fade must still run, and at 4.1 s it must be over.
    StepSeconds(3.9f);
    EXPECT_TRUE(SkyWeatherManager::fade);
    StepSeconds(0.2f);
    EXPECT_FALSE(SkyWeatherManager::fade);
    // The time scale is global, so it is put back after the fade has been checked.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(sky().Clouds.Coverage, 1.0f);
    EXPECT_EQ(sky().Atmosphere.Fogginess, 1.0f);
    EXPECT_FLOAT_EQ(sky().Atmosphere.Brightness, 0.5f * weather->atmosphereBrightnessMax);
}

TEST_F(RainGeneratorTest, RoofsAreTabledOnEntryAndFreedOnExit) {
    MakeDayNight();
    Step(1);
    ZORVEKRain* table = tod->rainManager.get();
    engine::Transform& a = engine::GameObject::Create("BridgeA")->transform();
    engine::Transform& b = engine::GameObject::Create("BridgeB")->transform();
    EventManager::TriggerEvent(GameplayEvent::RoofAroundBody(&a, true));
    EventManager::TriggerEvent(GameplayEvent::RoofAroundBody(&b, true));
    ASSERT_EQ(table->triggerLookup.size(), 2u);
    // Roofs take the slots in the order in which they are entered.
    EXPECT_EQ(table->triggerLookup[0], &a);
    EXPECT_EQ(table->triggerLookup[1], &b);
    EventManager::TriggerEvent(GameplayEvent::RoofAroundBody(&b, false));
    // Leaving empties the slot but does not remove it, so the roofs in the other slots keep their
    // index.
    EXPECT_EQ(table->triggerLookup[1], nullptr);
    EventManager::TriggerEvent(GameplayEvent::RoofAroundBody(&b, true));  // the free slot 1 is reused
    EXPECT_EQ(table->triggerLookup.size(), 2u);
    EXPECT_EQ(table->triggerLookup[1], &b);
}

}  // namespace
}  // namespace busgame::test
