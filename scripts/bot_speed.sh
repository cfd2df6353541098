#!/usr/bin/env bash
# How many times faster than real time the bot plays headless: runs it over a few stages RUNS
# times and prints, per run and as a range, the simulation time per frame (from the report's
# "timing") and the real-time factor (game seconds played per wall second). The machine's load
# moves the figure, so compare ranges over several runs, never a single one.
#
#   scripts/bot_speed.sh [RUNS]
#
#   BOT_SPEED_EXE     the game (default build/release/app/brannock: measure a release build)
#   BOT_SPEED_SEED    the bot's seed (default 1)
#   BOT_SPEED_STAGES  stages a run (default 3: typical rounds, 10 to 40 monsters alive at once)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-3}"
exe="${BOT_SPEED_EXE:-$root/build/release/app/brannock}"
seed="${BOT_SPEED_SEED:-1}"
stages="${BOT_SPEED_STAGES:-3}"
[ -x "$exe" ] || { echo "bot_speed: no game at $exe (build the release preset first)"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for ((i = 1; i <= runs; i++)); do
  mkdir -p "$work/data$i"
  "$exe" --headless --mute --autoplay --stages "$stages" --seed "$seed" --data-dir "$work/data$i" \
    --report "$work/report$i.json" >/dev/null 2>&1 || { echo "bot_speed: run $i failed"; exit 1; }
done
python3 - "$work" "$runs" <<'PY'
import json, sys
work, runs = sys.argv[1], int(sys.argv[2])
means, factors = [], []
for i in range(1, runs + 1):
    report = json.load(open(f"{work}/report{i}.json"))
    timing = report["timing"]
    game = sum(stage["gameSeconds"] for stage in report["stages"])
    mean_us = timing["simulationMsPerFrame"]["mean"] * 1000.0
    factor = game / timing["wallSeconds"]
    means.append(mean_us)
    factors.append(factor)
    print(f"run {i}: {timing['frames']} frames, {game:.0f} game s in {timing['wallSeconds']:.2f} wall s; "
          f"{mean_us:.1f} us a frame; {factor:.0f} x real time")
print(f"range: {min(means):.1f}-{max(means):.1f} us a frame, {min(factors):.0f}-{max(factors):.0f} x real time "
      f"(300 x needs at most {1e6 / 60 / 300:.1f} us a frame)")
PY
