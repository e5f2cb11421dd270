#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a fixed number of runs with a fixed
# seed, starting from its seed corpus in tests/fuzz/corpus. Any crash fails the script; the
# crashing input is left in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/install-deps.sh
parlevo_install_deps clang-14 libclang-rt-14-dev
# Runs per target: each takes well under a minute here (the settings target writes a file per run).
declare -A runs=([settings]=${PARLEVO_FUZZ_RUNS:-10000} [answer]=${PARLEVO_FUZZ_RUNS:-200000}
                 [chain]=${PARLEVO_FUZZ_RUNS:-300000} [journal]=${PARLEVO_FUZZ_RUNS:-200000}
                 [metadata]=${PARLEVO_FUZZ_RUNS:-300000} [namelist]=${PARLEVO_FUZZ_RUNS:-300000}
                 [format]=${PARLEVO_FUZZ_RUNS:-300000})
build=build-fuzz
CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARLEVO_FUZZ=ON \
    -DPARLEVO_BUILD_TESTS=OFF -DPARLEVO_BUILD_TOOLS=OFF
cmake --build "$build" -j"$(nproc)" --target fuzz_settings fuzz_answer fuzz_chain fuzz_journal \
    fuzz_metadata fuzz_namelist fuzz_format
mkdir -p "$build/findings"
for name in settings answer chain journal metadata namelist format; do
    work="$PWD/$build/corpus-$name"
    rm -rf "$work" && cp -r "tests/fuzz/corpus/$name" "$work"
    echo "== fuzz_$name: ${runs[$name]} runs"
    ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/fuzz_$name" -seed=1 -runs="${runs[$name]}" -max_total_time=120 \
        -max_len=4096 -artifact_prefix="$PWD/$build/findings/$name-" "$work" 2>&1 | tail -n 3
done
