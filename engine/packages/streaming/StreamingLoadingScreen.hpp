// The world-streaming loading screen: shown while scene tiles load, with an event when loading completes.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"

namespace engine {

/// Shown (enabled) while the streamer loads its tiles. `Complete()` raises `onDone`, whose listeners
/// can all be removed at once.
class StreamingLoadingScreen : public Behaviour {
public:
    Event<> onDone;
    /// Loading has finished: the listeners hear it and the screen hides itself.
    void Complete();
};

}  // namespace engine
