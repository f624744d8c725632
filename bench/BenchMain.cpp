// Benchmark entry point: the console report, followed by each benchmark's ratio to its baseline.
#include "bench/BenchMain.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace bench {
namespace {

std::vector<std::pair<std::string, std::string>>& Pairs() {
    static std::vector<std::pair<std::string, std::string>> pairs;
    return pairs;
}

// Keeps the per-iteration real time of every run (the median when repetitions are asked for)
// and prints time ratios of the compared families once the run is over.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median") {
                continue;
            }
            times_[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [family, baseline] : Pairs()) {
            PrintRatios(family, baseline);
        }
    }

private:
    void PrintRatios(const std::string& family, const std::string& baseline) const {
        for (const auto& [name, time] : times_) {
            if (name.rfind(family, 0) != 0) {
                continue;
            }
            const std::string args = name.substr(family.size());
            auto base = times_.find(baseline + args);
            if (base == times_.end() || base->second <= 0.0) {
                continue;
            }
            std::printf("ratio %s / %s = %.2f\n", name.c_str(), base->first.c_str(), time / base->second);
        }
    }

    std::map<std::string, double> times_;
};

}  // namespace

bool CompareWithBaseline(const std::string& family, const std::string& baseline) {
    Pairs().emplace_back(family, baseline);
    return true;
}

}  // namespace bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
