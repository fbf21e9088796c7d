#!/usr/bin/env bash
# Checks of the Debian package that `cpack -G DEB` builds in a build folder, named
# kursy_VERSION_ARCH.deb there.
#   check_package.sh build    BUILD VERSION      builds it (CPACK names cpack)
#   check_package.sh lintian  BUILD VERSION      lintian reports no error; warnings are shown
#   check_package.sh contents BUILD VERSION      it holds exactly what `cmake --install` installs
#                                                (CMAKE names cmake), under /usr; its Depends
#                                                cover every shared library the programs need;
#                                                the desktop entry and the AppStream metadata
#                                                pass their validators and name what it holds
#   check_package.sh unpack   BUILD VERSION DIR  dpkg-deb -x into DIR, emptied first
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

what=${1:?usage: check_package.sh build|lintian|contents|unpack BUILD VERSION [DIR]}
build=${2:?no build folder}
version=${3:?no version}
deb=$build/kursy_${version}_$(dpkg --print-architecture).deb

# On a root shell, in a network namespace with loopback only: the validators must not look
# anything up.
offline() {
    if [ "$(id -u)" -eq 0 ] && unshare -n true 2>/dev/null; then
        unshare -n "$@"
    else
        "$@"
    fi
}

case $what in
    build)
        rm -f "$build"/kursy_*.deb
        (cd "$build" && "${CPACK:-cpack}" -G DEB)
        [ -f "$deb" ] || fail "cpack made no $(basename "$deb")"
        for field in Package:kursy "Version:$version" "Architecture:$(dpkg --print-architecture)"; do
            [ "$(dpkg-deb -f "$deb" "${field%%:*}")" = "${field#*:}" ] ||
                fail "${field%%:*} is '$(dpkg-deb -f "$deb" "${field%%:*}")', not '${field#*:}'"
        done
        echo "ok: $(basename "$deb")"
        ;;

    lintian)
        [ -f "$deb" ] || fail "no $deb"
        # lintian itself fails on a tag of severity error; the rest is shown.
        offline lintian --fail-on error "$deb" 2> >(grep -v 'root privileges' >&2) ||
            fail "lintian reports errors"
        echo "ok: no lintian error"
        ;;

    contents)
        [ -f "$deb" ] || fail "no $deb"
        scratch=$(mktemp -d "${TMPDIR:-/tmp}/kursy-package.XXXXXX")
        trap 'rm -rf "$scratch"' EXIT
        dpkg-deb -x "$deb" "$scratch/deb"
        "${CMAKE:-cmake}" --install "$build" --prefix "$scratch/installed" >/dev/null

        [ "$(cd "$scratch/deb" && ls -A)" = usr ] || fail "the package holds more than /usr"
        list() { (cd "$1" && find . ! -type d | sort); }
        if ! diff <(list "$scratch/installed") <(list "$scratch/deb/usr") >"$scratch/diff"; then
            cat "$scratch/diff" >&2
            fail "the package and cmake --install differ (<: installed only, >: packaged only)"
        fi
        root=$scratch/deb/usr
        for file in bin/kursy bin/kursy-cli share/applications/ru.kursy.Kursy.desktop \
            share/icons/hicolor/scalable/apps/ru.kursy.Kursy.svg \
            share/metainfo/ru.kursy.Kursy.metainfo.xml share/doc/kursy/copyright; do
            [ -f "$root/$file" ] || fail "no /usr/$file"
        done

        # Every library the programs load comes from a package named in Depends. With /lib a
        # link to /usr/lib, dpkg knows a file under one of its names only.
        owner_of() {
            local name real
            real=$(readlink -f "$1")
            for name in "$1" "$real" "${1#/usr}" "/usr${1#/usr}" "${real#/usr}"; do
                dpkg -S "$name" 2>/dev/null | sed -n '1s/[:,].*//p' | grep . && return 0
            done
            fail "no package holds $1"
        }
        depends=$(dpkg-deb -f "$deb" Depends)
        depended=$(sed 's/ ([^)]*)//g; s/, */\n/g' <<<"$depends")
        libraries=$(ldconfig -p)
        for program in "$root"/bin/*; do
            for soname in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
                path=$(awk -v so="$soname" '$1 == so { print $NF; exit }' <<<"$libraries")
                [ -n "$path" ] || fail "$soname of $(basename "$program") not found"
                owner=$(owner_of "$path")
                grep -Fxq "$owner" <<<"$depended" ||
                    fail "$soname of $(basename "$program") is in $owner, not in Depends: $depends"
            done
        done
        grep -Fxq qt6-qpa-plugins <<<"$depended" || fail "Depends lacks qt6-qpa-plugins"

        desktop=$root/share/applications/ru.kursy.Kursy.desktop
        metainfo=$root/share/metainfo/ru.kursy.Kursy.metainfo.xml
        desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the entry"
        offline appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metadata"
        value() { sed -n "s/^$1=//p" "$desktop"; }
        [ -x "$root/bin/$(value Exec)" ] || fail "Exec=$(value Exec) is not in the package"
        [ -f "$root/share/icons/hicolor/scalable/apps/$(value Icon).svg" ] ||
            fail "Icon=$(value Icon) is not in the package"
        grep -q '<launchable type="desktop-id">ru.kursy.Kursy.desktop</launchable>' "$metainfo" ||
            fail "the metadata does not name the desktop entry"
        echo "ok: $(list "$scratch/deb/usr" | wc -l) files, Depends: $depends"
        ;;

    unpack)
        dir=${4:?no folder to unpack into}
        [ -f "$deb" ] || fail "no $deb"
        rm -rf "$dir"
        mkdir -p "$dir"
        dpkg-deb -x "$deb" "$dir"
        [ -x "$dir/usr/bin/kursy-cli" ] && [ -x "$dir/usr/bin/kursy" ] || fail "no programs in $dir"
        echo "ok: unpacked into $dir"
        ;;

    *) fail "unknown check '$what'" ;;
esac
