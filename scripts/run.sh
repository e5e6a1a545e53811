#!/usr/bin/env bash
# Builds the app alone (tests and benchmarks are left to the test command) and starts it;
# without a display (and no Qt platform chosen) it runs under a virtual one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --target trelvo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    exec xvfb-run -a ./build/app/trelvo
fi
exec ./build/app/trelvo
