#!/usr/bin/env bash
# Installs what is missing, builds Parlevo and every test into build/, and runs them all.
# Extra arguments go to ctest (for example: ./test.sh -R tst_rules).
set -euo pipefail
cd "$(dirname "$0")"
source tools/install-deps.sh
parlevo_install_deps
build=${PARLEVO_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${PARLEVO_CMAKE_ARGS:-}
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
