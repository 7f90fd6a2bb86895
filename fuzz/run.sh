#!/usr/bin/env bash
# Builds the fuzz targets, seeds each one's corpus from the game's assets and fuzz/seeds/, and
# runs them side by side, one worker each, for a while.
# Usage: fuzz/run.sh [seconds per target (default 300)] [target ...] (default: all four).
# Corpora grow in build/fuzz/corpus/<target>; logs and crashing inputs land in
# build/fuzz/logs/ and build/fuzz/artifacts/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash fuzz/install-deps.sh

seconds=${1:-300}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] ||
    targets=(fuzz_asset_loader fuzz_datastore_save fuzz_remote_values fuzz_scripted_input)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}"

out=build/fuzz
# The largest input worth trying, by target: big files are refused elsewhere.
declare -A max_len=([fuzz_asset_loader]=16384 [fuzz_datastore_save]=4096
                    [fuzz_remote_values]=64 [fuzz_scripted_input]=4096)

# Copies the seeds of one target into its corpus (existing finds are kept).
seed() {
    local target=$1 corpus=$out/corpus/$1
    mkdir -p "$corpus"
    case $target in
    fuzz_asset_loader)
        find assets -name '*.scene.json' -o -name '*.template.json' -o -name '*.asset.json' |
            while read -r f; do cp "$f" "$corpus/$(echo "$f" | tr / _)"; done ;;
    fuzz_scripted_input)
        find assets -name '*.input.json' |
            while read -r f; do cp "$f" "$corpus/$(echo "$f" | tr / _)"; done ;;
    fuzz_datastore_save)
        cp fuzz/seeds/datastore-save/* "$corpus/" ;;
    fuzz_remote_values)
        cp fuzz/seeds/remote-values/* "$corpus/"
        # Each remote value text of the shipped configs.
        grep -ho '"[^"]*"' assets/config/*.json | tr -d '"' | while read -r v; do
            printf '%s' "$v" >"$corpus/config-$(printf '%s' "$v" | md5sum | cut -c1-8)"
        done ;;
    esac
}

# The harnesses write every input to a temporary folder: keep that in memory where possible.
[ -d /dev/shm ] && export TMPDIR=/dev/shm

pids=()
for target in "${targets[@]}"; do
    seed "$target"
    mkdir -p "$out/logs" "$out/artifacts/$target"
    "$out/fuzz/$target" "$out/corpus/$target" -dict=fuzz/json.dict \
        -max_total_time="$seconds" -rss_limit_mb=2048 -max_len="${max_len[$target]}" \
        -timeout=10 -print_final_stats=1 -artifact_prefix="$out/artifacts/$target/" \
        >"$out/logs/$target.log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        result=clean
    else
        result="FOUND SOMETHING (see $out/logs/${targets[$i]}.log)"
        status=1
    fi
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/${targets[$i]}.log" |
        grep -o '[0-9]*$' || echo '?')
    echo "${targets[$i]}: $runs runs, $result"
done
exit $status
