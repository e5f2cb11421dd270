#!/usr/bin/env bash
# Checks what a user gets from a build:
#   check-package.sh install BUILD ID
#       installs BUILD into a temporary prefix, checks the layout and validates the desktop entry
#       and the metainfo (with desktop-file-validate and appstreamcli --pedantic when they are
#       installed);
#   check-package.sh deb BUILD ID VERSION PREFIX DATADIR
#       makes the Debian package of BUILD, checks its control fields, unpacks it and checks the
#       layout below PREFIX, with the catalogues where the program looks (DATADIR/parlevo/locale),
#       and runs lintian on it when it is installed (no error, no warning).
set -euo pipefail

mode=$1 build=$2 id=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Width and height of a PNG, from its header.
png_size() {
    local bytes
    bytes=$(od -An -tx1 -j16 -N8 "$1" | tr -d ' \n')
    echo "$((16#${bytes:0:8}))x$((16#${bytes:8:8}))"
}

check_locale() {
    local dir=$1 qm code
    [ -d "$dir" ] || { fail "no locale folder $dir"; return; }
    # Every catalogue and flag that the build made is installed, and every catalogue has its flag.
    for file in "$build"/locale/*.qm "$build"/locale/*.png; do
        [ -e "$file" ] || continue
        [ -f "$dir/$(basename "$file")" ] || fail "not installed: ${file#"$build"/}"
    done
    for qm in "$dir"/*.qm; do
        [ -e "$qm" ] || continue
        code=$(basename "$qm" .qm)
        code=${code#*-}
        [ -f "$dir/$code.png" ] || fail "no flag $code.png beside $(basename "$qm")"
    done
}

# The layout below an installed prefix.
check_layout() {
    local prefix=$1 share=$1/share size icon desktop
    [ -x "$prefix/bin/parlevo" ] || fail "no program $prefix/bin/parlevo"
    desktop=$share/applications/parlevo.desktop
    if [ -f "$desktop" ]; then
        for line in Type=Application Name=Parlevo 'Exec=parlevo %F' Icon=parlevo \
                    'Categories=Utility;FileTools;'; do
            grep -qxF "$line" "$desktop" || fail "desktop entry lacks $line"
        done
        grep -q '^Comment=.' "$desktop" || fail "desktop entry has no Comment"
        # Folders are opened with the program too ("Open with" on a folder adds its files).
        grep -q '^MimeType=\(.*;\)\?inode/directory;' "$desktop" ||
            fail "desktop entry does not open folders"
    else
        fail "no desktop entry $desktop"
    fi
    for size in 16 22 24 32 48 64 128 256; do
        icon=$share/icons/hicolor/${size}x${size}/apps/parlevo.png
        if [ -f "$icon" ]; then
            [ "$(png_size "$icon")" = "${size}x${size}" ] ||
                fail "$icon is $(png_size "$icon"), not ${size}x${size}"
        else
            fail "no icon $icon"
        fi
    done
    grep -q '<svg' "$share/icons/hicolor/scalable/apps/parlevo.svg" 2>/dev/null ||
        fail "no scalable icon"
    [ -f "$share/man/man1/parlevo.1.gz" ] || fail "no manual page"
    [ -f "$share/doc/parlevo/changelog.gz" ] || fail "no changelog"
    grep -q '^License: Expat' "$share/doc/parlevo/copyright" 2>/dev/null ||
        fail "no copyright file with the licence"
    local metainfo=$share/metainfo/$id.metainfo.xml
    if [ -f "$metainfo" ]; then
        grep -qF "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"
        grep -qF '<launchable type="desktop-id">parlevo.desktop</launchable>' "$metainfo" ||
            fail "metainfo does not launch parlevo.desktop"
    else
        fail "no metainfo $metainfo"
    fi
}

validate() {
    local share=$1/share
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$share/applications/parlevo.desktop" ||
            fail "desktop-file-validate"
    else
        echo "desktop-file-validate not installed: desktop entry not validated"
    fi
    if command -v appstreamcli >/dev/null; then
        # An info line is no failure; a warning or an error fails the validation.
        appstreamcli validate --no-net --pedantic "$share/metainfo/$id.metainfo.xml" ||
            fail "appstreamcli validate"
    else
        echo "appstreamcli not installed: metainfo not validated"
    fi
}

control_field() {
    dpkg-deb --field "$deb" "$1"
}

case $mode in
install)
    "${CMAKE:-cmake}" --install "$build" --prefix "$work/prefix" >/dev/null
    check_layout "$work/prefix"
    check_locale "$work/prefix/share/parlevo/locale"
    validate "$work/prefix"
    ;;
deb)
    version=$4 prefix=$5 datadir=$6
    if ! command -v dpkg-deb >/dev/null || ! command -v dpkg >/dev/null; then
        echo "dpkg not installed: the Debian package is not checked"
        exit 77
    fi
    # The package's own settings and install rules, with the install script run directly: plain
    # cpack first builds every target of the tree, which a test must not do. A script run that way
    # takes its prefix from CPACK_INSTALL_PREFIX and strips only when told to.
    "${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" \
        -D CPACK_INSTALL_CMAKE_PROJECTS= -D CPACK_INSTALL_SCRIPTS="$build/cmake_install.cmake" \
        -D CPACK_INSTALL_PREFIX="$prefix" -D CMAKE_INSTALL_DO_STRIP=ON \
        >"$work/cpack.log" ||
        { cat "$work/cpack.log"; exit 1; }
    deb=$(find "$work/package" -maxdepth 1 -name '*.deb' | head -n 1)
    [ -n "$deb" ] || { cat "$work/cpack.log"; echo "FAIL: cpack made no package" >&2; exit 1; }
    [ "$(control_field Package)" = parlevo ] || fail "package name $(control_field Package)"
    [ "$(control_field Version)" = "$version" ] || fail "version $(control_field Version)"
    [[ $(control_field Maintainer) == Wendrix* ]] || fail "maintainer $(control_field Maintainer)"
    # Every Qt library the program links (libQt6Foo.so.6 comes in the package libqt6foo6).
    depends=$(control_field Depends)
    needed=$(readelf -d "$build/parlevo" | sed -n 's/.*Shared library: \[libQt6\([A-Za-z0-9]*\)\.so\.6\]/\1/p')
    [ -n "$needed" ] || needed="Core Gui Widgets"
    for name in $needed; do
        lib="libqt6${name,,}6"
        [[ ", $depends," =~ [,\ ]$lib[\ ,] ]] || fail "Depends lacks $lib: $depends"
    done
    [[ $depends == *libqt6widgets6* ]] || fail "Depends lacks libqt6widgets6: $depends"
    [ "$(control_field Recommends)" = qt6-translations-l10n ] ||
        fail "Recommends $(control_field Recommends)"
    dpkg -x "$deb" "$work/root"
    check_layout "$work/root$prefix"
    check_locale "$work/root$datadir/parlevo/locale"
    if command -v lintian >/dev/null; then
        # Lintian warns about being run as root, which a CI container is.
        lintian --fail-on error,warning "$deb" 2> >(grep -v 'root privileges' >&2) ||
            fail "lintian"
    else
        echo "lintian not installed: the package is not checked by it"
    fi
    ;;
*)
    echo "usage: $0 install|deb BUILD ID [VERSION PREFIX DATADIR]" >&2
    exit 2
    ;;
esac

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all checks passed"
