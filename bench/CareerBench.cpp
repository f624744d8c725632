// A whole career on the default route, played headless as the runner plays it, timed against the game clock.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <sstream>

#include "bench/DriveEngine.hpp"
#include "content/BusDriver.hpp"
#include "content/CareerDriveSteps.hpp"
#include "content/Content.hpp"
#include "content/InterfaceProbe.hpp"
#include "content/RouteChoice.hpp"
#include "content/RouteDrive.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/InputSource.hpp"
#include "engine/packages/ServiceScript.hpp"
#include "game/core/GameController.hpp"
#include "game/core/TitleScreenController.hpp"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
// 54000 frames, or 15 minutes of game time. The frames spent in the menus count towards it too.
constexpr int kMaxFrames = 60 * 60 * 15;

struct Career {
    // Declared before the engine, which is given these keys as its input: members are destroyed in
    // reverse order, so the engine goes first.
    engine::ScriptedInputSource keys;
    std::unique_ptr<engine::Engine> eng;
    int frames = 0;

    // Tests the condition before each frame and once more after the last, running at most limit
    // frames. A condition that is always false simply runs limit frames, which Play() uses as a
    // short wait.
    bool StepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            eng->Frame(kFrame);
            ++frames;
        }
        return done();
    }

    /// Title flow, the default route picked and Ready tapped, then the drive to the confirmed table.
    bool Play(const RouteChoice& route, std::ostream& log) {
        engine::ServiceScript::ResetAll();
        engine::Engine::Options options = bench::DriveEngineOptions(keys);
        // A fixed seed gives every repetition the same random sequence to start from.
        options.randomSeed = 3;
        eng = std::make_unique<engine::Engine>(options);
        content::RegisterAll();
        engine::SceneManager::LoadScene(content::kMainScene);
        const auto menu = [] {
            const GameController* gc = GameController::Instance();
            return gc != nullptr && gc->firstLoginExecuted && TitleScreenController::Instance() &&
                   InterfaceProbe::IsOpen("page MainMenu") && !InterfaceProbe::IsFullScreenLoading();
        };
        // The && chain stops at the first failure, so nothing is pressed before its page is open.
        // The limits are 30 and 10 seconds of game time.
        if (!StepUntil(menu, 1800) || !InterfaceProbe::Press("Career") ||
            !StepUntil([] { return InterfaceProbe::IsOpen("page RouteSelection"); }, 600)) {
            return false;
        }
        for (const std::string& city : {route.from, route.to}) {
            StepUntil([] { return false; }, 2);
            if (!InterfaceProbe::Press(city)) return false;
        }
        StepUntil([] { return false; }, 2);
        if (!InterfaceProbe::Press("Ready")) return false;
        BusDriver driver(keys, log);
        RouteDrive drive(driver, log);
        CareerDriveSteps steps(driver, log, false);
        // The engine advances first, so the drive and the career steps act on the new frame's
        // state, and the driver steps last. The loop continues the count begun in the menus.
        for (; frames < kMaxFrames && !steps.passengers().CareerCompleted(); ++frames) {
            eng->Frame(kFrame);
            drive.Step();
            steps.Step();
            driver.Step(kFrame);
        }
        // Read before the engine is destroyed on the next line, while the career's state still
        // exists.
        const bool done = steps.passengers().CareerCompleted();
        eng.reset();
        engine::ServiceScript::ResetAll();
        return done;
    }
};

void BM_DefaultCareer(benchmark::State& state) {
    const RouteChoice::Result pick = RouteChoice::ResolveFromCatalogue(std::nullopt, std::nullopt);
    if (!pick.choice) {
        state.SkipWithError("no default route");
        return;
    }
    // The log is silenced during the runs and the previous sink is put back after the loop. A
    // failed career therefore breaks out of the loop instead of returning.
    const engine::Log::Sink quiet = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    double simulated = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        Career career;
        std::ostringstream log;
        const auto start = std::chrono::steady_clock::now();
        const bool done = career.Play(*pick.choice, log);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // 36000 frames count as 600 simulated seconds; if they took 20 seconds of wall time,
        // sim_per_wall would be 30.
        simulated += career.frames * static_cast<double>(kFrame);
        if (!done) {
            state.SkipWithError("the career did not complete");
            break;
        }
    }
    engine::Log::SetSink(quiet);
    // The lower bound of 1 keeps the division defined when no iteration was completed.
    state.counters["simulated_s"] = simulated / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["sim_per_wall"] = wall > 0.0 ? simulated / wall : 0.0;
}
// Each repetition plays one whole career, and its time is reported beside the aggregates.
BENCHMARK(BM_DefaultCareer)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(false);

}  // namespace
