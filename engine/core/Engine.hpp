// The headless runtime: owns the objects, scenes, clocks and stored settings, and steps frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Time.hpp"

namespace engine {

class InputSource;
class RoutineScheduler;
class SceneRuntime;
class SettingsStore;
class World;

/// One engine lives at a time; while it lives it is the current engine that the static facades (Time,
/// SceneManager, Resources, Application, StoredSettings, Input) reach. Its destructor destroys every
/// object (OnDisable, OnDestroy) and resets the static state, so the next engine starts fresh.
///
/// Frame(dt) runs, in order: input poll, posted calls, due scene loads and unloads, Start of new
/// behaviours, fixed steps (each: FixedUpdate, physics hook, fixed-step waits), Update, timed sequences,
/// delayed calls, tween hook, LateUpdate, end-of-frame waits, audio hook, quit handling, the destroy queue, and the
/// stored settings' commit.
class Engine {
public:
    struct Options {
        /// The storage folder (Application::persistentDataPath); settings.db lives in it unless
        /// inMemoryStore.
        std::filesystem::path storageFolder;
        bool inMemoryStore = false;
        /// Resources' content root; empty keeps the default.
        std::filesystem::path contentRoot;
        float fixedDeltaTime = 0.02f;
        /// At most this many fixed steps per frame; the rest of a long frame is dropped.
        int maxFixedStepsPerFrame = 8;
        std::uint32_t randomSeed = 1;
        /// Frames an asynchronous scene load takes to reach 0.9.
        int sceneLoadFrames = 3;
        InputSource* input = nullptr;
    };

    Engine();
    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    /// Runs one frame of dt unscaled seconds.
    void Frame(float dt);

    /// Runs after each fixed step's FixedUpdate with the fixed step length (physics and trigger events).
    void SetPhysicsStep(std::function<void(float)> step);
    /// Runs once a frame after the delayed calls, before LateUpdate (tweens).
    void SetTweenStep(std::function<void()> step);
    /// Runs once a frame after the end-of-frame waits with the unscaled frame time (audio).
    void SetAudioStep(std::function<void(float)> step);
    /// Queues fn for the start of the next frame (after input): how services answer on a later frame.
    void Post(std::function<void()> fn);

    /// Delivers OnApplicationFocus(hasFocus) to every active and enabled behaviour, at once.
    void SetFocus(bool hasFocus);
    /// Delivers OnApplicationPause(paused) likewise.
    void SetPause(bool paused);
    /// True once Application::Quit ran to its end-of-frame handling.
    bool hasQuit() const { return quitDone_; }

    void SetInputSource(InputSource* source);
    SettingsStore& settings() { return *store_; }
    const Options& options() const { return options_; }

    World& world() { return *world_; }
    SceneRuntime& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return *routines_; }
    TimeState& time() { return time_; }

private:
    void AdvanceClock(float dt);
    void RunFixedSteps();
    void RunPosted();
    void HandleQuit();

    Options options_;
    TimeState time_;
    double fixedAccumulator_ = 0.0;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneRuntime> scenes_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::function<void(float)> physicsStep_;
    std::function<void()> tweenStep_;
    std::function<void(float)> audioStep_;
    std::vector<std::function<void()>> posted_;
    bool quitDone_ = false;
};

}  // namespace engine
