#!/usr/bin/env python3
"""CPU time that the real game uses over 10 s while it waits for a key in a terminal.

Usage: terminal_idle_cpu.py BUILD_DIR SOURCE_DIR [SECONDS]

Runs BUILD_DIR/quarlow on a pseudo-terminal of 160 x 50 cells of 10 x 20 pixels that answers
the game's queries as a terminal with braille, a sixel terminal and a graphics-protocol terminal
in turn, and reads all the game writes. For each, the game's CPU time over SECONDS (10 unless
given) at the maze prompt and then in the turn loop of the tutorial, from the scheduler's
nanosecond counters of all its threads (the first field of /proc/PID/task/*/schedstat), one
line per wait, in % of one core (with the game's CPU time since its start, which shows that
the counters count); the floor of a waiting program is 0. Q ends the game only in
the turn loop, so its end shows that the second figure was taken there.
"""
import fcntl
import glob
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

# Each mode: the answer to the device-attributes query, and the environment it runs in.
MODES = {
    "braille": (b"\x1b[?62;22c", {"TERM": "xterm-256color", "LC_ALL": "C.UTF-8"}),
    "sixel": (b"\x1b[?62;4;22c", {"TERM": "xterm-256color", "LC_ALL": "C.UTF-8"}),
    "graphics": (b"\x1b_Gi=31;OK\x1b\\\x1b[?62;22c",
                 {"TERM": "xterm-256color", "LC_ALL": "C.UTF-8"}),
}


def cpu_ns(pid):
    """The game's time on a CPU so far, all its threads, in nanoseconds."""
    total = 0
    for path in glob.glob("/proc/%d/task/*/schedstat" % pid):
        try:
            with open(path) as counters:
                total += int(counters.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return total


class Terminal:
    """The terminal's side: reads everything, answers the game's queries as `mode`."""

    def __init__(self, master, mode):
        self.master = master
        self.answer = b"\x1b[6;20;10t" + MODES[mode][0]
        self.seen = bytearray()

    def pump(self, seconds, quiet=None):
        """Reads for `seconds`, or until nothing came for `quiet` seconds where given."""
        end = time.monotonic() + seconds
        last = time.monotonic()
        while time.monotonic() < end and (quiet is None or time.monotonic() - last < quiet):
            ready, _, _ = select.select([self.master], [], [], 0.05)
            if not ready:
                continue
            try:
                data = os.read(self.master, 1 << 20)
            except OSError:
                return
            last = time.monotonic()
            self.seen += data
            if b"\x1b[c" in self.seen:
                self.seen.clear()
                os.write(self.master, self.answer)
            self.seen = self.seen[-16:]


def measure(build, source, mode, seconds):
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 160, 1600, 1000))
    folder = tempfile.mkdtemp()
    shutil.copytree(os.path.join(source, "MAZES"), os.path.join(folder, "MAZES"))
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "LC_CTYPE", "LANG")}
    env.update(MODES[mode][1])

    def take_terminal():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    game = subprocess.Popen([os.path.join(build, "quarlow")], stdin=slave, stdout=slave,
                            stderr=slave, cwd=folder, env=env, preexec_fn=take_terminal)
    os.close(slave)
    terminal = Terminal(master, mode)
    lines = []
    try:
        for what, keys in (("at the prompt", b""), ("in the turn loop", b"tutorial\r")):
            os.write(master, keys)
            terminal.pump(30, quiet=1)
            before = cpu_ns(game.pid)
            terminal.pump(seconds)
            after = cpu_ns(game.pid)
            used = after - before
            lines.append("idle CPU %-8s %-16s %7.4f %% of a core (%.3f ms of CPU in %d s; "
                         "%.1f ms since its start)" % (
                             mode, what, 100 * used / 1e9 / seconds, used / 1e6, seconds,
                             after / 1e6))
        os.write(master, b"q")
        terminal.pump(5, quiet=1)
        try:
            game.wait(timeout=5)
        except subprocess.TimeoutExpired:
            sys.exit("terminal_idle_cpu: the game did not end on Q in %s: it never reached the "
                     "turn loop" % mode)
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
        os.close(master)
        shutil.rmtree(folder)
    return lines


def main():
    build = os.path.abspath(sys.argv[1])
    source = os.path.abspath(sys.argv[2])
    seconds = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    for mode in MODES:
        for line in measure(build, source, mode, seconds):
            print(line, flush=True)


main()
