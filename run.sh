#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it with the shipped question base.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh run
scripts/build.sh -DBRIVLO_BUILD_TESTS=OFF -DBRIVLO_BUILD_BENCH=OFF
cd build/game
exec ./Brivlo
