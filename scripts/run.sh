#!/usr/bin/env bash
# Installs what is missing, builds, and runs tamor with the given options.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${TAMOR_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target tamor tamor-sim 2>/dev/null || cmake --build "$build" -j "$(nproc)" --target tamor
exec "$build/app/tamor" "$@"
