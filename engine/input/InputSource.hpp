// Where input comes from: the runner's or a test's script of keys, axis values, touches and tilt.
#pragma once

#include <bitset>
#include <map>
#include <string>
#include <vector>

#include "engine/input/KeyCode.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

using KeySet = std::bitset<KeyCodeCount>;

/// A finger on the screen as the device reports it: an id that stays the same while the finger is down,
/// and its screen position in pixels.
struct TouchPoint {
    int fingerId = 0;
    Vector2 position;
};

/// Everything but keys that a source reports for one frame.
struct InputExtras {
    /// Named axes whose value the source sets directly (analog pedals, mouse motion); they replace the
    /// key-driven value of a platform axis of that name.
    std::map<std::string, float, std::less<>> axes;
    /// Fingers down this frame. A finger missing from the list has been lifted.
    std::vector<TouchPoint> touches;
    Vector2 mousePosition;
    /// Sideways tilt of the device in degrees, positive to the right.
    float tiltAngle = 0.0f;
};

/// Polled once at the start of every frame for the keys held in that frame, then for the rest.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual KeySet Poll() = 0;
    /// The frame's axis values, touches, pointer and tilt. A source without any leaves them empty.
    virtual void PollExtras(InputExtras& extras) { extras = InputExtras{}; }
};

/// A source driven by calls: Press holds a key until Release; Tap holds it for the next polled frame only.
/// Axis values, fingers, the pointer and the tilt stay as set until changed.
class ScriptedInputSource final : public InputSource {
public:
    void Press(KeyCode key);
    void Release(KeyCode key);
    /// Down in the next frame, up in the one after.
    void Tap(KeyCode key);
    void ReleaseAll();

    /// Sets a named axis directly (for example "Fire2" to 0.6); it keeps that value until cleared.
    void SetAxis(const std::string& name, float value);
    void ClearAxis(const std::string& name);
    /// Puts a finger down at a position, or moves it there when it is already down.
    void TouchAt(int fingerId, Vector2 position);
    void LiftTouch(int fingerId);
    void SetMousePosition(Vector2 position);
    void SetTilt(float degrees);

    KeySet Poll() override;
    void PollExtras(InputExtras& extras) override;

private:
    KeySet held_;
    KeySet tapped_;
    InputExtras extras_;
};

}  // namespace engine
