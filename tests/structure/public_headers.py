#!/usr/bin/env python3
"""Fails when a public engine header shows a game more than it may call.

A public header (engine/include/df/) may name an engine-internal type (one defined in a header
under engine/src/) only to declare it, to befriend it or in a class's private part, where a game
can neither call nor derive anything through it; it includes only other public headers; and it
names SFML only where a game is meant to reach SFML itself (ALLOWED_SFML). Prints one line per
finding, "file:line: what", and exits 1 when there is any.
Usage: public_headers.py ENGINE_DIR
"""
import pathlib
import re
import sys

# The two places where a game talks to SFML directly: the window, to switch its key repeat off,
# and a track's play status.
ALLOWED_SFML = {
    "DisplayManager.h": [r"^namespace sf \{$", r"^class RenderWindow;$", r"^\}$",
                         r"sf::RenderWindow\* getWindow\(\) const;$"],
    "Music.h": [r"^#include <SFML/Audio/SoundSource\.hpp>$",
                r"sf::SoundSource::Status getStatus\(\) const;$"],
}

# What the world does for objects and event deliveries: the engine's own business.
HOOKS = re.compile(r"\b(insertObject|removeObject|updateGrid|isAlive|beginDelivery|endDelivery)\b")

DEFINITION = re.compile(r"^\s*(?:class|struct)\s+(\w+)(?:\s+final)?\s*[:{]", re.MULTILINE)
DECLARATION = re.compile(r"^\s*(?:friend\s+)?(?:class|struct)\s+\w+;\s*(?://.*)?$")
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
CLASS_START = re.compile(r"^\s*(class|struct)\s+\w+[^;]*\{")
ACCESS = re.compile(r"^\s*(public|protected|private):")


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.DOTALL)
    return [re.sub(r"//.*", "", line).rstrip() for line in text.split("\n")]


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else "engine")
    public_dir = root / "include" / "df"
    public = {m for p in public_dir.glob("*.h") for m in DEFINITION.findall(p.read_text())}
    internal = set()
    for path in (root / "src").rglob("*.h"):
        internal.update(DEFINITION.findall(path.read_text(encoding="utf-8", errors="replace")))
    internal -= public
    word = re.compile(r"\b(" + "|".join(sorted(internal)) + r")\b") if internal else None
    findings = []
    for path in sorted(public_dir.glob("*.h")):
        allowed = [re.compile(a) for a in ALLOWED_SFML.get(path.name, [])]
        classes = []  # per open class: [its brace depth, whether in a private part]
        depth = 0
        for number, line in enumerate(strip_comments(path.read_text()), start=1):
            where = f"{path}:{number}"
            start = CLASS_START.match(line)
            access = ACCESS.match(line)
            if start:
                classes.append([depth + 1, start.group(1) == "class"])
            elif access and classes:
                classes[-1][1] = access.group(1) == "private"
            private = bool(classes) and classes[-1][1]
            depth += line.count("{") - line.count("}")
            while classes and depth < classes[-1][0]:
                classes.pop()
            inc = QUOTED_INCLUDE.match(line)
            if inc and not inc.group(1).startswith("df/"):
                findings.append(f"{where}: includes the engine-internal \"{inc.group(1)}\"")
            if word and not private and not DECLARATION.match(line):
                for name in sorted(set(word.findall(line))):
                    findings.append(f"{where}: names the engine-internal {name}")
            hook = HOOKS.search(line)
            if hook and not private:
                findings.append(f"{where}: offers the world's own {hook.group(1)}")
            if "sf::" in line or "SFML/" in line or "namespace sf" in line:
                if not any(a.search(line.strip()) for a in allowed):
                    findings.append(f"{where}: names SFML: {line.strip()}")
    for f in findings:
        print(f)
    print(f"public headers: {len(findings)} findings")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
