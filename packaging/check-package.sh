#!/usr/bin/env bash
# Checks what a user gets from a build:
#   check-package.sh install BUILD ID
#       installs BUILD into a temporary prefix, checks the layout and validates the desktop entry,
#       the KDE service menu and the metainfo (with desktop-file-validate and appstreamcli
#       --pedantic when they are installed);
#   check-package.sh debian SOURCE ID
#       builds the Debian package from a copy of the SOURCE tree with dpkg-buildpackage -us -uc -b,
#       checks its control fields, unpacks it and checks the layout below /usr, that it has no
#       version check, and runs lintian on the .changes (no error, no warning).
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
    # Scripts run in the helper program; without it they cannot run at all.
    [ -n "$(find "$prefix" -path '*/parlevo/parlevo-script' -type f -perm -u+x)" ] \
        || fail "no script helper parlevo/parlevo-script below $prefix"
    desktop=$share/applications/parlevo.desktop
    if [ -f "$desktop" ]; then
        for line in Type=Application Name=Parlevo 'Exec=parlevo %F' Icon=parlevo \
                    'Categories=Utility;FileTools;'; do
            grep -qxF "$line" "$desktop" || fail "desktop entry lacks $line"
        done
        grep -q '^Comment=.' "$desktop" || fail "desktop entry has no Comment"
        # No claim on folders: it would make the program every folder's default handler.
        ! grep -q '^MimeType=' "$desktop" || fail "desktop entry claims types: $(grep '^MimeType=' "$desktop")"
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
    grep -qxF 'Exec=parlevo %F' "$share/kio/servicemenus/parlevo-rename.desktop" 2>/dev/null ||
        fail "no KDE service menu"
    grep -qxF 'Exec=parlevo %F' "$share/nemo/actions/parlevo-rename.nemo_action" 2>/dev/null ||
        fail "no Nemo action"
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
        desktop-file-validate "$share/kio/servicemenus/parlevo-rename.desktop" ||
            fail "desktop-file-validate of the service menu"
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

# The installed program finds its installed script helper and names files with it.
check_script() {
    local program=$1 out
    mkdir -p "$work/script/files"
    touch "$work/script/files/a.txt"
    printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' \
        '<RuleChain version="2"><Rule kind="Script" code="return name.toUpperCase();" fields="false"/></RuleChain>' \
        > "$work/script/chain.xml"
    out=$(XDG_DATA_HOME="$work/script/data" XDG_CONFIG_HOME="$work/script/config" \
        QT_QPA_PLATFORM=offscreen "$program" rename --chain "$work/script/chain.xml" --dry-run \
        "$work/script/files" 2>&1) || true
    grep -qF 'a.txt → A.TXT' <<<"$out" || fail "the installed program's Script rule did not name a.txt: $out"
}

control_field() {
    dpkg-deb --field "$deb" "$1"
}

case $mode in
install)
    "${CMAKE:-cmake}" --install "$build" --prefix "$work/prefix" >/dev/null
    check_layout "$work/prefix"
    check_script "$work/prefix/bin/parlevo"
    check_locale "$work/prefix/share/parlevo/locale"
    validate "$work/prefix"
    ;;
debian)
    source=$build
    for tool in dpkg-buildpackage dh lintian; do
        command -v $tool >/dev/null || { echo "$tool not installed: no Debian package built"; exit 77; }
    done
    # dpkg-buildpackage writes beside the source folder: build in a copy, with what git tracks
    # (and what is new and not ignored), without the build trees.
    version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
    tree=$work/parlevo-${version%-*}
    mkdir -p "$tree"
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar -c --null -T - -f -) | tar -x -C "$tree"
    (cd "$tree" && DEB_BUILD_OPTIONS="parallel=${PARLEVO_JOBS:-$(nproc)}" \
        dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 ||
        { tail -n 60 "$work/build.log"; echo "FAIL: dpkg-buildpackage" >&2; exit 1; }
    deb=$(find "$work" -maxdepth 1 -name 'parlevo_*.deb' | head -n 1)
    changes=$(find "$work" -maxdepth 1 -name 'parlevo_*.changes' | head -n 1)
    [ -n "$deb" ] && [ -n "$changes" ] || { tail -n 60 "$work/build.log"; echo "FAIL: no package" >&2; exit 1; }
    [ "$(control_field Package)" = parlevo ] || fail "package name $(control_field Package)"
    [ "$(control_field Version)" = "$version" ] || fail "version $(control_field Version)"
    [[ $(control_field Maintainer) == Wendrix* ]] || fail "maintainer $(control_field Maintainer)"
    dpkg -x "$deb" "$work/root"
    # Every Qt library the program links (libQt6Foo.so.6 comes in the package libqt6foo6), as
    # dpkg-shlibdeps found them.
    depends=$(control_field Depends)
    needed=$(readelf -d "$work/root/usr/bin/parlevo" | sed -n 's/.*Shared library: \[libQt6\([A-Za-z0-9]*\)\.so\.6\]/\1/p')
    [ -n "$needed" ] || fail "the program links no Qt library"
    for name in $needed; do
        lib="libqt6${name,,}6"
        [[ ", $depends," =~ [,\ ]$lib[\ ,] ]] || fail "Depends lacks $lib: $depends"
    done
    [ "$(control_field Recommends)" = qt6-translations-l10n ] ||
        fail "Recommends $(control_field Recommends)"
    check_layout "$work/root/usr"
    check_locale "$work/root/usr/share/parlevo/locale"
    grep -q '^License: Expat' "$work/root/usr/share/doc/parlevo/copyright" 2>/dev/null ||
        fail "no copyright file with the licence"
    [ -f "$work/root/usr/share/doc/parlevo/changelog.Debian.gz" ] || fail "no Debian changelog"
    # A distribution package talks to no server: the update service's address is not in it.
    update_url=$(sed -n 's/^set(PARLEVO_UPDATE_URL "\([^"]*\)".*/\1/p' "$source/CMakeLists.txt")
    [ -n "$update_url" ] || fail "no update address found in CMakeLists.txt"
    ! grep -qaF "$update_url" "$work/root/usr/bin/parlevo" || fail "the package has the version check"
    # Lintian warns about being run as root, which a CI container is.
    lintian --fail-on error,warning "$changes" 2> >(grep -v 'root privileges' >&2) ||
        fail "lintian"
    ;;
*)
    echo "usage: $0 install BUILD ID | $0 debian SOURCE ID" >&2
    exit 2
    ;;
esac

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all checks passed"
