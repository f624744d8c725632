// Cost of checking a player's text with every check of the profanity filter, by the text's length.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/packages/ProfanityFilter.hpp"

namespace {

void UseLists() {
    engine::ProfanityFilter::SetLists({"blorf", "zarkle", "snibbet", "bastard", "crap"},
                                      {"com", "net", "org", "info", "co", "uk", "de", "io"});
}

std::string Repeated(const std::string& piece, std::size_t length) {
    std::string text;
    text.reserve(length + piece.size());
    while (text.size() < length) text += piece;
    text.resize(length);
    return text;
}

void Check(benchmark::State& state, const std::string& text) {
    UseLists();
    std::size_t found = 0;
    for (auto _ : state) {
        found = engine::ProfanityFilter::Matches(text, engine::ProfanityCheck::All).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = static_cast<double>(found);
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) * static_cast<long long>(text.size()));
}

// A text as players write it: words, an address, shouting and a punctuation run now and then.
void BM_ProfanityFilterMixedText(benchmark::State& state) {
    Check(state, Repeated("Nice bus, visit www.my-shop.co.uk for MORE liveries!!!! blorf. ",
                          static_cast<std::size_t>(state.range(0))));
}

// The hardest shapes for an address search: one long word, and a chain of labels that no listed
// domain closes.
void BM_ProfanityFilterOneLongWord(benchmark::State& state) {
    Check(state, std::string(static_cast<std::size_t>(state.range(0)), 'a'));
}

void BM_ProfanityFilterOpenLabelChain(benchmark::State& state) {
    Check(state, Repeated("ab.", static_cast<std::size_t>(state.range(0))));
}

}  // namespace

BENCHMARK(BM_ProfanityFilterMixedText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProfanityFilterOneLongWord)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProfanityFilterOpenLabelChain)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
