// The one entry point of the interface benchmarks (every other file here only registers benchmarks).
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
