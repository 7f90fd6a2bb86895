#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and opens it in a window (the first scene
# of assets/BuildScenes.json, the presentation demo). Extra arguments go to climb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/ccache-env.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target climb
exec build/release/app/climb "$@"
