#!/usr/bin/env bash
# Lets the bot play stage after stage headless for a while and watches the process: resident
# memory (RSS, from /proc) and the frame times the game logs when run with --timing-every, each
# sampled once a minute. Writes a table (soak.tsv), a plot of both (soak.png) and a verdict:
# memory must stay flat after the warm-up (under 1 % growth) and frame time must not creep.
#
#   scripts/soak.sh MINUTES [OUT_DIR]
#
#   SOAK_EXE        the game to run (default build/release/app/brannock; the asan build's binary
#                   for a sanitizer soak: then any sanitizer report fails the run)
#   SOAK_SAMPLE     seconds between samples (default 60)
#   SOAK_WARMUP     samples ignored as warm-up (default 3)
#   SOAK_SEED       the bot's seed (default 3)
set -euo pipefail
{
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes="${1:?usage: soak.sh MINUTES [OUT_DIR]}"
out="${2:-$root/build/soak}"
exe="${SOAK_EXE:-$root/build/release/app/brannock}"
sample="${SOAK_SAMPLE:-60}"
warmup="${SOAK_WARMUP:-3}"
seed="${SOAK_SEED:-3}"
[ -x "$exe" ] || { echo "soak: no game at $exe (build it first)"; exit 1; }

mkdir -p "$out"
rm -rf "$out/data"
mkdir -p "$out/data"
# Frame times over each stretch of about 20 s of game time; the sample takes the latest line.
"$exe" --headless --mute --autoplay --stages 1000000 --seed "$seed" --data-dir "$out/data" \
  --timing-every 1200 >"$out/game.out" 2>"$out/game.err" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

printf 'minute\trss_kb\tframe\tmean_ms\tp99_ms\tmax_ms\n' >"$out/soak.tsv"
samples=$(awk -v m="$minutes" -v s="$sample" 'BEGIN{printf "%d", m*60/s}')
for ((i = 1; i <= samples; i++)); do
  sleep "$sample"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "soak: the game ended after $i sample(s)"; break
  fi
  rss="$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")"
  line="$(grep -a '^\[info\] timing: ' "$out/game.err" | tail -1 || true)"
  # "timing: frame F, last N frames: mean A ms, p99 B ms, max C ms"
  read -r frame mean p99 max < <(sed -E 's/.*frame ([0-9]+), last [0-9]+ frames: mean ([0-9.]+) ms, p99 ([0-9.]+) ms, max ([0-9.]+) ms.*/\1 \2 \3 \4/' <<<"${line:-frame 0, last 0 frames: mean 0 ms, p99 0 ms, max 0 ms}")
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$(awk -v i="$i" -v s="$sample" 'BEGIN{printf "%.1f", i*s/60}')" "$rss" "$frame" "$mean" "$p99" "$max" >>"$out/soak.tsv"
done
kill -INT "$pid" 2>/dev/null || true
rc=0
wait "$pid" || rc=$?
trap - EXIT

python3 "$root/scripts/soak_plot.py" "$out/soak.tsv" "$out/soak.png" "$warmup" | tee "$out/verdict.txt"
verdict=${PIPESTATUS[0]}
if grep -aqE '^(==[0-9]+==ERROR|.*runtime error:|SUMMARY: (Address|Undefined|Leak)Sanitizer)' "$out/game.err"; then
  echo "soak: sanitizer report in $out/game.err"
  grep -aE '^(==[0-9]+==ERROR|.*runtime error:|SUMMARY)' "$out/game.err" | head -5
  exit 1
fi
# SIGINT ends the run as a closed window does; anything else is a fault.
if [ "$rc" -ne 0 ] && [ "$rc" -ne 130 ]; then echo "soak: the game exited with $rc"; exit 1; fi
exit "$verdict"
}
