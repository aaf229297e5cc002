#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: run-fuzzers.sh BUILD_DIR SECONDS
# For each fuzz target: replays its kept regression inputs, then fuzzes a temporary copy of its
# seed corpus for SECONDS. Any crash, sanitizer report or hang fails the run; the input that caused
# it is left in BUILD_DIR/fuzz-artifacts to be kept as a regression case once fixed.
set -euo pipefail

build=${1:?usage: run-fuzzers.sh BUILD_DIR SECONDS}
seconds=${2:?usage: run-fuzzers.sh BUILD_DIR SECONDS}
here=$(cd "$(dirname "$0")" && pwd)
artifacts=$build/fuzz-artifacts
logs=$build/fuzz-logs
mkdir -p "$artifacts" "$logs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for target in wave_reader; do
    binary=$build/tests/fuzz/${target}_fuzz
    if [[ ! -x $binary ]]; then
        echo "run-fuzzers: $binary is not built" >&2
        exit 1
    fi

    regressions=$here/regressions/$target
    if compgen -G "$regressions/*" >/dev/null; then
        echo "== $target: replaying $(find "$regressions" -type f | wc -l) regression inputs"
        "$binary" "$regressions"/*
    fi

    echo "== $target: fuzzing for $seconds s (log: $logs/$target.log)"
    cp -r "$here/corpus/$target" "$work/$target"
    # The fuzzer's progress lines go to the log; only a failure shows them.
    if ! "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
        -dict="$here/$target.dict" -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
        "$work/$target" >"$logs/$target.log" 2>&1; then
        tail -n 80 "$logs/$target.log"
        echo "== $target: the fuzzer found a fault" >&2
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$target.log")
    echo "== $target: no fault in ${runs:-?} runs"
done
