#!/usr/bin/env bash
# Installs every system package the project builds, tests and runs with, or only the packages
# named as arguments (fuzz/install-deps.sh). Safe to run again: it only calls apt-get when a
# package is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config git clang-format
    libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev libfmt-dev libcli11-dev libglm-dev libsqlite3-dev
    libbullet-dev libopenal-dev libstb-dev libsdl2-dev libepoxy-dev libgles-dev libegl-dev
    libgl1-mesa-dri xvfb fonts-dejavu-core fonttools libcurl4-openssl-dev
)
[ $# -eq 0 ] || packages=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
echo "$(basename "$0"): installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
