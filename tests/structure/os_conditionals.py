#!/usr/bin/env python3
"""Fails when engine code outside the operating-system folders asks which system it is built for.

What differs between the systems lives in engine/src/platform/posix/, windows/ and x11/, chosen
by the build, and in the one portability header df/Portability.h. Prints "file:line: line" for
each preprocessor test of a system macro elsewhere and exits 1 when there is any.
Usage: os_conditionals.py ENGINE_DIR
"""
import pathlib
import re
import sys

OS_FOLDERS = ("src/platform/posix", "src/platform/windows", "src/platform/x11")
PORTABILITY_HEADER = "include/df/Portability.h"
SYSTEM_TEST = re.compile(
    r"^\s*#\s*(?:if|ifdef|ifndef|elif)\b.*\b(?:_WIN32|_WIN64|WIN32|__linux__|__linux|__unix__|"
    r"__unix|__APPLE__|__MINGW32__|__MINGW64__|_MSC_VER|__CYGWIN__|__FreeBSD__)\b")


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else "engine")
    findings = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(root).as_posix()
        if rel == PORTABILITY_HEADER or rel.startswith(tuple(f + "/" for f in OS_FOLDERS)):
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.split("\n"), start=1):
            if SYSTEM_TEST.match(line):
                findings.append(f"{path}:{number}: {line.strip()}")
    for f in findings:
        print(f)
    print(f"system tests outside the OS folders: {len(findings)}")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
