#!/usr/bin/env bash
# Runs the bot over many seeds on each map with each character, headless, and writes a balance
# report with plots (PNG) beside it: rounds reached, kills per round, damage taken, gains per
# stage and cards picked, compared with the balance intent in content/README.md.
#
#   scripts/balance_report.sh [SEEDS] [OUT_DIR]     default: 3 seeds, build/balance
#
#   BALANCE_EXE    the game (default build/release/app/brannock)
#   BALANCE_JOBS   games at once (default 3)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seeds="${1:-3}"
out="${2:-$root/build/balance}"
exe="${BALANCE_EXE:-$root/build/release/app/brannock}"
[ -x "$exe" ] || { echo "balance report: no game at $exe (build the release preset first)"; exit 1; }
command -v gnuplot >/dev/null || bash "$root/scripts/setup.sh" --plots
exec python3 "$root/scripts/balance_report.py" "$exe" "$root/content" "$out" "$seeds" "${BALANCE_JOBS:-3}"
