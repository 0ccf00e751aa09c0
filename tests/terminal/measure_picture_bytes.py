#!/usr/bin/env python3
"""Measures the bytes the game writes to its terminal per turn, for each picture path.

Usage: measure_picture_bytes.py BUILD_DIR MAZES_DIR MAZE KEYS [COLUMNS ROWS]

Runs BUILD_DIR/quarlow on a pseudo-terminal of COLUMNS x ROWS cells of 10 x 20 pixels
(160 x 50 unless given) that answers the game's queries as a terminal without images (with
braille, then as the Linux console with half blocks, then in a locale without UTF-8 with
ASCII), a sixel terminal and a graphics-protocol terminal in turn; types MAZE key by key and Enter, then each
of KEYS, and prints the bytes written after each of them. Not a test: it reports figures only.
"""
import fcntl
import os
import pty
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time

# Each kind: the answer to the device attributes query, and the environment it runs in.
KINDS = {
    "braille": (b"\x1b[?62;22c", {"TERM": "xterm-256color", "LC_ALL": "C.UTF-8"}),
    "halfblock": (b"\x1b[?62;22c", {"TERM": "linux", "LC_ALL": "C.UTF-8"}),
    "ascii": (b"\x1b[?62;22c", {"TERM": "xterm", "LC_ALL": "C"}),
    "sixel": (b"\x1b[?62;4;22c", {"TERM": "xterm-256color", "LC_ALL": "C.UTF-8"}),
    "graphics": (b"\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", {"TERM": "xterm-256color", "LC_ALL": "C.UTF-8"}),
}


def run(build, mazes, maze, keys, columns, rows, kind):
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, columns * 10, rows * 20))
    folder = tempfile.mkdtemp()
    shutil.copytree(mazes, os.path.join(folder, "MAZES"))
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "LC_CTYPE", "LANG")}
    env.update(KINDS[kind][1])

    def take_terminal():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    game = subprocess.Popen([os.path.join(os.path.abspath(build), "quarlow")], stdin=slave, stdout=slave,
                            stderr=slave, cwd=folder, env=env, preexec_fn=take_terminal)
    os.close(slave)
    seen = bytearray()

    def collect(quiet=0.4):
        """Everything written until the game has been quiet for a while."""
        got = bytearray()
        last = time.monotonic()
        while time.monotonic() - last < quiet:
            ready, _, _ = select.select([master], [], [], 0.05)
            if not ready:
                continue
            try:
                data = os.read(master, 1 << 20)
            except OSError:
                break
            got += data
            seen.extend(data)
            last = time.monotonic()
            if b"\x1b[c" in seen:
                seen.clear()
                os.write(master, b"\x1b[6;20;10t" + KINDS[kind][0])
        return bytes(got)

    start = collect()
    typing = []
    for char in maze:
        os.write(master, char.encode())
        typing.append(len(collect()))
    os.write(master, b"\r")
    figures = [("first view", len(collect()))]
    for key in keys:
        os.write(master, key.encode())
        figures.append((key, len(collect())))
    game.kill()
    game.wait()
    os.close(master)
    shutil.rmtree(folder)
    return len(start), typing, figures


def main():
    build, mazes, maze, keys = sys.argv[1:5]
    columns, rows = (int(sys.argv[5]), int(sys.argv[6])) if len(sys.argv) > 6 else (160, 50)
    for kind in KINDS:
        start, typing, figures = run(build, mazes, maze, keys, columns, rows, kind)
        turns = [size for _, size in figures[1:]]
        print("%-9s %dx%d: title and prompt %d bytes; typing %d bytes a key; %s; "
              "per turn mean %d, max %d bytes" % (
                  kind, columns, rows, start, sum(typing) / max(1, len(typing)),
                  ", ".join("%s %d" % f for f in figures), sum(turns) / max(1, len(turns)),
                  max(turns, default=0)))


main()
