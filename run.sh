#!/usr/bin/env bash
# Installs what is missing, builds Parlevo into build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source tools/install-deps.sh
parlevo_install_deps
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target parlevo
exec ./build/parlevo "$@"
