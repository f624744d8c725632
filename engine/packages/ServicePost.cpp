/*
 * Delays a callback by posting it again each frame until one is left.
 */
#include "engine/packages/ServicePost.hpp"

#include "engine/core/Engine.hpp"

namespace engine::detail {

void PostAfterFrames(int frames, std::function<void()> fn) {
    if (!Engine::HasCurrent() || !fn) return;
    if (frames <= 1) {
        Engine::Current().Post(std::move(fn));
        return;
    }
    // With frames 3, two wrappers run before fn is posted.
    Engine::Current().Post([frames, fn = std::move(fn)]() mutable { PostAfterFrames(frames - 1, std::move(fn)); });
}

}  // namespace engine::detail
