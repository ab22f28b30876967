#!/usr/bin/env bash
# Makes the Debian package of a build and unpacks it into a scratch root, without root rights.
#
#   build-deb.sh BUILD_DIR SOURCE_DIR WORK_DIR
#
# The package is made by the same script as the build's `deb` target, with a test maintainer, and
# compressed with gzip to save time (the contents are what is tested, and lintian takes either).
# Without dpkg-dev, the build is installed with cmake --install into the scratch root instead.
# The font the package links to is the font package's file: the root gets it as installing that
# dependency would put it there.

set -euo pipefail

BUILD=$(realpath "$1")
SOURCE=$(realpath "$2")
WORK=$(realpath -m "$3")
# shellcheck source=tests/package/lib.sh
source "$(dirname "$0")/lib.sh"

rm -rf "$WORK"
mkdir -p "$ROOT"

if command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
    DEBFULLNAME="Package Test" DEBEMAIL="package-test@example.org" \
        cmake "-DBUILD_DIR=$BUILD" "-DOUTPUT_DIR=$WORK" "-DWORK_DIR=$WORK/deb" \
        -DCOMPRESSION=gzip -P "$SOURCE/cmake/InstallDebPackage.cmake" >"$WORK/deb.log" 2>&1 ||
        fail "making the package failed"
    deb=$(cat "$WORK/deb/deb-path")
    [ -f "$deb" ] || fail "no package at $deb"
    [ "$(tail -n 1 "$WORK/deb.log")" = "$deb" ] || fail "the package's path is not the last line"
    dpkg-deb -x "$deb" "$ROOT" || fail "dpkg-deb -x failed"
    echo "$deb" >"$WORK/deb-file"
    echo "unpacked $(basename "$deb") into $ROOT"
else
    DESTDIR=$ROOT cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" 2>&1 ||
        fail "cmake --install failed"
    echo "dpkg-dev not found: installed with cmake --install into $ROOT"
fi

# The font dependency, "installed" into the root: a link to the system's file at the same path.
link=$DATA/df-font.ttf
if [ -L "$link" ]; then
    target=$(readlink "$link")
    case "$target" in
        /*) font=$target ;;
        *) font=$(realpath -m "/usr/share/games/arrowbeat/$target") ;;
    esac
    [ -f "$font" ] || fail "df-font.ttf links to $font, which is not on this system"
    if [ "$font" != "${font#/usr/}" ]; then
        mkdir -p "$ROOT$(dirname "$font")"
        ln -sf "$font" "$ROOT$font"
    fi
    echo "$font" >"$WORK/font-file"
fi
