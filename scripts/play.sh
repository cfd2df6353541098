#!/usr/bin/env bash
# Sets up, builds the release game and starts it. Extra arguments go to the game
# (for example: scripts/play.sh --mute, or scripts/play.sh --headless --frames 600).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target brannock
exec "$root/build/release/app/brannock" "$@"
