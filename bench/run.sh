#!/usr/bin/env bash
# Runs every benchmark program, reporting medians over repetitions.
set -euo pipefail
bin=${1:-build/bench/bin}
for b in "$bin"/bench_*; do
    echo "== $(basename "$b")"
    "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_min_time=0.5
done
