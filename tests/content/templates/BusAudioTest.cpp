// The shipped bus's sounds through a drive: start, engine following the speed, horn, stop.
#include "content/templates/BusAudio.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/scenes/DriveRoad.hpp"
#include "content/templates/BusTemplates.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/ZORVEKRigidbodyPause.hpp"
#include "game/bus/ZORVEKVehicleAudio.hpp"
#include "support/EngineFixture.hpp"

namespace {

// Puts the shipped bus on a built road, works it through key taps and held axis values, and checks
// which audio sources play and at what pitch. One test follows the engine loop through a whole
// drive; the other runs a chain of phases on a single bus and counts wheel bumps in each.
// CountBumps advances the frames itself and remembers the sources it has counted in heard_, so
// consecutive calls add up without counting a sound twice.
class BusAudioTest : public busgame::test::EngineFixture {
protected:
    // The road is built first so that the bus has ground under its wheels from its first physics
    // step.
    engine::GameObject* SpawnShippedBus() {
        DriveRoad::Build();
        engine::Resources::RegisterTemplate("Bus/SoundTest",
                                            [](engine::GameObject& root) { BusTemplates::Build(root, "JB-002"); });
        return engine::Instantiate(engine::Resources::LoadTemplate("Bus/SoundTest"), nullptr);
    }

    /// The wheel bumps that start playing over `seconds`: how many, the most in one frame, the loudest.
    struct Bumps {
        int count = 0;
        int mostAtOnce = 0;
        float loudest = 0.0f;
    };
    Bumps CountBumps(const ZORVEKVehicleAudio& audio, float seconds) {
        Bumps bumps;
        // Rounds a part frame up to a whole one: 10.2 frames become 11.199, cut to 11, while
        // exactly 10 become 10.999 and stay 10.
        for (int frame = 0; frame < static_cast<int>(seconds / kDt + 0.999f); ++frame) {
            Step();
            int started = 0;
            for (engine::AudioSource* s : engine::FindObjectsOfType<engine::AudioSource>()) {
                if (s->clip() != audio.wheels.bumpAudioClip || !s->isPlaying()) continue;
                // A source counts once, in the frame where it is first seen playing the bump clip.
                // A bump still ringing when the next phase begins is therefore not charged to that
                // phase.
                if (!heard_.insert(s->GetInstanceID()).second) continue;
                ++started;
                bumps.loudest = std::max(bumps.loudest, s->volume);
            }
            bumps.count += started;
            bumps.mostAtOnce = std::max(bumps.mostAtOnce, started);
        }
        return bumps;
    }

private:
    // The test framework makes a new fixture object for each test, so the set starts empty every
    // time.
    std::set<int> heard_;
};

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

    // The same key switches the engine on here and off at the end, so the number of taps decides
    // its state.
    keys().Tap(machine->turnEngineKey);
    // Gives the start time to finish, so the pitch read below is a settled idle that later values
    // can be compared with.
    StepSeconds(3.0f);
    ASSERT_TRUE(machine->isEngineOn());
    EXPECT_TRUE(loop->isPlaying());
    const float idlePitch = loop->pitch;
    EXPECT_NEAR(idlePitch, audio->engine.idlePitch, 0.05f);
    EXPECT_EQ(audio->simulatedGear(), 0);

    // An axis keeps its value until it is set again, so the bus accelerates for the whole wait.
    keys().SetAxis("Fire2", 1.0f);
    StepSeconds(5.0f);
    EXPECT_GE(audio->simulatedGear(), 1);
    EXPECT_GT(loop->pitch, idlePitch + 0.2f) << "the engine rises with the speed";
    const float fastPitch = loop->pitch;

    keys().Tap(engine::KeyCode::F12);
    // Only two frames pass, so the horn is checked while its clip is still sounding.
    Step(2);
    EXPECT_TRUE(audio->klaxon.klaxonAudioSource->isPlaying());

    // The throttle is released before braking; left at 1 it would work against the brake and the
    // pitch might not fall.
    keys().SetAxis("Fire2", 0.0f);
    keys().SetAxis("Fire3", 1.0f);
    StepSeconds(5.0f);
    EXPECT_LT(loop->pitch, fastPitch - 0.2f) << "and falls as the bus brakes";

    keys().Tap(machine->turnEngineKey);
    Step(2);
    EXPECT_FALSE(machine->isEngineOn());
    EXPECT_FALSE(loop->isPlaying());
    int stops = 0;
    // The stop sound is looked for on every source under the bus, because the loop's own source
    // must already be silent. Exactly one is expected, so a doubled stop sound fails too.
    for (engine::AudioSource* s : bus->GetComponentsInChildren<engine::AudioSource>()) {
        stops += s->clip() == audio->engine.stopAudioClip && s->isPlaying() ? 1 : 0;
    }
    EXPECT_EQ(stops, 1);
}

// A bus that is put down, stands, is frozen and freed, or brakes to a stop on a flat road settles on its
// springs without a thump: no wheel bump plays while it stands, and braking never bumps all four at once.
TEST_F(BusAudioTest, BusStandingOrBrakingOnAFlatRoadDoesNotBump) {
    engine::GameObject* bus = SpawnShippedBus();
    auto* audio = bus->GetComponent<ZORVEKVehicleAudio>();
    auto* machine = bus->GetComponent<MachineController>();
    auto* pause = bus->GetComponent<ZORVEKRigidbodyPause>();
    ASSERT_TRUE(audio->wheels.bumpAudioClip);
    ASSERT_NE(pause, nullptr);
    // Taken before any frame has run, so it is the spawn position, which the later move reuses for
    // its height.
    const engine::Vector3 start = bus->transform().position();

    struct Phase {
        std::string what;
        std::function<void()> act;
        float seconds;
        int maxBumps;
        int maxAtOnce;
    };
    // The phases run in this order on one bus and each starts from the state the last one left:
    // "freed" undoes "frozen", and the brake set in "braking to a stop" is still held in the phase
    // after it. Standing phases allow no bump; moving ones allow six in all and two in one frame.
    const std::vector<Phase> phases = {
        {"put down on the road", [] {}, 3.0f, 0, 0},
        {"standing", [] {}, 5.0f, 0, 0},
        {"frozen where it stands", [&] { pause->pause = true; }, 1.0f, 0, 0},
        {"freed", [&] { pause->pause = false; }, 3.0f, 0, 0},
        {"moved to a stop at road height",
         [&] {
             // Any leftover speed is removed, so a bump after the move could only come from how
             // the bus is set down.
             bus->GetComponent<engine::Rigidbody>()->SetVelocity(engine::Vector3::zero());
             bus->transform().SetPosition(start + engine::Vector3(0.0f, 0.0f, 8.0f));
         },
         3.0f, 0, 0},
        {"engine started", [&] { keys().Tap(machine->turnEngineKey); }, 3.0f, 0, 0},
        {"driving off", [&] { keys().SetAxis("Fire2", 1.0f); }, 5.0f, 6, 2},
        {"braking to a stop",
         [&] {
             keys().SetAxis("Fire2", 0.0f);
             keys().SetAxis("Fire3", 1.0f);
         },
         5.0f, 6, 2},
        {"held on the brake", [] {}, 4.0f, 0, 0},
    };
    for (const Phase& phase : phases) {
        // The action comes before the counting, so a bump in the very first frame belongs to the
        // phase that caused it.
        phase.act();
        const Bumps bumps = CountBumps(*audio, phase.seconds);
        EXPECT_LE(bumps.count, phase.maxBumps) << phase.what << ": loudest " << bumps.loudest;
        EXPECT_LE(bumps.mostAtOnce, phase.maxAtOnce) << phase.what;
    }
    // Shows that the quiet phases were not quiet because the engine had died. The speed is
    // compared without its sign, so rolling backwards would fail as well.
    EXPECT_TRUE(machine->isEngineOn());
    EXPECT_LT(std::fabs(bus->GetComponent<engine::VehicleController>()->speed()), 0.1f) << "it stopped";
}

}  // namespace
