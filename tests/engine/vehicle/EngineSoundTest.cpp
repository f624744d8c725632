// The engine-sound package stand-in: what the listener would hear follows the engine speed, the gas
// pedal and gear changes.
#include "engine/vehicle/EngineSound.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class EngineSoundTest : public busgame::test::EngineFixture {
protected:
    // Builds a sound with a one second mono loop. The loop counts as recorded at 1200 rpm, so that
    // speed plays at pitch 1, and 2500 rpm is the highest speed that still raises the pitch.
    EngineSound* MakeSound() {
        auto* object = GameObject::Create("EngineSound");
        auto* sound = object->AddComponent<EngineSound>();
        sound->loopClip = AudioClip::Create("loop", std::vector<float>(22050, 0.1f), 1, 22050);
        sound->clipRPM = 1200.0f;
        sound->rpmLimit = 2500.0f;
        return sound;
    }
};

TEST_F(EngineSoundTest, PitchFollowsTheEngineSpeedUpToItsLimit) {
    EngineSound* sound = MakeSound();
    struct Case {
        float rpm;
        float pitch;
    };
    // Pitch is rpm / 1200 between two bounds: 600 gives 0.5, 4000 is treated as 2500, and 100
    // would give about 0.08 but is held at 0.3.
    for (const Case c : {Case{600, 0.5f}, Case{1200, 1.0f}, Case{2400, 2.0f}, Case{4000, 2500.0f / 1200.0f}, Case{100, 0.3f}}) {
        sound->rpm = c.rpm;
        Step();
        EXPECT_FLOAT_EQ(sound->source()->pitch, c.pitch) << c.rpm << " rpm";
    }
    EXPECT_TRUE(sound->source()->isPlaying());
    EXPECT_TRUE(sound->source()->loop);
}

TEST_F(EngineSoundTest, GasMakesItLouderAndAGearChangeDipsIt) {
    EngineSound* sound = MakeSound();
    sound->rpm = 900;
    // Each state runs for a whole second before the volume is read, so that the reading is a
    // settled level.
    StepSeconds(1.0f);
    const float idle = sound->source()->volume;
    sound->gas = true;
    StepSeconds(1.0f);
    const float pulling = sound->source()->volume;
    sound->shifting = true;
    StepSeconds(1.0f);
    const float shifting = sound->source()->volume;
    EXPECT_NEAR(idle, sound->idleVolume, 0.01f);
    EXPECT_GT(pulling, idle + 0.4f);
    // The gas is still on during the shift, so the dip is a factor on the pulling volume and not a
    // return to idle.
    EXPECT_NEAR(shifting, pulling * sound->shiftVolume, 0.02f);
}

TEST_F(EngineSoundTest, AnInactiveSoundIsSilentAndPlaysAgainWhenActive) {
    EngineSound* sound = MakeSound();
    Step();
    sound->gameObject().SetActive(false);
    // The source is checked after a further step in each direction, once the engine has run with
    // the new active state.
    Step();
    EXPECT_FALSE(sound->source()->isPlaying());
    sound->gameObject().SetActive(true);
    Step();
    EXPECT_TRUE(sound->source()->isPlaying());
}

}  // namespace
