#!/usr/bin/env bash
# Installs what is missing, builds Parlevo into build/ (the dev preset) and starts it; it needs a
# display (X11 or Wayland).
set -euo pipefail
cd "$(dirname "$0")"
source tools/install-deps.sh
parlevo_install_deps
cmake --preset dev
cmake --build build -j"$(nproc)" --target parlevo
exec ./build/parlevo "$@"
