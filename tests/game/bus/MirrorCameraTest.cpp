/*
 * Checks that two mirror cameras numbered 0 and 1 share the frames, by recording each one's
 * enabled flag as a character per frame.
 */
#include "game/bus/MirrorCamera.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.hpp"
#include "support/EngineFixture.hpp"

namespace {

class MirrorCameraTest : public busgame::test::EngineFixture {};

TEST_F(MirrorCameraTest, TheTwoMirrorsTakeTurnsFrameByFrame) {
    auto* left = engine::GameObject::Create("Left")->AddComponent<engine::Camera>();
    auto* right = engine::GameObject::Create("Right")->AddComponent<engine::Camera>();
    // Added to active objects: the right one's number is set after its sequence started.
    left->gameObject().AddComponent<MirrorCamera>()->num = 0;
    right->gameObject().AddComponent<MirrorCamera>()->num = 1;
    std::string leftFrames, rightFrames;
    for (int frame = 0; frame < 10; ++frame) {
        // Read before Step, so the first character shows the state right after the components were
        // added.
        leftFrames += left->enabled() ? 'L' : '.';
        rightFrames += right->enabled() ? 'R' : '.';
        Step();
    }
    EXPECT_EQ(leftFrames, "L.L.L.L.L.");
    // Both cameras are on in frame 0; from frame 3 the right one has the odd frames to itself.
    EXPECT_EQ(rightFrames, "R..R.R.R.R") << "first cycle as number 0, then between the left's frames";

}

}  // namespace
