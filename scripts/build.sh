#!/usr/bin/env bash
# Configures and builds the Release build in build/; the game folder is build/game/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build build -j"$(nproc)"
