// How the local services answer on later frames: posting onto the engine's main-thread queue.
#pragma once

#include <functional>

namespace engine::detail {

/// Runs fn at the start of the frame `frames` frames from now (1: the next frame), through
/// Engine::Post; nothing happens without a current engine.
void PostAfterFrames(int frames, std::function<void()> fn);

}  // namespace engine::detail
