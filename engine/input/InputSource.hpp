// Where key states come from: the runner's or a test's script of presses and releases.
#pragma once

#include <bitset>

#include "engine/input/KeyCode.hpp"

namespace engine {

using KeySet = std::bitset<KeyCodeCount>;

/// Polled once at the start of every frame for the keys held in that frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual KeySet Poll() = 0;
};

/// A source driven by calls: Press holds a key until Release; Tap holds it for the next polled frame only.
class ScriptedInputSource final : public InputSource {
public:
    void Press(KeyCode key);
    void Release(KeyCode key);
    /// Down in the next frame, up in the one after.
    void Tap(KeyCode key);
    void ReleaseAll();
    KeySet Poll() override;

private:
    KeySet held_;
    KeySet tapped_;
};

}  // namespace engine
