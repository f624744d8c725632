/*
 * Turns the fingers reported for a frame into touches with a phase and a movement, matched by
 * finger id. Update works in three passes whose order matters: drop the touches that had already
 * ended, move or end the remaining ones, then add the new fingers.
 */
#include "engine/input/Touch.hpp"

#include <algorithm>

namespace engine {
namespace {

const TouchPoint* FindFinger(const std::vector<TouchPoint>& fingers, int id) {
    for (const TouchPoint& f : fingers) {
        if (f.fingerId == id) return &f;
    }
    return nullptr;
}

}  // namespace

void TouchTracker::Update(const std::vector<TouchPoint>& fingers) {
    // Runs first so that an ended touch stays readable until the next update, and so that a finger
    // id that comes back then begins a new touch.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& touch : touches_) {
        const TouchPoint* finger = FindFinger(fingers, touch.fingerId);
        if (!finger) {
            touch.deltaPosition = Vector2::zero();
            touch.phase = TouchPhase::Ended;
            continue;
        }
        // Must be taken before position is overwritten: a finger going from (10, 5) to (13, 5)
        // gives (3, 0) and Moved.
        touch.deltaPosition = finger->position - touch.position;
        touch.position = finger->position;
        touch.phase = touch.deltaPosition == Vector2::zero() ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    for (const TouchPoint& finger : fingers) {
        // Also sees touches added earlier in this loop, so an id listed twice begins one touch.
        const bool known = std::any_of(touches_.begin(), touches_.end(),
                                       [&](const Touch& t) { return t.fingerId == finger.fingerId; });
        if (!known) touches_.push_back(Touch{finger.fingerId, finger.position, Vector2::zero(), TouchPhase::Began});
    }
}

}  // namespace engine
