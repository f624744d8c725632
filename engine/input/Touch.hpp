// Touches on the screen with their phase, tracked from one frame's fingers to the next.
#pragma once

#include <vector>

#include "engine/input/InputSource.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    /// Movement since the last frame, in pixels.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

/// Turns each frame's list of fingers into touches: a new finger begins, a finger that moved has moved,
/// one that did not is stationary, and a lifted finger is reported once more as ended, then dropped.
/// Touches keep the order in which their fingers came down.
class TouchTracker {
public:
    void Update(const std::vector<TouchPoint>& fingers);
    const std::vector<Touch>& touches() const { return touches_; }
    void Clear() { touches_.clear(); }

private:
    std::vector<Touch> touches_;
};

}  // namespace engine
