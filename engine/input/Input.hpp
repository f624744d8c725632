// Per-frame input the game reads: keys down, held and up this frame; named axes; touches; the pointer.
#pragma once

#include <string_view>
#include <vector>

#include "engine/input/InputAxes.hpp"
#include "engine/input/InputSource.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/input/Touch.hpp"

namespace engine {

/// Static input state, sampled from the selected source once a frame (the engine calls Poll at the start
/// of each frame). Without a source no key is held, no finger is down and every axis rests.
///
/// While a touch-input rig is active (InputRig::SetActive), the keys its pressed buttons emulate read as
/// held like keyboard keys, and an axis the rig configures reads through the rig (its controls and its
/// scale added to the platform's axis); other axes read the platform's axes alone.
class Input {
public:
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    /// A named axis, smoothed; an unknown name reads 0.
    static float GetAxis(std::string_view name);
    /// A named axis without smoothing; an unknown name reads 0.
    static float GetAxisRaw(std::string_view name);
    /// The platform's axis configuration, to add axes or change how one is read.
    static InputAxes& axes();

    static int touchCount();
    /// The touch at `index` (0 .. touchCount() - 1), in the order the fingers came down.
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();
    static Vector2 mousePosition();

    /// Selects the source (nullptr: none). The source must outlive its use.
    static void SetSource(InputSource* source);
    static InputSource* source();
    /// Samples the source for a frame of `deltaTime` unscaled seconds: this frame's held keys become the
    /// current state, axes move, touches advance their phases and the active rig's controls update.
    static void Poll(float deltaTime = 1.0f / 60.0f);
    /// No source, no keys, no touches, the standard axes, no active rig.
    static void Reset();
};

}  // namespace engine
