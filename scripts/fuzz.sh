#!/usr/bin/env bash
# Runs every fuzz target of fuzz/ (built with clang into build-asan/) at once, each for
# the given number of seconds (default 25). Each target starts from the seed inputs it
# writes itself; the inputs it finds stay in build-asan/fuzz-corpus/<target>/ for the
# next run. A crash, a sanitizer finding or a failed check fails the run and leaves the
# input in build-asan/fuzz-findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-25}
source scripts/sanitized.sh

mkdir -p build-asan/fuzz-findings
names=() pids=()
for target in build-asan/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus=build-asan/fuzz-corpus/$name
    mkdir -p "$corpus"
    TRELVO_FUZZ_SEEDS=$corpus "$target"
    "$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="build-asan/fuzz-findings/$name-" "$corpus" >"build-asan/fuzz-findings/$name.log" 2>&1 &
    names+=("$name") pids+=($!)
done

status=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        echo "${names[$i]}: $(grep -a -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build-asan/fuzz-findings/${names[$i]}.log" | grep -o '[0-9]*$') inputs, no finding"
    else
        status=1
        echo "${names[$i]}: FINDING"
        tail -n 60 "build-asan/fuzz-findings/${names[$i]}.log"
    fi
done
exit $status
