// The shipped bus's sounds through a drive: start, engine following the speed, horn, stop.
#include "content/templates/BusAudio.hpp"

#include <gtest/gtest.h>

#include "content/scenes/DriveRoad.hpp"
#include "content/templates/BusTemplates.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/input/KeyCode.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/ZORVEKVehicleAudio.hpp"
#include "support/EngineFixture.hpp"

namespace {

class BusAudioTest : public busgame::test::EngineFixture {};

TEST_F(BusAudioTest, ShippedBusStartsRevsHonksAndStops) {
    DriveRoad::Build();
    engine::Resources::RegisterTemplate("Bus/SoundTest",
                                        [](engine::GameObject& root) { BusTemplates::Build(root, "JB-002"); });
    engine::GameObject* bus = engine::Instantiate(engine::Resources::LoadTemplate("Bus/SoundTest"), nullptr);
    auto* audio = bus->GetComponent<ZORVEKVehicleAudio>();
    auto* machine = bus->GetComponent<MachineController>();
    StepSeconds(1.0f);
    EXPECT_FALSE(log.Contains("Sound not found")) << "every clip the bus names is shipped";
    for (const auto* clip : {&audio->engine.startAudioClip, &audio->engine.stopAudioClip, &audio->gearChangeClip,
                             &audio->klaxon.standardKlaxonAudio, &audio->turnSignal.signalTikClip,
                             &audio->door.doorClip, &audio->wheels.bumpAudioClip}) {
        EXPECT_TRUE(*clip);
    }
    engine::AudioSource* loop = audio->engine.audioSource.get();
    ASSERT_NE(loop, nullptr);
    EXPECT_FALSE(audio->engineSoundOn()) << "silent until the engine starts";

    keys().Tap(machine->turnEngineKey);
    StepSeconds(3.0f);
    ASSERT_TRUE(machine->isEngineOn());
    EXPECT_TRUE(loop->isPlaying());
    const float idlePitch = loop->pitch;
    EXPECT_NEAR(idlePitch, audio->engine.idlePitch, 0.05f);
    EXPECT_EQ(audio->simulatedGear(), 0);

    keys().SetAxis("Fire2", 1.0f);
    StepSeconds(5.0f);
    EXPECT_GE(audio->simulatedGear(), 1);
    EXPECT_GT(loop->pitch, idlePitch + 0.2f) << "the engine rises with the speed";
    const float fastPitch = loop->pitch;

    keys().Tap(engine::KeyCode::F12);
    Step(2);
    EXPECT_TRUE(audio->klaxon.klaxonAudioSource->isPlaying());

    keys().SetAxis("Fire2", 0.0f);
    keys().SetAxis("Fire3", 1.0f);
    StepSeconds(5.0f);
    EXPECT_LT(loop->pitch, fastPitch - 0.2f) << "and falls as the bus brakes";

    keys().Tap(machine->turnEngineKey);
    Step(2);
    EXPECT_FALSE(machine->isEngineOn());
    EXPECT_FALSE(loop->isPlaying());
    int stops = 0;
    for (engine::AudioSource* s : bus->GetComponentsInChildren<engine::AudioSource>()) {
        stops += s->clip() == audio->engine.stopAudioClip && s->isPlaying() ? 1 : 0;
    }
    EXPECT_EQ(stops, 1);
}

}  // namespace
