#!/usr/bin/env bash
# Installs what is missing, checks the layout of the C++ files, builds everything and runs all
# tests: first the normal build (window tests headless, end-to-end tests under xvfb-run), then
# everything but the end-to-end runs and the install and package checks again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and last each libFuzzer target for about 10 s.
# Every build treats every warning as an error.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh test
jobs=$(nproc)

scripts/check-format.sh

scripts/build.sh -DBRIVLO_BUILD_TESTS=ON -DBRIVLO_BUILD_BENCH=ON -DBRIVLO_WERROR=ON
(cd build && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DBRIVLO_SANITIZE=ON \
    -DBRIVLO_BUILD_BENCH=OFF -DBRIVLO_WERROR=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ctest --output-on-failure -j"$jobs" -LE 'e2e|install')

scripts/run-fuzzers.sh 10

echo "test.sh: all tests passed (format, normal build, sanitizer build, fuzzers)"
