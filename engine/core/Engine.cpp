/*
 * Runs the program one frame at a time and owns the services a frame needs. The constructor
 * registers the engine as current, then builds the settings store, routines, world and scenes; the
 * destructor empties them before freeing them. In between, Frame moves the clock and hands control
 * to each service in a fixed order, with optional hooks for physics, tweens and audio. The steps
 * share time_, so the clock has to advance before any of them runs.
 */
#include "engine/core/Engine.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Application.hpp"
#include "engine/core/QualitySettings.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/RoutineScheduler.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/SceneRuntime.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/storage/StoredSettings.hpp"

namespace engine {
namespace {

// A function-local static is initialised on first use, so the slot is valid however early it is
// asked for. Returning a reference lets the constructor and destructor write it.
Engine*& CurrentEngine() {
    static Engine* current = nullptr;
    return current;
}

void ResetStatics() {
    Application::Reset();
    Screen::Reset();
    QualitySettings::Reset();
    Input::Reset();
    SceneManager::sceneLoaded.Clear();
    SceneManager::sceneUnloaded.Clear();
}

}  // namespace

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options) : options_(std::move(options)) {
    assert(!CurrentEngine() && "only one engine may live at a time");
    // Registered before the services are built, so code reached from here on can call Current();
    // world_, scenes_ and routines_ are still null until their own lines below.
    CurrentEngine() = this;
    ResetStatics();
    time_.fixedDeltaTime = options_.fixedDeltaTime;
    Random::InitState(options_.randomSeed);
    Resources::SetContentRoot(options_.contentRoot.empty() ? Resources::DefaultContentRoot() : options_.contentRoot);
    Application::SetPersistentDataPath(options_.storageFolder);
    // An empty storage folder also selects the in-memory store, even when inMemoryStore is false.
    if (options_.inMemoryStore || options_.storageFolder.empty()) {
        store_ = SettingsStore::InMemory();
    } else {
        store_ = SettingsStore::OpenInFolder(options_.storageFolder);
    }
    // StoredSettings gets a raw pointer while store_ keeps ownership, so the destructor has to
    // reset it to nullptr before store_ goes away.
    StoredSettings::Use(store_.get());
    routines_ = std::make_unique<RoutineScheduler>();
    world_ = std::make_unique<World>();
    scenes_ = std::make_unique<SceneRuntime>(options_.sceneLoadFrames);
    Input::SetSource(options_.input);
}

// Objects are destroyed while the world, the routines and the current-engine slot still exist,
// because their OnDisable and OnDestroy may use them. Saving comes afterwards so that settings
// written by those callbacks are kept.
Engine::~Engine() {
    scenes_->DestroyAll();
    world_->FlushDestroyQueue(time_.time);
    routines_->Clear();
    scenes_.reset();
    world_.reset();
    routines_.reset();
    store_->Save();
    StoredSettings::Use(nullptr);
    ResetStatics();
    CurrentEngine() = nullptr;
}

Engine& Engine::Current() {
    assert(CurrentEngine() && "no engine is running");
    return *CurrentEngine();
}

bool Engine::HasCurrent() { return CurrentEngine() != nullptr; }

void Engine::Frame(float dt) {
    assert(dt >= 0.0f && "Frame: dt must not be negative");
    AdvanceClock(dt);
    Input::Poll(time_.unscaledDeltaTime);
    RunPosted();
    scenes_->Step();
    world_->StartPending();
    RunFixedSteps();
    world_->CallUpdate();
    routines_->ResumeFrame();
    routines_->RunInvokes();
    // The hooks are optional, and calling an empty std::function would throw, hence the test.
    if (tweenStep_) tweenStep_();
    world_->CallLateUpdate();
    routines_->ResumeEndOfFrame();
    if (audioStep_) audioStep_(time_.unscaledDeltaTime);
    HandleQuit();
    world_->FlushDestroyQueue(time_.time);
    routines_->Compact();
    store_->CommitFrame();
}

void Engine::AdvanceClock(float dt) {
    ++time_.frameCount;
    time_.unscaledDeltaTime = dt;
    // Only deltaTime and time follow timeScale. With dt 0.1 and timeScale 0.5, time grows by 0.05
    // while unscaledTime and realtime grow by 0.1.
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    time_.realtime += dt;
    // An exponential average, seeded with the first frame's delta.
    time_.smoothDeltaTime = time_.frameCount == 1 ? time_.deltaTime
                                                  : time_.smoothDeltaTime + (time_.deltaTime - time_.smoothDeltaTime) * 0.2f;
}

// Turns a variable frame time into whole fixed steps and carries the remainder over. With a step
// of 0.02, a 0.05 frame runs two steps and keeps 0.01. With the default limit of 8, a 0.25 frame
// runs 0.16 worth of steps, and the fmod below cuts the remaining 0.09 to about 0.01.
void Engine::RunFixedSteps() {
    const double step = time_.fixedDeltaTime;
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    // A small tolerance keeps float deltas that add up to a whole step from missing it.
    while (fixedAccumulator_ + 1e-9 >= step && steps < options_.maxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        time_.fixedTime += step;
        // The flag covers FixedUpdate and the physics hook only; it is down again before routines
        // waiting for the fixed step resume.
        time_.inFixedStep = true;
        world_->CallFixedUpdate();
        if (physicsStep_) physicsStep_(static_cast<float>(step));
        time_.inFixedStep = false;
        routines_->ResumeFixedStep();
    }
    // A frame too long for the clamp drops the rest, so a stall never snowballs.
    if (fixedAccumulator_ >= step) fixedAccumulator_ = std::fmod(fixedAccumulator_, step);
    // The tolerance may start a step that is up to 1e-9 short, which leaves the accumulator
    // slightly negative.
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
}

// The queue is swapped out first, so a call that posts again adds to the emptied posted_ and runs
// next frame, without disturbing this loop.
void Engine::RunPosted() {
    std::vector<std::function<void()>> calls;
    calls.swap(posted_);
    for (auto& fn : calls) fn();
}

// quitDone_ is set before the broadcast and makes this run once per engine. Frame itself does not
// stop on it, so the owner of the loop has to check hasQuit().
void Engine::HandleQuit() {
    if (quitDone_ || !Application::isQuitRequested()) return;
    quitDone_ = true;
    world_->Broadcast([](Behaviour& b) { b.OnApplicationQuit(); });
    store_->Save();
}

void Engine::SetPhysicsStep(std::function<void(float)> step) { physicsStep_ = std::move(step); }
void Engine::SetTweenStep(std::function<void()> step) { tweenStep_ = std::move(step); }
void Engine::SetAudioStep(std::function<void(float)> step) { audioStep_ = std::move(step); }
void Engine::Post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

void Engine::SetFocus(bool hasFocus) {
    Application::SetFocused(hasFocus);
    world_->Broadcast([hasFocus](Behaviour& b) { b.OnApplicationFocus(hasFocus); });
}

void Engine::SetPause(bool paused) {
    Application::SetPaused(paused);
    world_->Broadcast([paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

// options_ is updated as well, so options() keeps reporting the source in use. The pointer is not
// owned.
void Engine::SetInputSource(InputSource* source) {
    options_.input = source;
    Input::SetSource(source);
}

}  // namespace engine
