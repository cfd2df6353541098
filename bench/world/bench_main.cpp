// One entry point for every benchmark of the world seams in this folder.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
