#include <benchmark/benchmark.h>

#include <QString>

// Placeholder measure of text formatting until the real benchmarks arrive.
static void BM_NumberText(benchmark::State& state)
{
    double x = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QString::number(x, 'g', 17));
        x += 1.0;
    }
}
BENCHMARK(BM_NumberText);
