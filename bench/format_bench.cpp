// The HUD formats these every frame: the hint count and the play timer.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/text/composite_format.h"
#include "runtime/text/culture.h"

namespace {

void BM_FormatGroupedCount(benchmark::State& state) {
    // The culture is looked up once, outside the loop, so only the formatting is timed.
    const rt::Culture& culture = *rt::Culture::Find("de-DE");
    int value = 1204;
    for (auto _ : state) {
        auto r = rt::Format(culture, "{0:n0}", {value});
        benchmark::DoNotOptimize(r);
        ++value;
    }
}
BENCHMARK(BM_FormatGroupedCount);

void BM_FormatTimer(benchmark::State& state) {
    const rt::Culture& culture = *rt::Culture::Find("en-US");
    int s = 0;
    for (auto _ : state) {
        // Splits a running count of seconds into hours, minutes and seconds: s = 3725 gives 1,
        // then 62 % 60 = 2, then 5.
        auto r = rt::Format(culture, "{0:00}:{1:00}:{2:00}", {s / 3600, s / 60 % 60, s % 60});
        benchmark::DoNotOptimize(r);
        ++s;
    }
}
BENCHMARK(BM_FormatTimer);

// The same with a buffer kept across frames: no allocation per call.
void BM_FormatTimerReusedBuffer(benchmark::State& state) {
    const rt::Culture& culture = *rt::Culture::Find("en-US");
    std::string out;
    int s = 0;
    for (auto _ : state) {
        const rt::FormatArg args[] = {s / 3600, s / 60 % 60, s % 60};
        // Empties the text but leaves the string's capacity in place, which is what lets the next
        // round write without asking for memory.
        out.clear();
        rt::FormatTo(out, culture, "{0:00}:{1:00}:{2:00}", args);
        benchmark::DoNotOptimize(out.data());
        ++s;
    }
}
BENCHMARK(BM_FormatTimerReusedBuffer);

void BM_FormatPercentDouble(benchmark::State& state) {
    const rt::Culture& culture = *rt::Culture::Find("fr-FR");
    double v = 0.1235;
    for (auto _ : state) {
        auto r = rt::Format(culture, "{0:P1}", {v});
        benchmark::DoNotOptimize(r);
        // A tiny step gives each round a new input while the text hardly changes: 1000 rounds move
        // v by 0.0001, a hundredth of a percent.
        v += 1e-7;
    }
}
BENCHMARK(BM_FormatPercentDouble);

}  // namespace
