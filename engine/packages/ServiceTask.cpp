/*
 * Shares one operation's state between copies of a handle, so the service can finish it through
 * its copy while callers watch theirs. Continuations wait in that state until Finish, then go
 * through the engine's queue.
 */
#include "engine/packages/ServiceTask.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

ServiceTask::ServiceTask() : state_(std::make_shared<State>()) {}

ServiceTask::Status ServiceTask::status() const { return state_->status; }
bool ServiceTask::IsCompleted() const { return state_->status != Status::Running; }
bool ServiceTask::IsFaulted() const { return state_->status == Status::Faulted; }
bool ServiceTask::IsCanceled() const { return state_->status == Status::Canceled; }
bool ServiceTask::Result() const { return state_->result; }

void ServiceTask::ContinueWithOnMainThread(std::function<void(const ServiceTask&)> continuation) const {
    if (!continuation) return;
    if (IsCompleted()) {
        // Posted even when already finished, so a continuation never runs inside the call that
        // adds it.
        PostContinuation(std::move(continuation));
    } else {
        state_->continuations.push_back(std::move(continuation));
    }
}

void ServiceTask::Finish(Status status, bool result) const {
    // The first outcome stands, and Running is no outcome.
    if (IsCompleted() || status == Status::Running) return;
    state_->status = status;
    state_->result = result;
    auto continuations = std::move(state_->continuations);
    state_->continuations.clear();
    for (auto& c : continuations) PostContinuation(std::move(c));
}

void ServiceTask::PostContinuation(std::function<void(const ServiceTask&)> continuation) const {
    if (!Engine::HasCurrent()) return;
    // The copy keeps the shared state alive until the continuation has run.
    ServiceTask self = *this;
    Engine::Current().Post([self, fn = std::move(continuation)] { fn(self); });
}

}  // namespace engine
