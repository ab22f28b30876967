#!/usr/bin/env bash
# The engine's development package, libdf-dev, made from a build and judged: its control fields,
# its files and md5sums, lintian (no error, no warning), and a game built against it unpacked in
# a scratch root, through CMake's find_package and through pkg-config.
#
#   dev-package.sh BUILD_DIR SOURCE_DIR WORK_DIR VERSION [FLAGS]
# FLAGS: compiler and linker flags the game needs beside the package's own (the sanitizers', when
# the engine in the package was built with them).

set -euo pipefail

BUILD=$(realpath "$1")
SOURCE=$(realpath "$2")
WORK=$(realpath -m "$3")
VERSION=$4
FLAGS=${5:-}
# shellcheck source=tests/package/lib.sh
source "$(dirname "$0")/lib.sh"
ROOT=$WORK/root
MAINTAINER="Package Test <package-test@example.org>"

if ! command -v dpkg-deb >/dev/null; then
    echo "skipped: dpkg-deb (not installed)"
    exit 0
fi
rm -rf "$WORK"
mkdir -p "$WORK"
DEBFULLNAME="Package Test" DEBEMAIL="package-test@example.org" \
    cmake "-DBUILD_DIR=$BUILD" "-DOUTPUT_DIR=$WORK" "-DWORK_DIR=$WORK/deb" -DCOMPRESSION=gzip \
    -P "$SOURCE/cmake/InstallDevPackage.cmake" >"$WORK/deb.log" 2>&1 ||
    fail "making the development package failed"
deb=$(cat "$WORK/deb/deb-path")
[ "$(tail -n 1 "$WORK/deb.log")" = "$deb" ] || fail "the package's path is not the last line"
dpkg-deb -x "$deb" "$ROOT" || fail "dpkg-deb -x failed"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = libdf-dev ] || fail "package name is not libdf-dev"
[ "$(field Version)" = "$VERSION" ] || fail "Version $(field Version) is not $VERSION"
[ "$(field Section)" = libdevel ] || fail "Section is not libdevel"
[ "$(field Maintainer)" = "$MAINTAINER" ] || fail "Maintainer $(field Maintainer) is not from DEBEMAIL"
[[ "$(field Depends)" == *libsfml-dev* ]] || fail "Depends lacks libsfml-dev: $(field Depends)"

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
lib=$ROOT/usr/lib/$multiarch
for f in "$ROOT/usr/include/df/GameManager.h" "$ROOT/usr/include/df/Version.h" "$lib/libdf.a" \
    "$lib/cmake/df/dfConfig.cmake" "$lib/cmake/df/dfConfigVersion.cmake" \
    "$lib/cmake/df/dfTargets.cmake" "$lib/pkgconfig/df.pc" \
    "$ROOT/usr/share/doc/libdf-dev/copyright" "$ROOT/usr/share/doc/libdf-dev/changelog.gz"; do
    [ -s "$f" ] || fail "missing or empty: ${f#"$ROOT"}"
done
grep -q "DF_VERSION_STRING \"$VERSION\"" "$ROOT/usr/include/df/Version.h" ||
    fail "Version.h does not say $VERSION"
! find "$ROOT/usr/include" -name '*.cpp' | grep -q . || fail "sources among the headers"
mkdir -p "$WORK/control"
dpkg-deb -e "$deb" "$WORK/control"
(cd "$ROOT" && md5sum --check --quiet "$WORK/control/md5sums") || fail "md5sums do not match"
[ "$(cut -c35- "$WORK/control/md5sums" | LC_ALL=C sort)" = \
    "$(cd "$ROOT" && find usr -type f | LC_ALL=C sort)" ] ||
    fail "md5sums does not list exactly the package's files"
echo "ok: control fields, files, md5sums"

check_lintian "$deb"

# The unpacked root stands where /usr would: both ways of finding the engine must point into it.
cmake -S "$SOURCE/engine/examples/raincatch" -B "$WORK/game" -G Ninja \
    "-DCMAKE_PREFIX_PATH=$ROOT/usr" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
    "-DCMAKE_CXX_FLAGS=$FLAGS" "-DCMAKE_EXE_LINKER_FLAGS=$FLAGS" >"$WORK/game.log" 2>&1 ||
    fail "configuring raincatch against the package failed"
grep -qx "df_DIR:PATH=$lib/cmake/df" "$WORK/game/CMakeCache.txt" ||
    fail "raincatch did not find the engine in the package: $(grep '^df_DIR' "$WORK/game/CMakeCache.txt")"
cmake --build "$WORK/game" >>"$WORK/game.log" 2>&1 || fail "building raincatch against the package failed"
[ -x "$WORK/game/raincatch" ] || fail "no raincatch binary"
echo "ok: raincatch builds with find_package(df) from the package"

flags=$(PKG_CONFIG_PATH=$lib/pkgconfig pkg-config --cflags --libs df) || fail "pkg-config --libs df failed"
# shellcheck disable=SC2086  # the flags are words
c++ -o "$WORK/game-pc" "$SOURCE"/engine/examples/raincatch/*.cpp $FLAGS $flags >"$WORK/pc.log" 2>&1 ||
    fail "building raincatch with pkg-config's flags failed"
echo "ok: raincatch builds with pkg-config's flags for df"
echo "development package passed"
