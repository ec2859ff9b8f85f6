#!/usr/bin/env bash
# Runs every benchmark program, reporting medians over repetitions, then the whole-process figures of
# the command line, each beside a peer that does the least the same job needs.
#   bench/run.sh [BIN_DIR] [--processes-only]
set -euo pipefail
bin=${1:-build/bench/bin}
bin=$(cd "$bin" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

if [ "${2:-}" != "--processes-only" ]; then
    for b in "$bin"/bench_*; do
        echo "== $(basename "$b")"
        "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_min_time=0.5
    done
fi

echo "== whole processes (medians; ratio = figure / peer)"
"$here/processes.sh" "$bin"
