/*
 * Chains completion callbacks into one function, which runs them in the order added.
 */
#include "engine/core/AsyncOperation.hpp"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void()> fn) {
    if (!fn) return;
    if (done_) {
        fn();
        return;
    }
    if (!completed_) {
        completed_ = std::move(fn);
        return;
    }
    completed_ = [first = std::move(completed_), second = std::move(fn)] {
        first();
        second();
    };
}

void AsyncOperation::Complete() {
    if (done_) return;
    progress_ = 1.0f;
    done_ = true;
    // done_ is already set, so a callback registered from within `fn` runs at once.
    if (auto fn = std::move(completed_)) fn();
}

}  // namespace engine
