// Per-frame key state the game reads: down this frame, held, up this frame; named axes.
#pragma once

#include <string_view>

#include "engine/input/InputSource.hpp"
#include "engine/input/KeyCode.hpp"

namespace engine {

/// Static input state, sampled from the selected source once a frame (the engine calls Poll at the start
/// of each frame). Without a source no key is ever held.
class Input {
public:
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    /// A named axis. No axes are configured yet: every name reads 0.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    /// Selects the source (nullptr: none). The source must outlive its use.
    static void SetSource(InputSource* source);
    static InputSource* source();
    /// Samples the source: this frame's held keys become the current state.
    static void Poll();
    /// No source, no keys.
    static void Reset();
};

}  // namespace engine
