/*
 * Checks the screen fade: one overlay is added, its alpha is then driven to a target over some
 * seconds, and callbacks report the start, the updates and the end. The overlay has to be added
 * before a fade can run, and a newer fade replaces the running one. The fade object is reached
 * through static calls, and asking for the instance makes one when there is none. The tests step
 * frames by hand, so fades advance only while a test steps.
 */
#include "game/bus/CameraFade.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "support/EngineFixture.hpp"

namespace busgame::test {
namespace {

class CameraFadeTest : public EngineFixture {
protected:
    // The time scale is global and one test sets it to 0; without this the clock would stay
    // stopped for the tests that follow.
    ~CameraFadeTest() override { engine::Time::SetTimeScale(1.0f); }

    // Goes through Instance(), which creates a missing fade object, so it is no use for checking
    // that none exists.
    float Alpha() const { return CameraFade::Instance()->OverlayTint().a; }

    std::vector<std::string> calls;
};

TEST_F(CameraFadeTest, OverlayStartsTransparentOnLayerOneAndIsAddedOnce) {
    engine::GameObject* overlay = CameraFade::CameraFadeAdd();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(CameraFade::Instance()->gameObject().name(), "CameraFade");
    EXPECT_EQ(overlay->layer(), 1);
    EXPECT_EQ(overlay->transform().position(), engine::Vector3(0.5f, 0.5f, 999999.0f));
    EXPECT_EQ(CameraFade::Instance()->OverlayTint(), engine::Color(0.0f, 0.0f, 0.0f, 0.0f));

    CameraFade::CameraFadeTo(0.6f, 0.0f);
    Step();
    // A second add returns null, not the existing overlay; that one is reached through
    // CameraFadeObj().
    EXPECT_EQ(CameraFade::CameraFadeAdd(), nullptr) << "an existing overlay is kept";
    EXPECT_EQ(CameraFade::CameraFadeObj(), overlay);
    EXPECT_FLOAT_EQ(Alpha(), 0.6f) << "and keeps its alpha";
}

// A full fade hides the scene under exactly the overlay's colour, opaque black, not a grey.
TEST_F(CameraFadeTest, FullFadeCoversTheScreenInOpaqueBlack) {
    CameraFade::CameraFadeAdd();
    CameraFade::CameraFadeTo(1.0f, 0.5f);
    StepSeconds(0.3f);
    const engine::Color halfway = CameraFade::Instance()->OverlayTint();
    // The alpha is still on its way at 0.3 s of 0.5 s, so it is replaced by 0 on the left and only
    // the three colour channels are compared.
    EXPECT_EQ(engine::Color(halfway.r, halfway.g, halfway.b, 0.0f), engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    StepSeconds(0.5f);
    EXPECT_EQ(CameraFade::Instance()->OverlayTint(), engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(CameraFade::Instance()->OverlayImage()->visibleAlpha(), 1.0f);
}

// Asking whether there is an overlay, or removing one, must not put a fade object into the scene.
TEST_F(CameraFadeTest, ReadingOrDestroyingWithoutAnInstanceMakesNone) {
    EXPECT_EQ(CameraFade::CameraFadeObj(), nullptr);
    CameraFade::CameraFadeDestroy();
    Step();
    // Looked up by name and by type, because Instance() would itself make the object whose absence
    // is checked.
    EXPECT_EQ(engine::GameObject::Find("CameraFade"), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<CameraFade>(), nullptr);

    CameraFade::CameraFadeAdd();
    EXPECT_NE(CameraFade::CameraFadeObj(), nullptr);
}

TEST_F(CameraFadeTest, NewFadeStopsTheRunningOneWithoutItsCompletion) {
    CameraFade::CameraFadeAdd();
    CameraFade::CameraFadeTo(1.0f, 1.0f, [this] { calls.push_back("start1"); },
                             [this] { calls.push_back("done1"); });
    StepSeconds(0.5f);
    const float halfway = Alpha();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 1.0f);
    std::vector<float> updates;
    CameraFade::CameraFadeTo(0.0f, 0.5f, [this] { calls.push_back("start2"); },
                             [this] { calls.push_back("done2"); }, [&updates](float a) { updates.push_back(a); });
    // Long enough for the first fade's remaining half second too, so a first fade that had not
    // been stopped would have added "done1" to the calls.
    StepSeconds(2.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start1", "start2", "done2"}));
    EXPECT_EQ(Alpha(), 0.0f);
    ASSERT_FALSE(updates.empty());
    EXPECT_LT(updates.front(), halfway) << "the second fade starts from where the first stood";
    EXPECT_EQ(updates.back(), 0.0f);
    EXPECT_NE(CameraFade::CameraFadeObj(), nullptr) << "a fade never removes the overlay";
}

TEST_F(CameraFadeTest, ZeroSecondFadeStillStartsAndCompletes) {
    CameraFade::CameraFadeAdd();
    CameraFade::CameraFadeTo(1.0f, 0.0f, [this] { calls.push_back("start"); }, [this] { calls.push_back("done"); });
    // Only the start is reported inside the call, even for zero seconds; the completion and the
    // final alpha come with the next frame.
    EXPECT_EQ(calls, std::vector<std::string>{"start"}) << "onStart runs at once";
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "done"}));
    EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(CameraFadeTest, GameTimeFadeWaitsForTheClockRealTimeFadeDoesNot) {
    CameraFade::CameraFadeAdd();
    // With the scale at 0 game time stands still while frames and real time go on.
    engine::Time::SetTimeScale(0.0f);
    CameraFade::CameraFadeTo(1.0f, 0.5f);
    StepSeconds(1.0f);
    EXPECT_EQ(Alpha(), 0.0f);
    // The last argument selects real time, and the empty braces leave out the three callbacks.
    // This fade also takes the place of the one still waiting at alpha 0.
    CameraFade::CameraFadeTo(1.0f, 0.5f, {}, {}, {}, true);
    StepSeconds(1.0f);
    EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(CameraFadeTest, FadeWithoutOverlayLogsAndDoesNothing) {
    bool started = false;
    CameraFade::CameraFadeTo(1.0f, 1.0f, [&started] { started = true; });
    // The start callback is held back as well, so a caller cannot take a refused fade for a
    // running one.
    EXPECT_FALSE(started);
    EXPECT_TRUE(log.Contains("Error: You must first add a camera fade object with CameraFadeAdd() before "
                             "atttempting to use camera fading."));
    EXPECT_FALSE(CameraFade::Instance()->IsFading());
}

TEST_F(CameraFadeTest, DestroyedInstanceStopsItsFadeSilentlyAndANewOneIsMade) {
    CameraFade::CameraFadeAdd();
    bool completed = false;
    CameraFade::CameraFadeTo(1.0f, 0.5f, {}, [&completed] { completed = true; });
    Step();
    engine::Destroy(&CameraFade::Instance()->gameObject());
    Step();
    // Runs past the half second the fade would have needed, so a completion that outlived its
    // object would show up here.
    StepSeconds(1.0f);
    EXPECT_FALSE(completed);

    CameraFade* fresh = CameraFade::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(CameraFade::CameraFadeObj(), nullptr) << "the new instance has no overlay";
    EXPECT_NE(CameraFade::CameraFadeAdd(), nullptr);
    // The new overlay starts transparent and takes over nothing from the fade that was cut off.
    EXPECT_EQ(Alpha(), 0.0f);
}

}  // namespace
}  // namespace busgame::test
