#!/usr/bin/env bash
# Takes the README's pictures again: builds parlevo-screenshots, starts a virtual X display and
# runs a short session with the real program on it, writing docs/*.png. Settings and sample files
# go to a temporary home folder that is removed afterwards; nothing of the user's is touched.
#   tools/make-screenshots.sh             write the pictures into docs/
#   tools/make-screenshots.sh OUTDIR      write them elsewhere
# The build goes to build/ (or $PARLEVO_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PARLEVO_BUILD_DIR:-$root/build}
output=${1:-$root/docs}
source "$root/tools/install-deps.sh"
parlevo_install_deps xvfb fonts-dejavu-core
cmake -S "$root" -B "$build" -DPARLEVO_BUILD_TOOLS=ON >/dev/null
cmake --build "$build" --target parlevo-screenshots -j"$(nproc)"
mkdir -p "$output"
output=$(cd "$output" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/parlevo-screenshots.XXXXXX")
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# The first display from :97 on that has neither a lock file nor a socket.
display=97
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -S "/tmp/.X11-unix/X$display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
[ -S "/tmp/.X11-unix/X$display" ] || { echo "Xvfb did not start on :$display" >&2; exit 1; }

home=$work/home
mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/runtime"
chmod 700 "$home/runtime"
env \
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" \
    DISPLAY=":$display" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    "$build/tools/screenshots/parlevo-screenshots" --locale "$build/locale" "$output"
