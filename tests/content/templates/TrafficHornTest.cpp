// The horn replies of the shipped traffic vehicles are heard: a recording next to a replying car is loud.
#include "content/templates/TrafficTemplates.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/audio/AudioSignals.hpp"
#include "game/traffic/ZORVEKTrafficCar.hpp"
#include "support/EngineFixture.hpp"

namespace {

using busgame::test::ReadStereo;
using busgame::test::Rms;

class TrafficHornTest : public busgame::test::EngineFixture {};

// Records each vehicle in turn and measures the recording, so the whole way from the klaxon call
// to the mixed output is covered. The listener is created once and stays; every vehicle is
// destroyed before the next one comes.
TEST_F(TrafficHornTest, EveryShippedVehicleRepliesWithAHornThatSounds) {
    TrafficTemplates::Register();
    engine::GameObject::Create("Ears")->AddComponent<engine::AudioListener>();
    for (const auto& templ : TrafficTemplates::All()) {
        engine::GameObject* object = engine::Instantiate(templ);
        const std::string name = object->name();
        auto* car = object->GetComponent<ZORVEKTrafficCar>();
        ASSERT_NE(car, nullptr) << name;
        ASSERT_GE(car->KlaxonSounds.size(), 2u) << name;
        std::set<std::string> names;
        // A set keeps each name once, so it has as many entries as the list only if no two clips
        // share a name.
        for (const auto& clip : car->KlaxonSounds) names.insert(clip->name());
        EXPECT_EQ(names.size(), car->KlaxonSounds.size()) << name << ": the replies differ";
        Step();

        const auto file = storageFolder() / "reply.wav";
        ASSERT_TRUE(engine::AudioSystem::Current().StartRecording(file));
        StepSeconds(0.3f);
        // Asked for 0.3 s into the recording with a delay of 0.2 s, the horn starts at about 0.5
        // s.
        car->PlayKlaxon("horn", 0.2f);
        StepSeconds(1.0f);
        ASSERT_TRUE(engine::AudioSystem::Current().StopRecording());
        const auto mix = ReadStereo(file);
        constexpr std::size_t kSecond = 44100;
        ASSERT_GE(mix.left.size(), kSecond) << name;
        // Quiet before the reply; a horn's level while it sounds (the clips sit near -11 dB RMS).
        EXPECT_LT(Rms(mix.left, 0, kSecond / 4), 0.001f) << name;
        // The window starts at 0.55 s, a little after the horn's start, and lasts 0.25 s. It ends
        // at sample 35280, inside the 44100 that were asserted above.
        EXPECT_GT(Rms(mix.left, kSecond / 2 + kSecond / 20, kSecond / 4), 0.05f) << name << ": the reply is heard";
        engine::DestroyImmediate(object);
    }
}

}  // namespace
