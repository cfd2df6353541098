#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: by default under the address and
# undefined-behaviour sanitizers (assertions on, warnings are errors, benchmarks compiled too),
# which is what CI runs. "debug" as the first argument uses the plain debug build instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
preset="${1:-asan}"
bash scripts/setup.sh
jobs="$(nproc)"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
