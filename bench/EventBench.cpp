// Cost of raising a message through the event bus, against calling the same handlers directly.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "bench/BenchMain.hpp"
#include "game/core/EventManager.hpp"

namespace {

// Measures what the event bus adds to a message by delivering the same Tick to the same Counter
// handlers through EventManager and through a plain list of std::function. Each timed iteration is
// one full delivery, so with 8 listeners it covers 8 handler calls. Handlers hold the address of a
// Counter, so the counters must outlive their registrations.
struct Tick final : GameEvent {
    int value = 0;
};

class Counter {
public:
    void OnTick(const Tick& e) { total_ += e.value; }
    long long total() const { return total_; }

private:
    long long total_ = 0;
};

// One raise delivered to state.range(0) listeners.
void BM_EventManagerTrigger(benchmark::State& state) {
    EventManager::RemoveAllListeners();
    // Sized once and never grown, because a reallocation would invalidate the addresses registered
    // below.
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    for (Counter& counter : counters) {
        EventManager::AddListener<Tick>(&counter, &Counter::OnTick);
    }
    Tick tick;
    tick.value = 1;
    for (auto _ : state) {
        EventManager::TriggerEvent(tick);
        benchmark::ClobberMemory();
    }
    // Reading a total keeps the handlers' additions observable. front() needs at least one
    // listener, which the registered arguments 1 and 8 provide.
    benchmark::DoNotOptimize(counters.front().total());
    // Registrations are made through static calls and would otherwise outlive the local counters
    // they point to.
    EventManager::RemoveAllListeners();
}

// Baseline: the same handlers called through std::function, without the bus.
void BM_DirectFunctionCall(benchmark::State& state) {
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    std::vector<std::function<void(const Tick&)>> handlers;
    for (Counter& counter : counters) {
        handlers.emplace_back([&counter](const Tick& e) { counter.OnTick(e); });
    }
    Tick tick;
    tick.value = 1;
    for (auto _ : state) {
        for (const auto& handler : handlers) {
            handler(tick);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters.front().total());
}

}  // namespace

BENCHMARK(BM_DirectFunctionCall)->Arg(1)->Arg(8);
BENCHMARK(BM_EventManagerTrigger)->Arg(1)->Arg(8);

static const bool eventBaseline = bench::CompareWithBaseline("BM_EventManagerTrigger", "BM_DirectFunctionCall");
