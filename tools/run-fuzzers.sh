#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a fixed number of runs with a fixed
# seed, starting from its seed corpus in tests/fuzz/corpus. Any crash fails the script; the
# crashing input is left in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/install-deps.sh
parlevo_install_deps clang-14 libclang-rt-14-dev
runs=${PARLEVO_FUZZ_RUNS:-200000}
build=build-fuzz
CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARLEVO_FUZZ=ON \
    -DPARLEVO_BUILD_TESTS=OFF -DPARLEVO_BUILD_TOOLS=OFF
cmake --build "$build" -j"$(nproc)" --target fuzz_settings fuzz_answer fuzz_chain
mkdir -p "$build/findings"
for name in settings answer chain; do
    work="$build/corpus-$name"
    rm -rf "$work" && cp -r "tests/fuzz/corpus/$name" "$work"
    echo "== fuzz_$name: $runs runs"
    ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/fuzz_$name" -seed=1 -runs="$runs" -max_total_time=90 \
        -max_len=4096 -artifact_prefix="$build/findings/$name-" "$work" 2>&1 | tail -n 3
done
