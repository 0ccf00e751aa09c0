#!/usr/bin/env python3
"""Holds the source tree to the architecture it claims.

  layout.py includes SRC_DIR
      Every include of a header of the game names it from src/ ("console/screen.h"): no
      relative path, no bare name, even of a header in the same folder. No include runs across
      a forbidden edge (below), and no two units (a header with its source file) include each
      other, directly or through others.

  layout.py links ROOT GRAPHVIZ_DOT_FILE
      The "links" column of docs/architecture.md's target tables names exactly the targets
      that each target links: the native build's as CMake's own dependency graph shows them,
      the web build's as its CMake files write them.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)

def is_back_end(folder):
    return folder == "platform" or folder.startswith("platform/")

def is_program(folder):
    return folder.startswith("programs/")

# What may never include what, whatever the link lines say. Each rule: a name, which folders
# it holds, and which included folders it refuses.
FORBIDDEN = [
    ("a library includes a program", lambda a: not is_program(a), is_program),
    ("a back end includes the game's subsystems", is_back_end,
     lambda b: b in ("console", "game", "maze", "view", "check", "generate")),
    ("the console includes a back end", lambda a: a == "console", is_back_end),
    ("the game includes a back end", lambda a: a == "game", is_back_end),
    ("the seam includes another folder", lambda a: a == "seam", lambda b: b != "seam"),
]

def sources(src):
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(folder, name)

def include_failures(src):
    failures = []
    edges = {}
    for path in sources(src):
        rel = os.path.relpath(path, src)
        folder = os.path.dirname(rel)
        unit = os.path.splitext(rel)[0]
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for included in INCLUDE.findall(text):
            if included.startswith(("./", "../")) or "/../" in included or "/./" in included:
                failures.append(f"{rel}: relative include \"{included}\"")
                continue
            if "/" not in included:
                failures.append(f"{rel}: bare include \"{included}\" (name it from src/)")
                continue
            if not os.path.isfile(os.path.join(src, included)):
                failures.append(f"{rel}: \"{included}\" is no header below src/")
                continue
            other_folder = os.path.dirname(included)
            for rule, holds, refuses in FORBIDDEN:
                if other_folder != folder and holds(folder) and refuses(other_folder):
                    failures.append(f"{rel}: {rule} (\"{included}\")")
            other = os.path.splitext(included)[0]
            if other != unit:
                edges.setdefault(unit, set()).add(other)
    for cycle in cycles(edges):
        failures.append("include cycle: " + " -> ".join(cycle))
    return failures

def cycles(edges):
    found = []
    state = {}

    def visit(unit, path):
        state[unit] = "open"
        for other in sorted(edges.get(unit, ())):
            if state.get(other) == "open":
                found.append(path[path.index(other):] + [other])
            elif other not in state:
                visit(other, path + [other])
        state[unit] = "done"

    for unit in sorted(edges):
        if unit not in state:
            visit(unit, [unit])
    return found

def short(target):
    for prefix in ("quarlow_platform_", "quarlow_"):
        if target.startswith(prefix):
            return target[len(prefix):]
    return target

# The libraries and the installed programs; test programs, benchmarks and fuzz targets are not
# part of the table.
PROGRAMS = ("quarlow", "quarlow-check", "quarlow-generate")

def native_links(dot_file):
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

# The web build's own folders, configured only under the web compiler.
WEB_FOLDERS = ("src/platform/web", "src/programs/quarlow-web", "src/programs/quarlow-editor-web")
LINK_CALL = re.compile(r"\b(quarlow_library|target_link_libraries|add_executable)\s*\(([^)]*)\)")

def web_links(root):
    """Link lines of the web build's own targets, read from their CMake files."""
    links, failures = {}, []
    for folder in WEB_FOLDERS:
        with open(os.path.join(root, folder, "CMakeLists.txt"), encoding="utf-8") as f:
            text = re.sub(r"#.*", "", f.read())
        for command, arguments in LINK_CALL.findall(text):
            words = arguments.split()
            name = words[0]
            if command == "add_executable":
                links.setdefault(name + " (web)", set())
                continue
            if "${" in arguments:
                failures.append(f"{folder}: cannot read the link line {command}({arguments})")
                continue
            key = short(name) if name.startswith("quarlow_") else name + " (web)"
            deps = {short(w) for w in words[1:] if w.startswith("quarlow_")}
            links.setdefault(key, set()).update(deps)
    return links, failures

def documented_links(doc):
    """Rows `| folder | `target` | what | links |` and `| `program` | links |`."""
    table = {}
    with open(doc, encoding="utf-8") as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) == 4 and re.fullmatch(r"`quarlow_\w+`", cells[1]):
                table[short(cells[1].strip("`"))] = cells[3]
            elif len(cells) == 2 and re.fullmatch(r"`quarlow[-\w]*`( \(web\))?", cells[0]):
                table[cells[0].replace("`", "")] = cells[1]
    names = {short(t) for t in table} | {"shared", "sdl", "terminal", "web"}
    return {t: set(w for w in re.findall(r"[a-z_]+", text) if w in names)
            for t, text in table.items()}

def link_failures(root, dot_file):
    built = native_links(dot_file)
    web, failures = web_links(root)
    built.update(web)
    documented = documented_links(os.path.join(root, "docs", "architecture.md"))
    for target in sorted(set(built) | set(documented)):
        if built.get(target, set()) != documented.get(target, set()):
            failures.append(f"{target}: the build links {sorted(built.get(target, set()))}, "
                            f"docs/architecture.md says {sorted(documented.get(target, set()))}")
    return failures

def main():
    if len(sys.argv) == 3 and sys.argv[1] == "includes":
        failures = include_failures(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "links":
        failures = link_failures(sys.argv[2], sys.argv[3])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0

if __name__ == "__main__":
    sys.exit(main())
