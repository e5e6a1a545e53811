#!/usr/bin/env bash
# Installs what is missing (Debian 12, as root) and builds into build/: every target, or
# the ones named (`bash scripts/build.sh --target trelvo`).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

install_missing "${build_packages[@]}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
cmake --build build "$@"
