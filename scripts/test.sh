#!/usr/bin/env bash
# Sets up, builds the debug configuration (warnings are errors) and runs the whole test suite.
# With "asan" as the first argument it uses the sanitizer build instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
preset="${1:-debug}"
bash scripts/setup.sh
jobs="$(nproc)"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
