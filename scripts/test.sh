#!/usr/bin/env bash
# Installs what is missing, then builds the optimised and the sanitizer build and runs the whole
# test suite in each. Usage: scripts/test.sh [release|asan ...] (default: both).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/ccache-env.sh

jobs=$(nproc)
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(release asan)

for preset in "${presets[@]}"; do
    echo "== $preset: configure and build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "== $preset: tests"
    ctest --preset "$preset" -j "$jobs"
    if [ "$preset" = release ]; then
        bash scripts/check-size.sh build/release
    fi
done
