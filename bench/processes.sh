#!/usr/bin/env bash
# Whole-process figures of tavistra-cli on a large synthetic report, measured side by side with their
# peers in one run:
#   report html (empty output folder)    beside  cp -r of the finished output
#   report html (existing output folder) beside  report html (empty output folder)
#   report rtf                           beside  report html
#   reading the documents (report check) beside  xmllint --noout of the documents
#   --version, list                      beside  a minimal Qt Core program and a bare `true`
set -euo pipefail
bin=$1
# BENCH_RUNS runs of each command in all, spread over BENCH_ROUNDS rounds.
rounds=${BENCH_ROUNDS:-6}
runs=$(( (${BENCH_RUNS:-30} + rounds - 1) / rounds ))
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

export HOME=$scratch XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
data=$XDG_DATA_HOME/Orlenwick/Tavistra
report=$data/Reports/RPT000001
mkdir -p "$data/Data" "$data/Documents" "$data/Reports"
cp -r "$bin/Images" "$data/Images"
"$bin/make-synthetic-report" "$report" >/dev/null
cli="$bin/tavistra-cli"
"$cli" report html RPT000001 >/dev/null
cp -r "$report/Report" "$scratch/finished-html"
echo "output: $(find "$scratch/finished-html" -type f | wc -l) files, $(du -sh "$scratch/finished-html" | cut -f1);" \
     "documents: $(cat "$report"/*.xml | wc -c) bytes of XML"

json=$scratch/figures.json
measure() { # NAME PREPARE COMMAND
    hyperfine -N --style none --warmup 1 --runs "$runs" --prepare "$2" --export-json "$scratch/$1.json" "$3" \
        >/dev/null 2>&1 || hyperfine --style none --warmup 1 --runs "$runs" --prepare "$2" \
        --export-json "$scratch/$1.json" "$3" >/dev/null
}
none=true
# Alternated in short rounds so that a change of load on the machine falls on both sides alike.
for round in $(seq "$rounds"); do
    measure "html-empty-$round" "rm -rf $report/Report" "$cli report html RPT000001"
    measure "cp-$round" "rm -rf $scratch/copy" "cp -r $scratch/finished-html $scratch/copy"
    measure "html-existing-$round" "$none" "$cli report html RPT000001"
    measure "rtf-empty-$round" "rm -rf $report/Report" "$cli report rtf RPT000001"
    measure "check-$round" "$none" "$cli report check RPT000001"
    measure "xmllint-$round" "$none" "xmllint --noout $(echo "$report"/*.xml)"
    measure "version-$round" "$none" "$cli --version"
    measure "list-$round" "$none" "$cli list --all"
    measure "minimal-$round" "$none" "$bin/minimal-qt-program"
    measure "true-$round" "$none" "true"
done

python3 - "$scratch" <<'PY'
import json, statistics, sys, glob, os
folder = sys.argv[1]
def median(name):
    times = []
    for path in glob.glob(os.path.join(folder, name + "-*.json")):
        times += json.load(open(path))["results"][0]["times"]
    return statistics.median(times) * 1000
pairs = [
    ("report html, empty folder", "html-empty", "cp -r of its output", "cp", 1.5),
    ("report html, existing folder", "html-existing", "report html, empty folder", "html-empty", 1.0),
    ("report rtf, empty folder", "rtf-empty", "report html, empty folder", "html-empty", 1.0),
    ("report check (reads the documents)", "check", "xmllint --noout of the documents", "xmllint", None),
    ("tavistra-cli --version", "version", "minimal Qt Core program", "minimal", 1.5),
    ("tavistra-cli list --all", "list", "minimal Qt Core program", "minimal", None),
    ("minimal Qt Core program", "minimal", "true", "true", None),
]
print(f"{'figure':38} {'median':>9}   {'peer':34} {'median':>9}  {'ratio':>6}  goal")
for name, key, peer, peer_key, goal in pairs:
    a, b = median(key), median(peer_key)
    target = f"<= {goal}" if goal else ""
    print(f"{name:38} {a:8.1f}ms   {peer:34} {b:8.1f}ms  {a / b:6.2f}  {target}")
PY
