/*
 * Checks vehicle sounds in two setups. A lone sound model is fed wheel speed and tyre slip
 * directly, which makes its gears, pitch and volumes computable by hand; a full bus gets key
 * presses, events and frames, and its sounds must follow from them. The bus tests assign their
 * clips, sources and volumes before the first Step. Cues sound on objects created on the fly, so
 * they are found by clip name rather than through a field.
 */
#include "game/bus/ZORVEKVehicleAudio.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/bus/BusRig.hpp"

namespace {

using busgame::test::BusRig;
using engine::KeyCode;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kRpmToRadPerSec = 6.0f / 57.29578f;

class ZORVEKVehicleAudioTest : public BusRig {
protected:
    /// A sound model alone on an object (no machine: the frame's own engine step stays out of the way)
    /// with an engine loop, so that the simulation can be fed a wheel speed directly.
    ZORVEKVehicleAudio* LoneAudio() {
        engine::GameObject* object = engine::GameObject::Create("Sound model");
        auto* lone = object->AddComponent<ZORVEKVehicleAudio>();
        auto* loop = engine::GameObject::Create("Loop", &object->transform())->AddComponent<engine::AudioSource>();
        loop->SetClip(Cue("loop"));
        // The loop is assigned before the Step, so the model already has it when its first frame
        // runs.
        lone->engine.audioSource = engine::Ref<engine::AudioSource>(loop);
        Step();
        return lone;
    }

    /// Runs the simulation for `seconds` at a steady wheel speed (rpm) and throttle, one engine frame each.
    void Hold(ZORVEKVehicleAudio& model, float wheelRpm, float throttle, float seconds) {
        // Adding 0.5 rounds to the nearest frame count instead of cutting off the fraction: 0.1 s
        // stays 6 frames even if the division gives slightly less than 6.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
            model.SimulateEngine(wheelRpm * kRpmToRadPerSec, throttle, kDt);
            Step();
        }
    }

    /// Gives the bus a one-shot template, a start clip, a horn and the signal clips.
    void GiveCueSources() {
        auto* templ = engine::GameObject::Create("OneShotTemplate", &bus->transform())
                          ->AddComponent<engine::AudioSource>();
        // The template is only a pattern for copies, so it is kept inactive itself.
        templ->gameObject().SetActive(false);
        audio->audioClipTemplate = engine::Ref<engine::AudioSource>(templ);
        audio->engine.startAudioClip = Cue("start");
        auto* horn = engine::GameObject::Create("Horn", &bus->transform())->AddComponent<engine::AudioSource>();
        audio->klaxon.klaxonAudioSource = engine::Ref<engine::AudioSource>(horn);
        audio->klaxon.standardKlaxonAudio = Cue("horn");
        auto* relay = engine::GameObject::Create("Relay", &bus->transform())->AddComponent<engine::AudioSource>();
        audio->turnSignal.turnSignalAudioSource = engine::Ref<engine::AudioSource>(relay);
        audio->turnSignal.signalTikClip = Cue("tik");
        audio->turnSignal.signalTokClip = Cue("tok");
    }

    // A wheel in contact with hard ground, the remaining fields left at their defaults, so that
    // slip is the only input that differs between calls.
    static engine::WheelData HardWheel(float slip) {
        engine::WheelData wheel;
        wheel.grounded = true;
        wheel.groundMaterial = engine::SurfaceType::Hard;
        wheel.combinedTireSlip = slip;
        return wheel;
    }
};

TEST_F(ZORVEKVehicleAudioTest, EngineSpeedGearAndPitchFollowTheDrivenWheels) {
    // The standing, first gear and reverse rows add 16 engine rpm per wheel rpm to the idle of
    // 600: 0.5 gives 608, 100 gives 2200 and 50 backwards gives 1400. The pitch is 0.25 + 1.25 *
    // (engine rpm + 500 * throttle - 600) / 5400, so 2200 rpm at full throttle gives 0.25 + 1.25 *
    // 2100 / 5400 = 0.7361.
    struct Row {
        float wheelRpm;
        float throttle;
        int gear;
        float engineRpm;
        float pitch;
    };
    // Pitch: 0.25 .. 1.5 over 600 .. 6000 rpm of engine plus throttle speed (500 rpm at full throttle).
    const Row rows[] = {
        {0.5f, 0.0f, 0, 608.0f, 0.2519f},     // standing: idle plus the creep
        {100.0f, 0.0f, 1, 2200.0f, 0.6204f},  // 1600 rpm of engine over idle in first gear
        {100.0f, 1.0f, 1, 2200.0f, 0.7361f},  // full throttle adds its 500 rpm to the pitch only
        {500.0f, 0.0f, 3, 3600.0f, 0.9444f},  // third gear, 1100 rpm above the upshift point
        {-50.0f, 0.0f, -1, 1400.0f, 0.4352f}, // backwards
        {2000.0f, 0.0f, 5, 6000.0f, 1.5f},    // beyond the top gear: held at the engine's maximum
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.wheelRpm);
        // A new model for each row keeps the gear and speeds of the row before out of the result.
        ZORVEKVehicleAudio* model = LoneAudio();
        // At 400 wheel rpm per second the fastest row needs 5 s to reach 2000, which leaves
        // another 5 s for the engine speed to settle.
        Hold(*model, row.wheelRpm, row.throttle, 10.0f);
        EXPECT_EQ(model->simulatedGear(), row.gear);
        EXPECT_NEAR(model->simulatedEngineRpm(), row.engineRpm, 2.0f);
        EXPECT_NEAR(model->engine.audioSource->pitch, row.pitch, 0.002f);
        EXPECT_TRUE(model->engine.audioSource->isPlaying());
        EXPECT_TRUE(model->engine.audioSource->loop);
    }
}

TEST_F(ZORVEKVehicleAudioTest, WheelSpeedIsRateLimitedAndGearChangesSetTheApproachRate) {
    ZORVEKVehicleAudio* model = LoneAudio();
    // The target is far out of reach on purpose: half a second at the limit covers 200 of the 1000
    // rpm.
    Hold(*model, 1000.0f, 0.0f, 0.5f);
    EXPECT_NEAR(model->simulatedWheelsRpm(), 200.0f, 1.0f) << "400 wheel rpm per second at most";

    // Settled in first gear at 100 wheel rpm (2200 rpm), then a jump to 500 (third gear, 3600 rpm):
    // the engine speed closes the gap at rate 5 once the wheels are there.
    ZORVEKVehicleAudio* up = LoneAudio();
    Hold(*up, 100.0f, 0.0f, 10.0f);
    Hold(*up, 500.0f, 0.0f, 1.0f);  // the wheels reach 500 after 1 s
    ASSERT_EQ(up->simulatedGear(), 3);
    const float before = up->simulatedEngineRpm();
    Hold(*up, 500.0f, 0.0f, 0.1f);
    float expected = before;
    // Repeats the approach frame by frame. Each frame closes 5 / 60 of the gap, so six frames
    // leave (11/12)^6, about 0.593 of it; the continuous formula would leave 0.607 and miss the
    // value.
    for (int i = 0; i < 6; ++i) expected += (3600.0f - expected) * 5.0f * kDt;
    EXPECT_NEAR(up->simulatedEngineRpm(), expected, 1.0f);

    // Down from 500 to 100 wheel rpm: gear 1 and rate 6.
    Hold(*up, 100.0f, 0.0f, 1.0f);
    ASSERT_EQ(up->simulatedGear(), 1);
    const float high = up->simulatedEngineRpm();
    Hold(*up, 100.0f, 0.0f, 0.1f);
    expected = high;
    // At rate 6 a frame closes a tenth of the gap, and six frames leave 0.9^6, about 0.531.
    for (int i = 0; i < 6; ++i) expected += (2200.0f - expected) * 6.0f * kDt;
    EXPECT_NEAR(up->simulatedEngineRpm(), expected, 1.0f);
}

TEST_F(ZORVEKVehicleAudioTest, StartClipThenLoopsAfterSixTenthsAndStopFadesThemOut) {
    MakeBus();
    GiveCueSources();
    // The rig comes with a stop clip; without one, switching off fades the loops instead of
    // cutting them.
    audio->engine.stopAudioClip = nullptr;  // the fade-out
    Step();
    Press(machine->turnEngineKey);
    EXPECT_EQ(Sounding("start"), 1) << "the start clip on a copy of the one-shot template";
    // The checks sit on both sides of the 0.6 s handover: 0.5 s is before it and 0.65 s after it.
    // Another 0.6 s makes 1.25 s, just past the 1.2 s at which the start object goes.
    StepSeconds(0.5f);
    EXPECT_FALSE(audio->engineSoundOn());
    StepSeconds(0.15f);
    EXPECT_TRUE(audio->engineSoundOn()) << "the loops take over 0.6 s after the key";
    EXPECT_TRUE(audio->engineExtras.transmissionAudioSource->enabled());
    StepSeconds(0.6f);
    EXPECT_EQ(Sounding("start"), 0) << "the start object is gone 0.6 s later";
    StepSeconds(1.5f);
    // The second key press is meant to switch off, so the machine has to be running by now.
    ASSERT_TRUE(machine->isEngineOn());
    EXPECT_FALSE(audio->engine.audioSource->isPlaying()) << "this bus has no driven wheels: no engine loop";
    // With no driven wheels nothing raises the loop's volume, so it is set by hand to give the
    // fade a known start.
    audio->engine.audioSource->volume = 1.0f;

    Press(machine->turnEngineKey);
    StepSeconds(1.0f);
    EXPECT_TRUE(audio->engineSoundOn()) << "still fading";
    // Halfway through the fade the bounds are wide: they show that volume and pitch are on their
    // way down without fixing the shape of the curve.
    EXPECT_LT(audio->engine.audioSource->volume, 0.9f);
    EXPECT_GT(audio->engine.audioSource->volume, 0.1f);
    EXPECT_LT(audio->engine.audioSource->pitch, 0.9f);
    // This makes 2.1 s since the key, just past the end of the fade.
    StepSeconds(1.1f);
    EXPECT_FALSE(audio->engineSoundOn()) << "switched off once the 2 s fade is done";
    EXPECT_FLOAT_EQ(audio->engine.audioSource->volume, 0.0f);
    EXPECT_FALSE(audio->engineExtras.transmissionAudioSource->enabled());
}

TEST_F(ZORVEKVehicleAudioTest, StopClipPlaysAtIdlePitchAndEndsTheLoops) {
    MakeBus();
    Step();
    StartEngine();
    // This bus has no driven wheels to run its loops on: start them by hand.
    audio->engine.audioSource->Play();
    audio->engineExtras.transmissionAudioSource->Play();
    ASSERT_TRUE(audio->engine.audioSource->isPlaying());
    // Counted before the press, so the check below concerns only the source that the press adds.
    const int stops = Sounding("stop");
    Press(machine->turnEngineKey);
    EXPECT_EQ(Sounding("stop"), stops + 1);
    EXPECT_FALSE(audio->engine.audioSource->isPlaying());
    EXPECT_FALSE(audio->engineExtras.transmissionAudioSource->isPlaying());
    for (engine::AudioSource* s : bus->GetComponentsInChildren<engine::AudioSource>()) {
        // 0.25 is the low end of the pitch range, reached at the idle speed of 600 rpm.
        if (s->clip() && s->clip()->name() == "stop" && s->isPlaying()) EXPECT_FLOAT_EQ(s->pitch, 0.25f);
    }
}

TEST_F(ZORVEKVehicleAudioTest, RelayClicksAndCuesOverlap) {
    MakeBus();
    GiveCueSources();
    Step();
    audio->DoSignalsAudio(true);
    audio->DoSignalsAudio(false);
    // Both clicks go through one source, so the second must be added to the first rather than
    // replace it.
    EXPECT_EQ(audio->turnSignal.turnSignalAudioSource->oneShotCount(), 2) << "tik and tok sound together";
    audio->DoGearChangeAudio();
    audio->DoGearChangeAudio();
    EXPECT_EQ(Sounding("gear"), 2) << "each cue on its own one-shot object";
    // Nothing here stops the cues; time alone has to clear both the gear objects and the clicks on
    // the relay.
    StepSeconds(10.5f);
    EXPECT_EQ(Sounding("gear"), 0);
    EXPECT_EQ(audio->turnSignal.turnSignalAudioSource->oneShotCount(), 0);
}

TEST_F(ZORVEKVehicleAudioTest, SkidPitchFallsAndVolumeRisesAsTheSlipGrows) {
    ZORVEKVehicleAudio* model = LoneAudio();
    auto* skid = engine::GameObject::Create("Skid")->AddComponent<engine::AudioSource>();
    skid->SetClip(Cue("skid"));
    model->wheels.skidAudioSource = engine::Ref<engine::AudioSource>(skid);
    // Starting at 1 makes even the first slip prove a lowered pitch. The volume's -1 lies below
    // the whole volume range, so its first comparison passes for any value.
    float lastPitch = 1.0f;
    float lastVolume = -1.0f;
    for (float slip : {3.0f, 4.5f, 6.0f}) {
        SCOPED_TRACE(slip);
        // Each slip is held for one simulated second, so the comparison is between held levels and
        // not single frames.
        for (int i = 0; i < 60; ++i) model->ProcessTyres({HardWheel(slip)}, kDt);
        EXPECT_LT(skid->pitch, lastPitch);
        EXPECT_GT(skid->volume, lastVolume);
        lastPitch = skid->pitch;
        lastVolume = skid->volume;
    }
    // Two wheels at the maximum slip aim at 2, played as 1: the far ends of the curves.
    for (int i = 0; i < 60; ++i) model->ProcessTyres({HardWheel(7.0f), HardWheel(7.0f)}, kDt);
    EXPECT_NEAR(skid->pitch, 0.8f, 1e-4f);
    EXPECT_NEAR(skid->volume, 0.75f, 1e-4f);
    // The stored ratio keeps the sum of both wheels; the limit of 1 applies only to the pitch and
    // volume taken from it.
    EXPECT_NEAR(model->skidRatio(), 2.0f, 1e-3f);
}

TEST_F(ZORVEKVehicleAudioTest, ImpactDrawsTheVolumeBeforeThePitch) {
    MakeBus();
    audio->impacts.hardImpactAudioClip = Cue("hit");
    Step();
    // Seeding twice lets the test look ahead: the first run reads the two draws in the expected
    // order, the second hands the same sequence to PlayImpact.
    engine::Random::InitState(1234);
    const float volumeDraw = engine::Random::Range(-0.2f, 0.2f);
    const float pitchDraw = engine::Random::Range(-0.2f, 0.2f);
    // With equal draws a swapped order would go unnoticed.
    ASSERT_NE(volumeDraw, pitchDraw);
    engine::Random::InitState(1234);
    audio->PlayImpact(5.05f, true);
    engine::AudioSource* hit = nullptr;
    for (engine::AudioSource* s : bus->GetComponentsInChildren<engine::AudioSource>()) {
        if (s->clip() && s->clip()->name() == "hit") hit = s;
    }
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(hit->volume, 0.85f + volumeDraw, 1e-4f);
    EXPECT_NEAR(hit->pitch, 0.45f + pitchDraw, 1e-4f);
    EXPECT_FLOAT_EQ(hit->spatialBlend, 1.0f) << "a one-shot without a template is placed in the world";

    audio->PlayImpact(0.05f, true);
    // The first hit still sounds, so a count of 1 means that the slow impact added nothing.
    EXPECT_EQ(Sounding("hit"), 1) << "too slow to be heard";
}

TEST_F(ZORVEKVehicleAudioTest, ImpactSoundIsAddedToTheControllerOnceThoughEnabledAgain) {
    MakeBus();
    Step();
    // Taken after the first Step, when the model has already added its callback.
    const std::size_t callbacks = vehicle->onImpact.size();
    audio->SetEnabled(false);
    audio->SetEnabled(true);
    // The component was switched off and on by itself; now its whole object is, the other way of
    // enabling it again. A second callback from either would sound one collision twice.
    bus->SetActive(false);
    bus->SetActive(true);
    Step();
    EXPECT_EQ(vehicle->onImpact.size(), callbacks);
    EXPECT_TRUE(vehicle->processContacts);
}

TEST_F(ZORVEKVehicleAudioTest, HornRaisesItsMessageAndASecondPressSilencesIt) {
    MakeBus();
    GiveCueSources();
    std::vector<engine::AudioClip*> telolets;
    // The handler writes into a local vector, so it is removed by the same identity at the end of
    // the test.
    EventManager::AddListener<GameplayEvent::PlayTelolet>(
        ListenerIdentity::Of(this), [&](const GameplayEvent::PlayTelolet& e) { telolets.push_back(e.playedTelolet); });
    std::vector<int> indexes;
    audio->OnKlaxonAudioIndex = [&](int i) { indexes.push_back(i); };
    Step();
    engine::AudioSource* horn = audio->klaxon.klaxonAudioSource.get();

    Press(KeyCode::F12);
    EXPECT_TRUE(horn->isPlaying());
    EXPECT_GE(horn->volume, 0.3f);
    EXPECT_LE(horn->volume, 0.5f);
    ASSERT_EQ(telolets.size(), 1u);
    EXPECT_EQ(telolets[0], audio->klaxon.standardKlaxonAudio.get());
    Press(KeyCode::F12);
    EXPECT_FALSE(horn->isPlaying());
    EXPECT_EQ(telolets.size(), 1u) << "silencing raises nothing";

    Press(KeyCode::F1);  // no custom horn in slot 0
    EXPECT_FALSE(horn->isPlaying());
    // F12 reports 0 on both presses, the silencing one included. F1 reports 1 although its slot is
    // empty, so slot 0 of the custom horns has index 1.
    EXPECT_EQ(indexes, (std::vector<int>{0, 0, 1}));

    input->IsControllable = false;
    Press(KeyCode::F12);
    EXPECT_TRUE(horn->isPlaying()) << "the keys sound the horn even when the bus is not controllable";
    // The horn sounds but its message is held back while the bus is not controllable.
    EXPECT_EQ(telolets.size(), 1u);
    EventManager::RemoveListener<GameplayEvent::PlayTelolet>(ListenerIdentity::Of(this));
}

TEST_F(ZORVEKVehicleAudioTest, ReverseBeeperStartsOnceAndStopsWithTheThrottle) {
    MakeBus();
    auto* beeper = engine::GameObject::Create("Beeper", &bus->transform())->AddComponent<engine::AudioSource>();
    beeper->SetClip(Cue("beep"));
    // The beeper begins disabled, so the model has to bring it to life itself.
    beeper->SetEnabled(false);
    audio->reverseSignal.reverseSignalAudioSource = engine::Ref<engine::AudioSource>(beeper);
    Step();
    // The input reader hands its own throttle to the vehicle; with the bus not controllable it is ours.
    input->IsControllable = false;
    input->throttleInput = -1.0f;
    Step(3);
    EXPECT_FALSE(beeper->isPlaying()) << "silent with the engine off";
    input->IsControllable = true;
    StartEngine();
    // The input reader had control while the engine started, so the reverse throttle has to be set
    // again after taking control away.
    input->IsControllable = false;
    input->throttleInput = -1.0f;
    Step(2);
    EXPECT_TRUE(beeper->isPlaying());
    EXPECT_GE(beeper->pitch, 0.7f);
    EXPECT_LE(beeper->pitch, 1.1f);
    // A source restarted every frame would stay near the beginning of its clip; a position that
    // grows over ten frames shows a single start.
    const float started = beeper->time();
    Step(10);
    EXPECT_GT(beeper->time(), started) << "not restarted every frame";
    input->throttleInput = 0.0f;
    Step(2);
    EXPECT_FALSE(beeper->isPlaying());
}

TEST_F(ZORVEKVehicleAudioTest, DriverViewSwapsInTheDriverVolumesAndLeavingRestoresThem) {
    MakeBus();
    audio->engine.maxDriverVolume = 0.3f;
    audio->turnSignal.driverVolume = 0.2f;
    audio->dimmer.driverDimmerVolume = 0.1f;
    // The frame runs before the event, so the model is up and listening when the view changes.
    Step();
    EventManager::TriggerEvent(GameplayEvent::VehicleCameraChanged(VehicleCameraMode::DriverView));
    EXPECT_FLOAT_EQ(audio->engine.maxVolume, 0.3f);
    EXPECT_FLOAT_EQ(audio->turnSignal.volume, 0.2f);
    EXPECT_FLOAT_EQ(audio->dimmer.dimmerVolume, 0.1f);
    EventManager::TriggerEvent(GameplayEvent::VehicleCameraChanged(VehicleCameraMode::SmoothFollow));
    // Driver view wrote over these same fields, so the normal volumes must have been kept aside to
    // come back here.
    EXPECT_FLOAT_EQ(audio->engine.maxVolume, 0.6f);
    EXPECT_FLOAT_EQ(audio->turnSignal.volume, 0.5f);
    EXPECT_FLOAT_EQ(audio->dimmer.dimmerVolume, 0.6f);
}

}  // namespace
