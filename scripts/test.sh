#!/usr/bin/env bash
# Builds Audelo and runs every test: the full suite, the wave engine under ThreadSanitizer,
# and the WAV reader fuzzer for a bounded time. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc)
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$jobs}

echo "== Full build and test suite"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default --timeout 300

echo "== Wave engine under ThreadSanitizer"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan --timeout 600

echo "== WAV reader fuzzing (AddressSanitizer, UndefinedBehaviorSanitizer)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
./tests/fuzz/run-fuzzers.sh build/fuzz "${AUDELO_FUZZ_SECONDS:-60}"
