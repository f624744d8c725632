/*
 * Checks key states as they change from one `Input::Poll` to the next, and the mapping between key
 * codes and their names. The fixture connects a scripted source whose presses and releases become
 * visible at the following poll. Down and up each last for one poll, while held stays true between
 * them.
 */
#include "engine/input/Input.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    InputTest() { Input::SetSource(&keys); }
    // `Input` is static and outlives each test, so it must forget the source before `keys` is
    // destroyed.
    ~InputTest() override { Input::Reset(); }
    ScriptedInputSource keys;
};

TEST_F(InputTest, KeyDownHeldAndUpFollowTheFrames) {
    struct Frame {
        const char* what;
        bool down, held, up;
    };
    keys.Press(KeyCode::Escape);
    Input::Poll();
    // The three readings are copied out at once because the next poll replaces them.
    const Frame first{"pressed", Input::GetKeyDown(KeyCode::Escape), Input::GetKey(KeyCode::Escape),
                      Input::GetKeyUp(KeyCode::Escape)};
    Input::Poll();
    const Frame second{"held", Input::GetKeyDown(KeyCode::Escape), Input::GetKey(KeyCode::Escape),
                       Input::GetKeyUp(KeyCode::Escape)};
    keys.Release(KeyCode::Escape);
    Input::Poll();
    const Frame third{"released", Input::GetKeyDown(KeyCode::Escape), Input::GetKey(KeyCode::Escape),
                      Input::GetKeyUp(KeyCode::Escape)};
    Input::Poll();
    const Frame fourth{"idle", Input::GetKeyDown(KeyCode::Escape), Input::GetKey(KeyCode::Escape),
                       Input::GetKeyUp(KeyCode::Escape)};
    // The expected frames have blank names because just the flags are compared; a failure prints
    // the name stored in the sampled frame.
    for (const auto& [frame, expected] : {std::pair{first, Frame{"", true, true, false}},
                                          std::pair{second, Frame{"", false, true, false}},
                                          std::pair{third, Frame{"", false, false, true}},
                                          std::pair{fourth, Frame{"", false, false, false}}}) {
        EXPECT_EQ(frame.down, expected.down) << frame.what;
        EXPECT_EQ(frame.held, expected.held) << frame.what;
        EXPECT_EQ(frame.up, expected.up) << frame.what;
    }
}

TEST_F(InputTest, TapLastsOneFrameAndKeysAreIndependent) {
    keys.Tap(KeyCode::F5);
    keys.Press(KeyCode::LeftControl);
    Input::Poll();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F5));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftControl));
    EXPECT_FALSE(Input::GetKey(KeyCode::Alpha1));
    EXPECT_TRUE(Input::anyKeyDown());
    Input::Poll();
    // The tap ended by itself, so the up edge appears without a call to `Release`.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F5));
    EXPECT_FALSE(Input::anyKeyDown());
    // F5 has gone up, but LeftControl is still held from the first frame, so a key is held
    // although none went down.
    EXPECT_TRUE(Input::anyKey());
}

TEST_F(InputTest, NoSourceMeansNoKeysAndUnknownAxesReadZero) {
    keys.Press(KeyCode::A);
    // A is pressed on a source that is then detached before the first poll, so the press must not
    // come through.
    Input::SetSource(nullptr);
    Input::Poll();
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("No Such Axis"), 0.0f);
}

TEST(KeyCodeTest, NamesRoundTrip) {
    EXPECT_EQ(KeyName(KeyCode::BackQuote), "BackQuote");
    EXPECT_EQ(KeyFromName("Alpha6"), KeyCode::Alpha6);
    EXPECT_EQ(KeyFromName("F12"), KeyCode::F12);
    EXPECT_EQ(KeyFromName("Nope"), std::nullopt);
    // Runs over every code from 1 up to `Count`. A code without a name, or two codes sharing one,
    // would break the round trip, so a newly added key has to get its own name.
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        EXPECT_EQ(KeyFromName(KeyName(static_cast<KeyCode>(i))), static_cast<KeyCode>(i));
    }
}

}  // namespace
