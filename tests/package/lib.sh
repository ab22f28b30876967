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

# check_lintian DEB: lintian finds no error and no warning in the package; skipped without lintian.
check_lintian() {
    if ! command -v lintian >/dev/null; then
        echo "skipped: lintian (not installed)"
        return 0
    fi
    local rc
    set +e
    lintian --fail-on error,warning "$1" >"$WORK/lintian.out" 2>"$WORK/lintian.err"
    rc=$?
    set -e
    cat "$WORK/lintian.out"
    if [ "$rc" -ne 0 ] || grep -E '^[EW]: ' "$WORK/lintian.out" >/dev/null; then
        cat "$WORK/lintian.err" >&2
        fail "lintian reports errors or warnings (exit $rc)"
    fi
    echo "ok: lintian"
}
