#!/usr/bin/env python3
"""Holds the source tree to the architecture it claims.

1. No two units below src/ (a header with its source file) include each other, directly or
   through others.
2. The "links" column of docs/architecture.md's target table names exactly the targets that
   each target links in the CMake files (the build's own dependency graph).

Usage: layout.py SOURCE_DIR GRAPHVIZ_DOT_FILE
"""
import os
import re
import sys


def include_cycles(src):
    edges = {}
    for folder, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            unit = os.path.splitext(os.path.relpath(path, src))[0]
            with open(path, encoding="utf-8") as f:
                for included in re.findall(r'#include "([^"]+)"', f.read()):
                    other = os.path.splitext(included)[0]
                    if other != unit:
                        edges.setdefault(unit, set()).add(other)
    cycles = []
    state = {}

    def visit(unit, path):
        state[unit] = "open"
        for other in sorted(edges.get(unit, ())):
            if state.get(other) == "open":
                cycles.append(path[path.index(other):] + [other])
            elif other not in state:
                visit(other, path + [other])
        state[unit] = "done"

    for unit in sorted(edges):
        if unit not in state:
            visit(unit, [unit])
    return cycles


def short(target):
    for prefix in ("quarlow_platform_", "quarlow_"):
        if target.startswith(prefix):
            return target[len(prefix):]
    return target


# The libraries and the installed programs; test programs, benchmarks and fuzz targets are not
# part of the table.
PROGRAMS = ("quarlow", "quarlow-check", "quarlow-generate")


def linked_targets(dot_file):
    names, links = {}, {}
    with open(dot_file, encoding="utf-8") as f:
        text = f.read()
    for node, label in re.findall(r'"(node\d+)" \[ label\s*=\s*"([^"]+)"', text):
        names[node] = label
    for source, target in re.findall(r'"(node\d+)" -> "(node\d+)"', text):
        links.setdefault(names[source], set()).add(names[target])
    kept = set(names.values())
    kept = {t for t in kept if t in PROGRAMS or (t.startswith("quarlow_") and t != "quarlow_bench")}
    return {short(t): {short(d) for d in links.get(t, ()) if d.startswith("quarlow_")}
            for t in kept}


def documented_links(doc):
    """Rows `| folder | `target` | what | links |` and `| `program` | links |`."""
    table = {}
    with open(doc, encoding="utf-8") as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) == 4 and re.fullmatch(r"`quarlow_\w+`", cells[1]):
                table[short(cells[1].strip("`"))] = cells[3]
            elif len(cells) == 2 and re.fullmatch(r"`quarlow[-\w]*`", cells[0]):
                table[cells[0].strip("`")] = cells[1]
    names = {short(t) for t in table} | {"shared", "sdl", "terminal"}
    return {t: set(w for w in re.findall(r"[a-z_]+", text) if w in names)
            for t, text in table.items()}


def main():
    root, dot_file = sys.argv[1], sys.argv[2]
    failures = []
    for cycle in include_cycles(os.path.join(root, "src")):
        failures.append("include cycle: " + " -> ".join(cycle))
    built = linked_targets(dot_file)
    documented = documented_links(os.path.join(root, "docs", "architecture.md"))
    for target in sorted(set(built) | set(documented)):
        if built.get(target, set()) != documented.get(target, set()):
            failures.append(f"{target}: the build links {sorted(built.get(target, set()))}, "
                            f"docs/architecture.md says {sorted(documented.get(target, set()))}")
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
