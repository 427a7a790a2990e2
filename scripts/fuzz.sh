#!/usr/bin/env bash
# Runs one fuzz target (a folder of tests/fuzz) with libFuzzer for SECONDS on its corpus:
#   scripts/fuzz.sh NAME SECONDS [more libFuzzer options]
# Builds it first with clang and the sanitizers in build-fuzz. The corpus in the repository is
# only read; the inputs libFuzzer finds go to build-fuzz/corpus/NAME, and a crash lands in
# build-fuzz/crashes/NAME (mend the reader, then copy the crash file into the target's corpus so
# that the replay suite keeps it mended).
set -euo pipefail
if [[ $# -lt 2 ]]; then
  echo "usage: $0 NAME SECONDS [libFuzzer options]" >&2
  exit 2
fi
name=$1
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
corpus=$root/tests/fuzz/$name/corpus
[[ -d $corpus ]] || { echo "no fuzz target $name (tests/fuzz/$name/corpus)" >&2; exit 2; }

if [[ ! -f $build/CMakeCache.txt ]]; then
  # The libraries are instrumented for coverage, so libFuzzer sees into the readers they hold.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link \
    -DTAMOR_SANITIZE=ON -DTAMOR_FUZZ=ON -DTAMOR_BENCH=OFF -DTAMOR_UNITY=ON
fi
cmake --build "$build" -j "${FUZZ_JOBS:-3}" --target "${name}_fuzzer"

scratch=$build/corpus/$name
crashes=$build/crashes/$name
mkdir -p "$scratch" "$crashes"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/support/lsan.supp}
cd "$crashes"
# New inputs go to the first folder only; the repository's corpus is read as seeds.
exec "$build/tests/fuzz/$name/${name}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$crashes/" -print_final_stats=1 "$@" "$scratch" "$corpus"
