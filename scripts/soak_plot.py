#!/usr/bin/env python3
"""Reads a soak table (minute, rss_kb, frame, mean_ms, p99_ms, max_ms), draws memory and frame
time over the run with gnuplot, and judges it: after the warm-up samples, resident memory must
grow by under 1 % and the mean frame time of the last third must stay within 25 % of the first
third's (the machine is shared, so single samples are noisy; a creep shows as a trend).

    soak_plot.py TABLE.tsv OUT.png [WARMUP_SAMPLES]

Exit code 0 when both hold, 1 when one does not, 2 when there are too few samples to judge."""
import subprocess
import sys


def main():
    table, png = sys.argv[1], sys.argv[2]
    warmup = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    rows = []
    with open(table) as f:
        next(f)
        for line in f:
            parts = line.split()
            if len(parts) == 6 and parts[1].isdigit():
                rows.append([float(p) for p in parts])
    steady = rows[warmup:]
    if len(steady) < 3:
        print(f"soak: {len(rows)} sample(s), too few to judge after {warmup} warm-up sample(s)")
        return 2
    rss0, rss1 = steady[0][1], steady[-1][1]
    peak = max(r[1] for r in steady)
    growth = (rss1 - rss0) / rss0 * 100.0
    third = max(1, len(steady) // 3)
    first = sum(r[3] for r in steady[:third]) / third
    last = sum(r[3] for r in steady[-third:]) / third
    creep = (last - first) / first * 100.0 if first > 0 else 0.0
    p99_first = sum(r[4] for r in steady[:third]) / third
    p99_last = sum(r[4] for r in steady[-third:]) / third
    print(f"samples: {len(rows)} ({warmup} warm-up), frames: {int(rows[-1][2])}")
    print(f"memory after warm-up: {rss0 / 1024:.1f} MiB -> {rss1 / 1024:.1f} MiB (peak {peak / 1024:.1f} MiB), growth {growth:+.2f} %")
    print(f"mean frame time, first third {first:.4f} ms, last third {last:.4f} ms ({creep:+.1f} %); p99 {p99_first:.4f} -> {p99_last:.4f} ms")
    ok = growth < 1.0 and creep < 25.0
    print("verdict: " + ("flat memory, no frame-time creep" if ok else "FAILED: " +
                         ", ".join(x for x, bad in (("memory grows", growth >= 1.0), ("frame time creeps", creep >= 25.0)) if bad)))
    script = f"""
set terminal png size 1000,700 font "DejaVu Sans,11"
set output '{png}'
set multiplot layout 2,1 title "Soak: the bot playing stage after stage, headless"
set grid
set xlabel "minutes"
set ylabel "RSS (MiB)"
set key left top
set arrow from {steady[0][0]}, graph 0 to {steady[0][0]}, graph 1 nohead dashtype 2
plot '{table}' using 1:($2/1024) with linespoints pt 7 ps 0.5 title "resident memory"
unset arrow
set ylabel "simulation ms per frame"
set logscale y
plot '{table}' using 1:4 with linespoints pt 7 ps 0.5 title "mean", '' using 1:5 with linespoints pt 7 ps 0.5 title "p99", '' using 1:6 with points pt 1 title "max"
unset multiplot
"""
    subprocess.run(["gnuplot"], input=script, text=True, check=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
