/*
 * Turns calls made between frames into the input of the next poll. Held keys, axis values,
 * fingers, pointer and tilt persist from poll to poll, while taps are kept in a set of their own
 * because Poll uses them up.
 */
#include "engine/input/InputSource.hpp"

#include <algorithm>

namespace engine {
namespace {
std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
}  // namespace

void ScriptedInputSource::Press(KeyCode key) { held_.set(Index(key)); }

void ScriptedInputSource::Release(KeyCode key) {
    held_.reset(Index(key));
    // Also cancels a tap not yet polled, which then never shows as a key press.
    tapped_.reset(Index(key));
}

void ScriptedInputSource::Tap(KeyCode key) { tapped_.set(Index(key)); }

void ScriptedInputSource::ReleaseAll() {
    held_.reset();
    tapped_.reset();
}

void ScriptedInputSource::SetAxis(const std::string& name, float value) { extras_.axes[name] = value; }

void ScriptedInputSource::ClearAxis(const std::string& name) { extras_.axes.erase(name); }

void ScriptedInputSource::TouchAt(int fingerId, Vector2 position) {
    auto& touches = extras_.touches;
    auto it = std::find_if(touches.begin(), touches.end(), [&](const TouchPoint& t) { return t.fingerId == fingerId; });
    if (it == touches.end()) {
        // New fingers go to the end and moved ones keep their place, so the list stays in the
        // order they came down.
        touches.push_back({fingerId, position});
    } else {
        it->position = position;
    }
}

void ScriptedInputSource::LiftTouch(int fingerId) {
    std::erase_if(extras_.touches, [&](const TouchPoint& t) { return t.fingerId == fingerId; });
}

void ScriptedInputSource::SetMousePosition(Vector2 position) { extras_.mousePosition = position; }

void ScriptedInputSource::SetTilt(float degrees) { extras_.tiltAngle = degrees; }

KeySet ScriptedInputSource::Poll() {
    // Several taps of one key between two polls merge into one. A key both held and tapped stays
    // down afterwards, since only the tap is cleared.
    KeySet state = held_ | tapped_;
    tapped_.reset();
    return state;
}

void ScriptedInputSource::PollExtras(InputExtras& extras) { extras = extras_; }

}  // namespace engine
