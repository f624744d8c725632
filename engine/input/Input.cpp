/*
 * Keeps a single input state for the whole program, advanced one frame by each Poll and read by
 * the getters. Keys and extras come from the source first, then the active rig adds the keys its
 * buttons hold, and the axes and touches advance last from the combined result. Axis reads consult
 * the rig again at the time of the call.
 */
#include "engine/input/Input.hpp"

#include <cassert>

#include "engine/input/InputRig.hpp"

namespace engine {
namespace {

struct State {
    InputSource* source = nullptr;
    KeySet previous;
    KeySet current;
    InputExtras extras;
    InputAxes axes;
    TouchTracker touches;
};

State& S() {
    static State state;
    return state;
}

std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

}  // namespace

// An edge is a difference between two polls, so it stays true until the next Poll however often it
// is asked.
bool Input::GetKeyDown(KeyCode key) { return S().current.test(Index(key)) && !S().previous.test(Index(key)); }
bool Input::GetKey(KeyCode key) { return S().current.test(Index(key)); }
bool Input::GetKeyUp(KeyCode key) { return !S().current.test(Index(key)) && S().previous.test(Index(key)); }
bool Input::anyKey() { return S().current.any(); }
bool Input::anyKeyDown() { return (S().current & ~S().previous).any(); }

float Input::GetAxis(std::string_view name) {
    const float platform = S().axes.Value(name);
    // The rig gets the platform's reading to combine with its own; an axis it lacks yields no
    // value and falls back to that reading.
    if (const InputRig* rig = InputRig::active()) return rig->ReadAxis(name, platform).value_or(platform);
    return platform;
}

float Input::GetAxisRaw(std::string_view name) {
    const float platform = S().axes.RawValue(name);
    if (const InputRig* rig = InputRig::active()) return rig->ReadAxis(name, platform).value_or(platform);
    return platform;
}

InputAxes& Input::axes() { return S().axes; }

int Input::touchCount() { return static_cast<int>(S().touches.touches().size()); }

const Touch& Input::GetTouch(int index) {
    assert(index >= 0 && index < touchCount() && "GetTouch: index out of range");
    return S().touches.touches()[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return S().touches.touches(); }

Vector2 Input::mousePosition() { return S().extras.mousePosition; }

void Input::SetSource(InputSource* source) { S().source = source; }
InputSource* Input::source() { return S().source; }

void Input::Poll(float deltaTime) {
    State& s = S();
    // Must be saved before the keys are replaced, or no edge would show. With the source gone, a
    // held key then reads as up for one frame.
    s.previous = s.current;
    s.current = KeySet{};
    s.extras = InputExtras{};
    if (s.source) {
        s.current = s.source->Poll();
        s.source->PollExtras(s.extras);
    }
    if (InputRig* rig = InputRig::active()) {
        rig->Update(deltaTime, s.extras.tiltAngle);
        // Merged before the axes update, so a touch button emulating Space also drives "Jump".
        s.current |= rig->heldKeys();
    }
    s.axes.Update(s.current, s.extras, deltaTime);
    s.touches.Update(s.extras.touches);
}

void Input::Reset() {
    // The active rig is stored outside State and needs its own reset. Source and rig are only
    // forgotten, not deleted.
    S() = State{};
    InputRig::SetActive(nullptr);
}

}  // namespace engine
