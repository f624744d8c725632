// Listener lists of the interface widgets: clicks, value changes and end of editing.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Event.hpp"

namespace engine {

/// An ordered list of listeners taking Args. Listeners run in the order they were added; a listener may
/// add or remove listeners while the list runs: removed ones do not run, added ones run from the next
/// Invoke on.
///
/// Copying (cloning a widget) gives an empty list: listeners added at run time capture their own
/// targets and are never carried over to a copy.
template <class... Args>
class ActionEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    ActionEvent() = default;
    ActionEvent(const ActionEvent&) {}
    ActionEvent& operator=(const ActionEvent&) {
        listeners_.Clear();
        return *this;
    }

    /// Adds a listener; the id removes it again.
    ListenerId AddListener(Listener fn) { return listeners_.Add(std::move(fn)); }
    /// Removes one listener; an unknown id is ignored.
    void RemoveListener(ListenerId id) { listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    /// Runs every listener in order with the given arguments.
    void Invoke(Args... args) { listeners_(args...); }

private:
    Event<Args...> listeners_;
};

}  // namespace engine
