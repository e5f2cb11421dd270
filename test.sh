#!/usr/bin/env bash
# Installs what is missing, builds Parlevo and every test with a configure preset of
# CMakePresets.json, and runs them all. Extra arguments go to ctest (for example:
# ./test.sh -R tst_rules).
#   PARLEVO_PRESET       the preset: dev (the default, into build/), asan or release
#   PARLEVO_BUILD_DIR    another build folder than the preset's
#   PARLEVO_CMAKE_ARGS   further configure arguments
set -euo pipefail
cd "$(dirname "$0")"
source tools/install-deps.sh
parlevo_install_deps "${parlevo_test_packages[@]}"
preset=${PARLEVO_PRESET:-dev}
case $preset in
dev) build=build ;;
*) build=build-$preset ;;
esac
build=${PARLEVO_BUILD_DIR:-$build}
# shellcheck disable=SC2086 # the extra arguments are words on purpose
cmake --preset "$preset" -B "$build" ${PARLEVO_CMAKE_ARGS:-}
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
