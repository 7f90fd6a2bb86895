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

declare -A file_of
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
        file=""
    fi
    file_of["$path"]="$file"
}

status=0
while read -r frame where; do
    case "$frame" in
    \#*) ;;
    *) continue ;;
    esac
    if [[ "$where" != *+0x* ]]; then
        echo "$frame $where"
        continue
    fi
    path="${where%+0x*}"
    offset="${where##*+}"
    [ -n "${file_of[$path]+set}" ] || resolve_module "$path"
    file="${file_of[$path]}"
    if [ -z "$file" ]; then
        echo "$frame $where (unresolved)"
        status=1
        continue
    fi
    # A return address points past its call: look up the byte before it.
    lookup=$(printf '0x%x' $((offset - 1)))
    addr2line -C -f -i -p -e "$file" "$lookup" | sed "1s|^|$frame |; 2,\$s|^|    |"
done <<<"$trace"
exit $status
