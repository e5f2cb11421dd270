#!/usr/bin/env bash
# Draws every picture again: builds the picture generator and writes resources/img/, the language
# flags in locale/translations/ and the desktop icons in packaging/icons/.
#   tools/make-images.sh                  draw into the source tree
#   tools/make-images.sh --sheet FILE     also compose a contact sheet of every picture as shown
#   tools/make-images.sh --verify         only check that the committed pictures are up to date
# The build goes to build/ (or $PARLEVO_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PARLEVO_BUILD_DIR:-$root/build}
source "$root/tools/install-deps.sh"
parlevo_install_deps
cmake -S "$root" -B "$build" -DPARLEVO_BUILD_TOOLS=ON >/dev/null
cmake --build "$build" --target parlevo-imagegen -j"$(nproc)"
QT_QPA_PLATFORM=offscreen "$build/tools/imagegen/parlevo-imagegen" "$@" "$root"
