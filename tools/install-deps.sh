#!/usr/bin/env bash
# Installs the Debian packages Parlevo needs to build and test, but only those that are missing.
# Sourced by run.sh and test.sh; uses sudo when not run as root.
set -euo pipefail

parlevo_packages=(cmake g++ make qt6-base-dev qt6-5compat-dev qt6-declarative-dev qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools
                  qt6-l10n-tools qt6-translations-l10n libgl-dev fonts-dejavu-core
                  pkg-config libexiv2-dev libtag1-dev libicu-dev libpcre2-dev libxxhash-dev zlib1g-dev
                  libheif-dev libavformat-dev)
# What the tests make their photo and video fixtures with; test.sh installs them too.
parlevo_test_packages=(libheif-examples libimage-exiftool-perl ffmpeg libjxl-tools)

parlevo_install_deps() {
    local missing=() pkg
    for pkg in "${parlevo_packages[@]}" "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}
