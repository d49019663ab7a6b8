#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it with the shipped question base.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh run
scripts/build.sh -DBRIVLO_BUILD_TESTS=OFF -DBRIVLO_BUILD_BENCH=OFF
cd build/game
if [[ ! -x ./Brivlo ]]; then
    echo "The engine and the question base are built; the game windows are not built yet."
    exit 0
fi
exec ./Brivlo
