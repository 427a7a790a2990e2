#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${TAMOR_TEST_BUILD:-build-test}
jobs=$(nproc)
# -O1 with line tables: sanitizer reports keep file and line, and the build stays quick. The
# benchmarks are left out: no test runs them, and they build in the ordinary build (README).
# The unity build compiles each target's files in groups, which halves the build's time (see
# cmake/Tamor.cmake); the ordinary build (README) compiles file by file.
cmake -S . -B "$build" -G Ninja -DTAMOR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DTAMOR_BENCH=OFF \
  -DTAMOR_UNITY=ON >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Every suite runs its tests in a shuffled order, a new one each run: a test that leans on what
# another left behind fails. The seed is printed so a failure can be replayed with
# TAMOR_TEST_SEED=N scripts/test.sh (GoogleTest takes seeds from 1 to 99999).
seed=${TAMOR_TEST_SEED:-random}
if [ "$seed" = random ]; then seed=$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 )); fi
echo "test order seed: $seed"
export GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
