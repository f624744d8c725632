// Progress of a scene load or unload that completes over later frames.
#pragma once

#include <functional>

namespace engine {

/// Shared between the scene manager and whoever waits on it (`co_await op;` in a timed sequence).
/// A load's progress rises over frames and stops at 0.9 while allowSceneActivation is false; once
/// allowed, the scene activates at the start of a later frame and the operation is done (progress 1).
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
    /// Called once when the operation is done (at once if it already is).
    void OnCompleted(std::function<void()> fn);

    // Driven by the scene manager.
    void SetProgress(float p) { progress_ = p; }
    void Complete();

private:
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowSceneActivation_ = true;
    std::function<void()> completed_;
};

}  // namespace engine
