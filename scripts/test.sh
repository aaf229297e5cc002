#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Audelo and runs every test: the licence lines, the full suite, the checks of the Debian
# packages, the wave engine under ThreadSanitizer, and the WAV reader fuzzer for a bounded time.
# Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh --tests

jobs=$(nproc)
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$jobs}
passed=0

# Runs one ctest preset and adds its tests to the count; any failure ends the script.
run_ctest() {
    local log
    log=$(mktemp)
    ctest --preset "$1" --timeout "$2" | tee "$log"
    passed=$((passed + $(sed -n 's/.* tests failed out of \([0-9][0-9]*\)$/\1/p' "$log")))
    rm -f "$log"
}

echo "== Licence lines"
./scripts/check-spdx.sh
passed=$((passed + 1))

echo "== Full build and test suite"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
run_ctest default 300

echo "== Debian packages"
./scripts/check-packages.sh build/default
passed=$((passed + 1))

echo "== Wave engine under ThreadSanitizer"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
run_ctest tsan 600

echo "== WAV reader fuzzing (AddressSanitizer, UndefinedBehaviorSanitizer)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
./tests/fuzz/run-fuzzers.sh build/fuzz "${AUDELO_FUZZ_SECONDS:-60}"
passed=$((passed + 1))

echo "all: $passed passed, 0 failed"
