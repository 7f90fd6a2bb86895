#!/usr/bin/env bash
# Installs what the fuzz preset needs beyond scripts/install-deps.sh: clang and its runtime
# (libFuzzer, the sanitizers). Not part of CI. Safe to run again.
set -euo pipefail
exec bash "$(dirname "$0")/../scripts/install-deps.sh" clang libclang-rt-14-dev
