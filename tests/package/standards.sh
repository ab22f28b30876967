#!/usr/bin/env bash
# The package as Debian's tools judge it: the layout Debian gives a game, the control fields, the
# md5sums and the archive's owners and times, lintian (no error, no warning), the manual page
# (groff and man without a warning), the AppStream metadata and the desktop entry (their
# validators), the changelog and the machine-readable copyright file. Run after build-deb.sh;
# each tool's checks are skipped with a note when the tool is not installed.
#
#   standards.sh WORK_DIR VERSION

set -euo pipefail

WORK=$(realpath "$1")
VERSION=$2
# shellcheck source=tests/package/lib.sh
source "$(dirname "$0")/lib.sh"
MAINTAINER="Package Test <package-test@example.org>"
deb=
[ -f "$WORK/deb-file" ] && deb=$(cat "$WORK/deb-file")

skip() { echo "skipped: $* (not installed)"; }

# gz_is_timeless FILE: a valid gzip file whose header has no name and no time, so its bytes
# depend on its contents alone.
gz_is_timeless() {
    gzip -t "$1" || fail "$1 is not a valid gzip file"
    local header
    header=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
    [ "${header:6:10}" = "0000000000" ] || fail "$1 has a name or a time in its gzip header: $header"
}

# --- the layout -------------------------------------------------------------------------------
[ -x "$ROOT/usr/games/arrowbeat" ] || fail "no executable launcher usr/games/arrowbeat"
[ "$(head -n 1 "$ROOT/usr/games/arrowbeat")" = "#!/bin/sh" ] || fail "the launcher is not a sh script"
[ -x "$ROOT/usr/lib/games/arrowbeat/arrowbeat" ] ||
    fail "no game binary usr/lib/games/arrowbeat/arrowbeat"
[ ! -e "$ROOT/usr/bin" ] || fail "a game installs nothing in usr/bin: $(ls "$ROOT/usr/bin")"
for f in sprites/uparrow-spr.txt sprites/downarrow-spr.txt sprites/leftarrow-spr.txt \
    sprites/rightarrow-spr.txt sprites/titlescreen-spr.txt sprites/songselect-spr.txt \
    sprites/gameover-spr.txt sounds/tetris.wav sounds/Travelers.wav \
    "sounds/Weight of the World.wav" sounds/titlemusic.wav df-font.ttf df-config.txt; do
    [ -s "$DATA/$f" ] || fail "missing or empty in the data folder: $f"
done
[ -L "$DATA/df-font.ttf" ] || fail "df-font.ttf is a copy, not a link to the font package's file"
case $(readlink "$DATA/df-font.ttf") in
    /*) fail "df-font.ttf links to an absolute path; within /usr Debian wants a relative link" ;;
esac
metainfos=("$ROOT"/usr/share/metainfo/*.metainfo.xml)
if [ "${#metainfos[@]}" -ne 1 ] || [ ! -f "${metainfos[0]}" ]; then
    fail "expected one file in usr/share/metainfo, got: ${metainfos[*]}"
fi
metainfo=${metainfos[0]}
id=$(basename "$metainfo" .metainfo.xml)
desktop=$ROOT/usr/share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry $id.desktop beside the metainfo of the same id"
grep -q '^Exec=arrowbeat$' "$desktop" || fail "the desktop entry does not start arrowbeat"
grep -q '<svg' "$ROOT/usr/share/icons/hicolor/scalable/apps/arrowbeat.svg" || fail "no SVG icon"
echo "ok: layout (app id $id)"

# --- the control fields, the md5sums, the archive -----------------------------------------------
if [ -n "$deb" ]; then
    field() { dpkg-deb -f "$deb" "$1"; }
    [ "$(field Package)" = arrowbeat ] || fail "package name is not arrowbeat"
    [ "$(field Version)" = "$VERSION" ] || fail "Version $(field Version) is not $VERSION"
    [ "$(field Section)" = games ] || fail "Section is not games"
    [ "$(field Maintainer)" = "$MAINTAINER" ] || fail "Maintainer $(field Maintainer) is not from DEBFULLNAME and DEBEMAIL"
    depends=$(field Depends)
    font_package=$(dpkg-query -S "$(cat "$WORK/font-file")" | head -n 1 | cut -d: -f1)
    for lib in libsfml-graphics2.5 libsfml-window2.5 libsfml-audio2.5 libsfml-system2.5 libc6 \
        "$font_package"; do
        [[ ", $depends," == *", $lib"[\ ,]* ]] || fail "Depends lacks $lib: $depends"
    done
    mkdir -p "$WORK/control"
    dpkg-deb -e "$deb" "$WORK/control"
    (cd "$ROOT" && md5sum --check --quiet "$WORK/control/md5sums") || fail "md5sums do not match"
    listed=$(cut -c35- "$WORK/control/md5sums" | LC_ALL=C sort)
    present=$(cd "$ROOT" && find usr -type f ! -path 'usr/share/fonts/*' | LC_ALL=C sort)
    [ "$listed" = "$present" ] || fail "md5sums does not list exactly the package's files"
    # Every entry owned by root, and one time on all of them: none from the build's clock.
    owners=$(dpkg-deb --fsys-tarfile "$deb" | tar -t -v --numeric-owner | awk '{print $2}' | sort -u)
    [ "$owners" = "0/0" ] || fail "archive entries not owned by root: $owners"
    times=$(dpkg-deb --fsys-tarfile "$deb" | tar -t -v --full-time | awk '{print $4, $5}' | sort -u)
    [ "$(echo "$times" | wc -l)" -eq 1 ] || fail "archive entries carry several times: $times"
    echo "ok: control fields, md5sums, owners, one time ($times)"
fi

# --- lintian ----------------------------------------------------------------------------------
if [ -n "$deb" ]; then
    check_lintian "$deb"
fi

# --- the manual page --------------------------------------------------------------------------
page=$ROOT/usr/share/man/man6/arrowbeat.6.gz
[ -f "$page" ] || fail "no manual page usr/share/man/man6/arrowbeat.6.gz"
gz_is_timeless "$page"
if command -v groff >/dev/null; then
    groff_out=$(zcat "$page" | groff -ww -man -Tutf8 -z 2>&1) || fail "groff failed: $groff_out"
    [ -z "$groff_out" ] || fail "groff -ww warns about the manual page: $groff_out"
else
    skip groff
fi
if command -v man >/dev/null; then
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -E UTF-8 -l "$page" >"$WORK/man.txt" \
        2>"$WORK/man.err" || fail "man -l failed: $(cat "$WORK/man.err")"
    [ ! -s "$WORK/man.err" ] || fail "man -l warns: $(cat "$WORK/man.err")"
    for want in NAME SYNOPSIS DESCRIPTION KEYS FILES ENVIRONMENT "EXIT STATUS" "SEE ALSO" \
        DF_CONFIG DF_LOG df-config.txt XDG_STATE_HOME "arrowbeat $VERSION"; do
        grep -q -- "$want" "$WORK/man.txt" || fail "the rendered manual page lacks '$want'"
    done
    echo "ok: man -l renders $(wc -l <"$WORK/man.txt") lines without a warning"
else
    skip man
fi

# --- AppStream and the desktop entry ------------------------------------------------------------
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
grep -Eq "<release version=\"$VERSION\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\">" "$metainfo" ||
    fail "the metainfo has no release $VERSION with a date"
grep -q '<control>keyboard</control>' "$metainfo" || fail "the metainfo names no keyboard control"
grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "the metainfo has no content rating"
grep -Eq '<image>https://[^<]+\.png</image>' "$metainfo" || fail "the metainfo has no screenshot"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" >"$WORK/appstream.out" 2>&1 ||
        fail "appstreamcli validate --no-net: $(cat "$WORK/appstream.out")"
    echo "ok: $(tail -n 1 "$WORK/appstream.out")"
else
    skip appstreamcli
fi
if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
    echo "ok: desktop-file-validate"
else
    skip desktop-file-validate
fi

# --- the changelog and the copyright ----------------------------------------------------------
doc=$ROOT/usr/share/doc/arrowbeat
if [ -n "$deb" ]; then
    gz_is_timeless "$doc/changelog.gz"
    [ "$(zcat "$doc/changelog.gz" | head -n 1)" = "arrowbeat ($VERSION) unstable; urgency=medium" ] ||
        fail "the changelog does not start with release $VERSION: $(zcat "$doc/changelog.gz" | head -n 1)"
    zcat "$doc/changelog.gz" | grep -Eq "^ -- $MAINTAINER  [A-Z][a-z]{2}, [0-9]{2} [A-Z][a-z]{2} [0-9]{4} 00:00:00 \+0000$" ||
        fail "the changelog's entries are not signed by the maintainer with a date"
fi
[ "$(head -n 1 "$doc/copyright")" = \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "the copyright file is not in the machine-readable format"
grep -q '^Files: \*$' "$doc/copyright" || fail "the copyright file has no Files: * paragraph"
grep -q '^License: Expat$' "$doc/copyright" || fail "the copyright file names no licence"
echo "ok: changelog and copyright"

echo "package standards passed"

# --- the calibration program: launcher, binary, click track, desktop entry, manual page -------
[ -x "$ROOT/usr/games/arrowbeat-sync" ] || fail "no executable launcher usr/games/arrowbeat-sync"
[ -x "$ROOT/usr/lib/games/arrowbeat/arrowbeat-sync" ] ||
    fail "no binary usr/lib/games/arrowbeat/arrowbeat-sync"
[ -s "$DATA/sounds/click.wav" ] || fail "missing or empty in the data folder: sounds/click.wav"
sync_desktop=$ROOT/usr/share/applications/$id-sync.desktop
[ -f "$sync_desktop" ] || fail "no desktop entry $id-sync.desktop"
grep -q '^Exec=arrowbeat-sync$' "$sync_desktop" ||
    fail "the calibration desktop entry does not start arrowbeat-sync"
if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$sync_desktop" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
fi
sync_page=$ROOT/usr/share/man/man6/arrowbeat-sync.6.gz
[ -f "$sync_page" ] || fail "no manual page usr/share/man/man6/arrowbeat-sync.6.gz"
gz_is_timeless "$sync_page"
if command -v groff >/dev/null; then
    groff_out=$(zcat "$sync_page" | groff -ww -man -Tutf8 -z 2>&1) || fail "groff failed: $groff_out"
    [ -z "$groff_out" ] || fail "groff -ww warns about arrowbeat-sync.6: $groff_out"
fi
if command -v man >/dev/null; then
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -E UTF-8 -l "$sync_page" >"$WORK/sync-man.txt" \
        2>"$WORK/sync-man.err" || fail "man -l failed: $(cat "$WORK/sync-man.err")"
    [ ! -s "$WORK/sync-man.err" ] || fail "man -l warns: $(cat "$WORK/sync-man.err")"
    for want in DF_CONFIG XDG_CONFIG_HOME audio_offset "median absolute deviation" "25 ms"; do
        grep -q -- "$want" "$WORK/sync-man.txt" || fail "arrowbeat-sync.6 lacks '$want'"
    done
fi
echo "ok: the calibration program (launcher, binary, click track, desktop entry, manual page)"
