# shellcheck shell=bash
# Shared by the package test scripts: the scratch folder's layout and the failure report.
#   WORK/root      the package unpacked (or the build installed) under /usr
#   WORK/deb-file  the package's path; absent when the build was installed without dpkg-dev

ROOT=$WORK/root
# shellcheck disable=SC2034  # used by the scripts that source this
DATA=$ROOT/usr/share/games/arrowbeat

fail() {
    echo "FAIL: $*" >&2
    for f in "$WORK"/*.log "$WORK"/state/arrowbeat/df.log; do
        if [ -s "$f" ]; then
            echo "--- last lines of $f" >&2
            tail -n 30 "$f" >&2
        fi
    done
    exit 1
}
