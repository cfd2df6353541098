#!/usr/bin/env bash
# Kills the headless game with SIGKILL at seeded random moments while the bot plays, many times
# over one data directory, then checks the saves after each kill and that the game starts
# cleanly at the end (scripts/kill_test.py says what is checked).
#
#   scripts/kill_test.sh [KILLS] [SEED]     default: 50 kills (the CI form), seed 1
#                                           the long form: scripts/kill_test.sh 1000
#
#   KILL_EXE    the game (default: build/release/app/brannock, else build/dbg/app/brannock)
#   KILL_DIR    the data directory (default: build/kill_test/data; emptied first)
#   KILL_LATE   the latest moment of a kill, in seconds after the start (default 9)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kills="${1:-50}"
seed="${2:-1}"
exe="${KILL_EXE:-}"
if [ -z "$exe" ]; then
  for candidate in "$root/build/release/app/brannock" "$root/build/debug/app/brannock" "$root/build/dbg/app/brannock"; do
    [ -x "$candidate" ] && { exe="$candidate"; break; }
  done
fi
[ -n "$exe" ] && [ -x "$exe" ] || { echo "kill test: build the game first (no brannock found)"; exit 1; }
dir="${KILL_DIR:-$root/build/kill_test/data}"
mkdir -p "$(dirname "$dir")"
echo "kill test: $kills kills, seed $seed, $exe, data in $dir"
exec python3 "$root/scripts/kill_test.py" "$exe" "$kills" "$seed" "$dir" "${KILL_LATE:-9}"
