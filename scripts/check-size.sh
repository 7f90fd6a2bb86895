#!/usr/bin/env bash
# Prints what the game costs to ship, the stripped executable (and its window module) plus the
# asset folder, and fails above the budget. Usage: scripts/check-size.sh [build dir]
# (default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build/release}"
budget=5000000 # bytes

stripped=$(mktemp -d)
trap 'rm -rf "$stripped"' EXIT
total=0
for file in "$build_dir"/app/climb "$build_dir"/app/*.so; do
    [ -f "$file" ] || continue
    strip -o "$stripped/$(basename "$file")" "$file"
    size=$(stat -c %s "$stripped/$(basename "$file")")
    printf 'ship size: %-24s %9d bytes (stripped)\n' "$(basename "$file")" "$size"
    total=$((total + size))
done
assets=$(find assets -type f -printf '%s\n' | awk '{ sum += $1 } END { print sum + 0 }')
printf 'ship size: %-24s %9d bytes\n' "assets/" "$assets"
total=$((total + assets))
awk -v total="$total" -v budget="$budget" \
    'BEGIN { printf "ship size: total %d bytes (%.2f MB) of %.2f MB\n", total, total / 1e6, budget / 1e6 }'
if [ "$total" -gt "$budget" ]; then
    echo "ship size: over budget by $((total - budget)) bytes" >&2
    exit 1
fi
