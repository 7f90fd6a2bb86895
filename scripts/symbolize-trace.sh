#!/usr/bin/env bash
# Resolves a stack trace of the log (engine/log/StackTrace.h) to function names and source lines.
# Usage: scripts/symbolize-trace.sh [--build <dir>] < trace.txt
# Each module is looked up at the path the trace names or, with --build, by file name under
# <dir> (the unstripped build the shipped binary was stripped from). A module whose build id
# differs from the trace's is refused: its addresses would name the wrong code.
set -euo pipefail

build_dir=""
if [ "${1:-}" = "--build" ]; then
    build_dir="$2"
    shift 2
fi

build_id() {
    readelf -n "$1" 2>/dev/null | awk '/Build ID:/ { print $3; exit }'
}

trace=$(cat)
declare -A wanted_id
while read -r word path label id; do
    [ "$word" = module ] && [ "$label" = build-id ] && wanted_id["$path"]="$id"
done <<<"$trace"

# The file to read a module's symbols from; empty when it is not the traced build.
resolve_module() {
    local path="$1" file="$1"
    if [ -n "$build_dir" ]; then
        file=$(find "$build_dir" -type f -name "$(basename "$path")" -print -quit)
        [ -n "$file" ] || file="$path"
    fi
    local want="${wanted_id[$path]:-}" have
    have=$(build_id "$file")
    if [ -n "$want" ] && [ "$want" != none ] && [ "$want" != "$have" ]; then
        echo "symbolize-trace: $file has build id ${have:-none}, the trace wants $want" >&2
        return
    fi
    echo "$file"
}

# Frames in order, then one addr2line run per module over all of its addresses.
labels=() paths=() offsets=()
while read -r frame where; do
    [[ "$frame" == \#* ]] || continue
    labels+=("$frame")
    if [[ "$where" == *+0x* ]]; then
        paths+=("${where%+0x*}")
        offsets+=("${where##*+}")
    else
        paths+=("")
        offsets+=("$where")
    fi
done <<<"$trace"

declare -A resolved
status=0
for path in $(printf '%s\n' "${paths[@]}" | grep -v '^$' | sort -u); do
    file=$(resolve_module "$path")
    indices=() lookups=()
    for i in "${!paths[@]}"; do
        if [ "${paths[$i]}" = "$path" ]; then
            indices+=("$i")
            # A return address points past its call: look up the byte before it.
            lookups+=("$(printf '0x%x' $((offsets[i] - 1)))")
        fi
    done
    [ -n "$file" ] || continue
    # -a starts each address's answer with the address; inlined callers follow on their own lines.
    n=-1
    while IFS= read -r line; do
        if [[ "$line" == 0x* ]]; then
            n=$((n + 1))
            resolved[${indices[$n]}]="${line#*: }"
        else
            resolved[${indices[$n]}]+=$'\n'"    ${line# }"
        fi
    done < <(addr2line -C -f -i -p -a -e "$file" "${lookups[@]}")
done

for i in "${!labels[@]}"; do
    if [ -n "${resolved[$i]+set}" ]; then
        echo "${labels[$i]} ${resolved[$i]}"
    else
        echo "${labels[$i]} ${paths[$i]:+${paths[$i]}+}${offsets[$i]} (unresolved)"
        status=1
    fi
done
exit $status
