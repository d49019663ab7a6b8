#!/usr/bin/env bash
# Builds every libFuzzer target with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# (in build-fuzz/) and runs each one for a short while: a smoke run that finds what a few seconds
# of fuzzing find, not a campaign (see fuzz/CMakeLists.txt for long runs).
# Usage: scripts/run-fuzzers.sh [seconds per target, default 10]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
root=$PWD

CXX=clang++ cmake -S . -B build-fuzz -DBUILD_FUZZERS=ON \
    -DBRIVLO_SANITIZE=ON -DBRIVLO_BUILD_TESTS=OFF -DBRIVLO_BUILD_BENCH=OFF -DBRIVLO_WERROR=ON \
    >/dev/null
cmake --build build-fuzz --target fuzzers -j"$(nproc)"

# Each run works in a folder of its own, so that what libFuzzer writes (the corpus it grows,
# a crashing input) stays out of the source tree; a crash's input is kept in fuzz-failures/.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p build-fuzz/fuzz-failures
failed=()
mapfile -t fuzzers < <(find build-fuzz/fuzz -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort)
[[ ${#fuzzers[@]} -gt 0 ]] || { echo "run-fuzzers.sh: no fuzzer was built" >&2; exit 1; }
for fuzzer in "${fuzzers[@]}"; do
    name=$(basename "$fuzzer")
    mkdir -p "$work/$name/corpus"
    echo "run-fuzzers.sh: $name for ${seconds} s"
    # The run ends by itself after the given time; timeout only guards against a hang in start.
    if ! (cd "$work/$name" &&
        LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" timeout $((seconds + 60)) \
            "$root/$fuzzer" -max_total_time="$seconds" -print_final_stats=0 \
            -artifact_prefix="$root/build-fuzz/fuzz-failures/$name-" "$work/$name/corpus" \
            >"$work/$name/log" 2>&1); then
        tail -n 40 "$work/$name/log" >&2
        failed+=("$name")
    fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "run-fuzzers.sh: failed: ${failed[*]} (inputs in build-fuzz/fuzz-failures/)" >&2
    exit 1
fi
echo "run-fuzzers.sh: ${#fuzzers[@]} fuzzers ran ${seconds} s each without a fault"
