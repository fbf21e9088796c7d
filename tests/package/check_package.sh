#!/usr/bin/env bash
# Checks of the Debian package that scripts/package.sh builds into BUILD/deb, named
# kursy_VERSION_ARCH.deb there.
#   check_package.sh build    BUILD VERSION      builds it with scripts/package.sh
#   check_package.sh lintian  BUILD VERSION      lintian says none of what it must not say
#   check_package.sh contents BUILD VERSION      it ships the table below and, under /usr/share,
#                                                exactly what `cmake --install` of BUILD installs
#                                                there (CMAKE names cmake); its Depends cover every
#                                                shared library the programs need; the desktop
#                                                entry and the AppStream metadata pass their
#                                                validators and name what it holds
#   check_package.sh unpack   BUILD VERSION DIR  dpkg-deb -x into DIR, emptied first; the link to
#                                                /etc/kursy/proxy.ini then leads to DIR's copy, so
#                                                nothing run from DIR reads this machine's /etc
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

what=${1:?usage: check_package.sh build|lintian|contents|unpack BUILD VERSION [DIR]}
build=${2:?no build folder}
version=${3:?no version}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
deb=$build/deb/kursy_${version}_$(dpkg --print-architecture).deb

# What the package must ship: path, kind, and for a link where it leads.
#   program   an ELF executable;  conffile  a file dpkg keeps as a conffile, comments only;
#   licence   the machine-readable copyright file, MIT;  file  a regular file
shipped=(
    "usr/bin/kursy                      link ../lib/kursy/kursy"
    "usr/bin/kursy-cli                  link ../lib/kursy/kursy-cli"
    "usr/lib/kursy/kursy                program"
    "usr/lib/kursy/kursy-cli            program"
    "usr/lib/kursy/proxy.ini            link /etc/kursy/proxy.ini"
    "etc/kursy/proxy.ini                conffile"
    "usr/share/doc/kursy/copyright      licence"
    "usr/share/doc/kursy/changelog.gz   file"
    "usr/share/man/man1/kursy.1.gz      file"
    "usr/share/man/man1/kursy-cli.1.gz  file"
    "usr/share/locale/ru/LC_MESSAGES/kursy-cli.mo               file"
    "usr/share/applications/ru.kursy.Kursy.desktop              file"
    "usr/share/icons/hicolor/scalable/apps/ru.kursy.Kursy.svg   file"
    "usr/share/metainfo/ru.kursy.Kursy.metainfo.xml             file"
)

# What lintian must not say: a pattern over its output (all tags, pedantic and overridden ones
# included) => what it means.
forbidden=(
    '^E: => an error'
    '^W: => a warning'
    ' hardening-no-bindnow( |$) => hardening-no-bindnow'
    ' hardening-no-fortify-functions( |$) => hardening-no-fortify-functions'
    ' hardening-no-pie( |$) => hardening-no-pie'
    ' hardening-no-relro( |$) => hardening-no-relro'
)

# On a root shell, in a network namespace with loopback only: the checkers must not look
# anything up.
offline() {
    if [ "$(id -u)" -eq 0 ] && unshare -n true 2>/dev/null; then
        unshare -n "$@"
    else
        "$@"
    fi
}

check_shipped() {
    local root=$1 path kind target file
    local conffiles
    conffiles=$(dpkg-deb --ctrl-tarfile "$deb" | tar -xOf - ./conffiles 2>/dev/null || true)
    for row in "${shipped[@]}"; do
        read -r path kind target <<<"$row"
        file=$root/$path
        case $kind in
            link)
                [ -L "$file" ] || fail "/$path is not a link"
                [ "$(readlink "$file")" = "$target" ] ||
                    fail "/$path leads to $(readlink "$file"), not $target"
                ;;
            program)
                [ -f "$file" ] && [ ! -L "$file" ] && [ -x "$file" ] || fail "no program /$path"
                [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] ||
                    fail "/$path is not an ELF file"
                ;;
            conffile)
                [ -f "$file" ] && [ ! -L "$file" ] || fail "no file /$path"
                grep -Fxq "/$path" <<<"$conffiles" || fail "/$path is not a conffile"
                ! grep -Evq '^[[:space:]]*([;#]|$)' "$file" ||
                    fail "/$path holds more than comments: $(grep -Ev '^[[:space:]]*([;#]|$)' "$file" | head -3)"
                ;;
            licence)
                [ -f "$file" ] || fail "no file /$path"
                grep -Fxq 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$file" ||
                    fail "/$path is not machine-readable"
                grep -Fxq 'License: MIT' "$file" || fail "/$path does not give the MIT licence"
                ! grep -qi 'all rights reserved' "$file" || fail "/$path reserves all rights"
                ;;
            file)
                [ -f "$file" ] && [ ! -L "$file" ] || fail "no file /$path"
                ;;
            *) fail "unknown kind '$kind' in the table" ;;
        esac
    done
}

case $what in
    build)
        printed=$("$here/../../scripts/package.sh" "$build/deb")
        [ "$printed" = "$deb" ] || fail "package.sh printed '$printed', not $deb"
        [ -f "$deb" ] || fail "no $deb"
        for field in Package:kursy "Version:$version" "Architecture:$(dpkg --print-architecture)"; do
            [ "$(dpkg-deb -f "$deb" "${field%%:*}")" = "${field#*:}" ] ||
                fail "${field%%:*} is '$(dpkg-deb -f "$deb" "${field%%:*}")', not '${field#*:}'"
        done
        echo "ok: $(basename "$deb")"
        ;;

    lintian)
        [ -f "$deb" ] || fail "no $deb"
        said=$(offline lintian --display-info --pedantic --show-overrides --fail-on none "$deb" \
            2> >(grep -v 'root privileges' >&2)) || fail "lintian did not run"
        [ -z "$said" ] || printf '%s\n' "$said"
        for row in "${forbidden[@]}"; do
            ! grep -Eq "${row% => *}" <<<"$said" || fail "lintian reports ${row#* => }"
        done
        echo "ok: lintian reports no error, no warning and no hardening tag"
        ;;

    contents)
        [ -f "$deb" ] || fail "no $deb"
        scratch=$(mktemp -d "${TMPDIR:-/tmp}/kursy-package.XXXXXX")
        trap 'rm -rf "$scratch"' EXIT
        dpkg-deb -x "$deb" "$scratch/deb"
        root=$scratch/deb
        check_shipped "$root"

        # Nothing beyond the table, but under /usr/share what `cmake --install` puts in share/.
        "${CMAKE:-cmake}" --install "$build" --prefix "$scratch/installed" >/dev/null
        list() { (cd "$1" && find . ! -type d | sed 's|^\./||' | sort); }
        extra=$(list "$root" | grep -v '^usr/share/' |
            grep -Fxv -f <(printf '%s\n' "${shipped[@]}" | awk '{ print $1 }') || true)
        [ -z "$extra" ] || fail "the package holds what it should not: $extra"
        if ! diff <(list "$scratch/installed/share") <(list "$root/usr/share" | grep -v '^doc/kursy/') \
            >"$scratch/diff"; then
            cat "$scratch/diff" >&2
            fail "/usr/share and cmake --install's share/ differ (<: installed only, >: packaged only)"
        fi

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
        for program in "$root"/usr/lib/kursy/kursy "$root"/usr/lib/kursy/kursy-cli; do
            for soname in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
                path=$(awk -v so="$soname" '$1 == so { print $NF; exit }' <<<"$libraries")
                [ -n "$path" ] || fail "$soname of $(basename "$program") not found"
                owner=$(owner_of "$path")
                grep -Fxq "$owner" <<<"$depended" ||
                    fail "$soname of $(basename "$program") is in $owner, not in Depends: $depends"
            done
        done
        grep -Fxq qt6-qpa-plugins <<<"$depended" || fail "Depends lacks qt6-qpa-plugins"

        desktop=$root/usr/share/applications/ru.kursy.Kursy.desktop
        metainfo=$root/usr/share/metainfo/ru.kursy.Kursy.metainfo.xml
        desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the entry"
        offline appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metadata"
        value() { sed -n "s/^$1=//p" "$desktop"; }
        [ -x "$root/usr/bin/$(value Exec)" ] || fail "Exec=$(value Exec) is not in the package"
        [ -f "$root/usr/share/icons/hicolor/scalable/apps/$(value Icon).svg" ] ||
            fail "Icon=$(value Icon) is not in the package"
        homepage=$(dpkg-deb -f "$deb" Homepage)
        for line in '<launchable type="desktop-id">ru.kursy.Kursy.desktop</launchable>' \
            '<project_license>MIT</project_license>' \
            '<metadata_license>CC0-1.0</metadata_license>' \
            "<url type=\"homepage\">$homepage</url>" "<release version=\"$version\" "; do
            grep -Fq "$line" "$metainfo" || fail "the metadata lacks $line"
        done
        echo "ok: $(list "$root" | wc -l) files, Depends: $depends"
        ;;

    unpack)
        dir=${4:?no folder to unpack into}
        [ -f "$deb" ] || fail "no $deb"
        rm -rf "$dir"
        mkdir -p "$dir"
        dpkg-deb -x "$deb" "$dir"
        [ -x "$dir/usr/bin/kursy-cli" ] && [ -x "$dir/usr/bin/kursy" ] || fail "no programs in $dir"
        link=$dir/usr/lib/kursy/proxy.ini
        [ "$(readlink "$link")" = /etc/kursy/proxy.ini ] || fail "$link leads elsewhere"
        ln -sfn ../../../etc/kursy/proxy.ini "$link"
        [ "$(realpath "$link")" = "$(realpath "$dir/etc/kursy/proxy.ini")" ] ||
            fail "$link does not lead to the unpacked conffile"
        # The installed catalogue is found from the program's own folder: Russian under C.
        said=$(env -i LC_ALL=C "$dir/usr/bin/kursy-cli" --no-such-option 2>&1 >/dev/null | head -n 1) || true
        [ "$said" = "kursy-cli: неизвестный параметр «--no-such-option»" ] ||
            fail "the unpacked kursy-cli says: $said"
        echo "ok: unpacked into $dir"
        ;;

    *) fail "unknown check '$what'" ;;
esac
