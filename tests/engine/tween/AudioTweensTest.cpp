/*
 * Runs volume and pitch tweens on an audio source through engine frames and checks their midpoint,
 * their exact end values and what happens when the source is destroyed.
 */
#include "engine/tween/AudioTweens.hpp"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "support/EngineFixture.hpp"

namespace engine {
namespace {

class AudioTweensTest : public busgame::test::EngineFixture {
protected:
    AudioSource* MakeSource() { return GameObject::Create("Source")->AddComponent<AudioSource>(); }
};

TEST_F(AudioTweensTest, PitchAndVolumeTween) {
    AudioSource* source = MakeSource();
    source->volume = 1.0f;
    source->pitch = 1.0f;
    DOFade(*source, 0.0f, 1.0f);
    DOPitch(*source, 0.5f, 1.0f);
    StepSeconds(0.5f);
    EXPECT_GT(source->volume, 0.0f);
    EXPECT_LT(source->volume, 1.0f);
    // Brings the total to 1.1 seconds, past the 1 second duration, so both end values must be hit
    // exactly.
    StepSeconds(0.6f);
    EXPECT_EQ(source->volume, 0.0f);
    EXPECT_EQ(source->pitch, 0.5f);
    auto tween = DOFade(*source, 1.0f, 1.0f);
    // The shared pointer keeps the tween alive after its source is gone, so the tween itself has
    // to notice and stop writing.
    DestroyImmediate(&source->gameObject());
    Step(3);
    EXPECT_FALSE(tween->IsActive()) << "a tween of a destroyed source ends quietly";
}

}  // namespace
}  // namespace engine
