#!/usr/bin/env python3
"""Every name in backticks in the Markdown pages names something that is there.

A span in backticks is one of:
- a path (it has a slash and its first part is an entry at the top of the tree): it must
  match a file or folder of the tree, or be a unit (a header and its source without their
  type); `<x>` and `*` stand for any part, `{a,b}` for either;
- a file name (its last dot is followed by a known file type, or it starts with a dot): some
  file or folder of the tree has that name;
- a name: each word in it (letters, digits, `_` and `-`) is a word of the sources (the files
  of the tree other than the Markdown pages and this check's own folder, which spells out
  stale names on purpose), the name of a file there without its type, or a test program's
  name (test_<folder> for a folder of tests/); next to a `*` a word may be part of a longer
  one;
- with a slash whose first part is not in the tree (`bin/quarlow`, below an install prefix,
  `Suite/Test.*`, a parameterised test): its last part is taken as a file name or a name.
A path or a file name that the sources spell out whole (a file the programs or the tests make,
such as the web build's `quarlow.js`) counts as there too.

Not checked, as they name nothing in the tree: spans with a blank (commands, texts), options
(`-x`), settings and assignments (with `=`), paths outside the tree (starting with `/` or
`~`), paths into the build's output folders (`build*/`, `fuzz-out/`), and literal texts (not
starting with a letter, `_`, `.` or `*`). Code blocks are commands and are not read.

Usage: doc_names.py SOURCE_DIR [PAGE...]   (pages relative to SOURCE_DIR; by default docs/*.md,
       README.md and CONTRIBUTING.md)
"""
import fnmatch
import glob
import os
import re
import sys

FILE_TYPES = {"c", "h", "cpp", "sh", "py", "md", "mjs", "js", "json", "html", "css", "cmake",
              "txt", "qrl", "dict", "supp", "in", "png", "svg", "xml", "desktop", "1", "5", "6"}
SKIPPED_DIRS = {".git", "node_modules"}


def is_output_dir(name):
    return name.startswith("build") or name == "fuzz-out"


def tree(root):
    """Every file and folder of the tree, relative to root, and the sources' words."""
    entries, text = set(), []
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        dirs[:] = [d for d in dirs if d not in SKIPPED_DIRS
                   and not (rel == "." and is_output_dir(d))]
        for name in dirs + files:
            entries.add(os.path.normpath(os.path.join(rel, name)))
        if rel == os.path.join("tests", "docs"):
            continue
        for name in files:
            if name.endswith(".md"):
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                text.append(f.read())
    joined = "\n".join(text)
    words = set(re.findall(r"[A-Za-z0-9_]+", joined)) | set(re.findall(r"[A-Za-z0-9_-]+", joined))
    words |= {os.path.splitext(os.path.basename(e))[0].split(".")[0] for e in entries}
    words |= {"test_" + e.split(os.sep)[1] for e in entries
              if e.startswith("tests" + os.sep) and e.count(os.sep) == 1
              and os.path.isdir(os.path.join(root, e))}
    return entries, words, joined


def spans(page):
    """The inline code spans of a page, with their line numbers, outside code blocks."""
    found, fenced = [], False
    with open(page, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if line.lstrip().startswith("```"):
                fenced = not fenced
                continue
            if fenced or line.startswith("    ") or line.startswith("\t"):
                continue
            found += [(number, s) for s in re.findall(r"`([^`]+)`", line)]
    return found


def skipped(span):
    return (re.search(r"\s", span) or span.startswith(("-", "/", "~")) or "=" in span
            or not re.match(r"[A-Za-z_.*]", span))


def expand(pattern):
    """{a,b} as either, <x> as any part."""
    match = re.search(r"\{([^{}]*)\}", pattern)
    if match:
        return [p for choice in match.group(1).split(",")
                for p in expand(pattern[:match.start()] + choice + pattern[match.end():])]
    return [re.sub(r"<[^>]*>", "*", pattern)]


def is_file_name(name):
    return name.startswith(".") or name.rsplit(".", 1)[-1] in FILE_TYPES and "." in name


def file_exists(name, entries):
    patterns = expand(name)
    return any(fnmatch.fnmatchcase(os.path.basename(e), p) for p in patterns for e in entries)


def path_exists(path, root, entries):
    return any(glob.glob(os.path.join(root, p)) or glob.glob(os.path.join(root, p) + ".[ch]*")
               for p in expand(path))


def name_missing(name, words):
    """The words of a name that are not words of the sources."""
    missing = []
    for match in re.finditer(r"[A-Za-z0-9_][A-Za-z0-9_-]*", name):
        word = match.group().rstrip("-")
        wild = "*" in name[max(match.start() - 1, 0):match.end() + 1]
        if word in words or (wild and any(word in w for w in words)):
            continue
        missing.append(word)
    return missing


def problem(span, root, entries, words, sources):
    if skipped(span) or is_output_dir(span.split("/")[0]) and "/" in span:
        return None
    if span in sources and "*" not in span:
        return None
    name = span.rstrip("/")
    name = name[:-2] if name.endswith("()") else name
    if "/" in name:
        first = name.split("/")[0]
        if os.path.normpath(first) in entries or first == ".":
            return None if path_exists(name, root, entries) else "no such path in the tree"
        name = name.rsplit("/", 1)[-1]
        if not name:
            return None
    if is_file_name(name):
        return None if file_exists(name, entries) else "no file of that name in the tree"
    missing = name_missing(name, words)
    return "not in the sources: " + ", ".join(missing) if missing else None


def main():
    root = sys.argv[1]
    pages = sys.argv[2:] or sorted(
        [os.path.relpath(p, root) for p in glob.glob(os.path.join(root, "docs", "*.md"))]
        + [p for p in ("README.md", "CONTRIBUTING.md") if os.path.exists(os.path.join(root, p))])
    entries, words, sources = tree(root)
    failures = 0
    for page in pages:
        for number, span in spans(os.path.join(root, page)):
            why = problem(span, root, entries, words, sources)
            if why:
                print(f"{page}:{number}: `{span}`: {why}", file=sys.stderr)
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
