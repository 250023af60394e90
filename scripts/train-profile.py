#!/usr/bin/env python3
"""Trains the profile of a build's instrumented programs: each runs in a pseudo-terminal of
80x25 on a generated C file of 9000 lines and is used as people use it (opened, paged and
scrolled through, typed in, a word replaced all through, saved), so that the counts it leaves
describe the paths a session takes. Each is also opened and left a few times, since people
start the editor more often than they page through a whole file once. Exits 0 when every
session ran to its end.

    train-profile.py BUILD_DIR
"""
import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench"))
from program_text import make_source  # noqa: E402  (the benchmark's file)

LINES = 9000  # room for the lines the training adds below the limit of 9999
PROGRAMS = ["merivex-pc", "merivex-49"]
DA1_QUERY = b"\x1b[c"
DA1_ANSWER = b"\x1b[?6c"
QUIET_S = 0.03  # a step is done when the program has been silent this long
ESC_QUIET_S = 0.3  # longer after a lone ESC, which the program takes as a key only after a pause
STEP_TIMEOUT_S = 20.0

PGDN, PGUP, DOWN, UP, ENTER, ESC = "\x1b[6~", "\x1b[5~", "\x1b[B", "\x1b[A", "\r", "\x1b"

# One key or one prompt's answer a step.
SESSION = (["1"] + [PGDN] * 30 + [PGUP] * 5 + [DOWN] * 60 + [UP] * 30 +
         ["J", "5000" + ENTER, "I"] + list("int checked = 3; ") + [ESC] +
         ["S", "INT" + ENTER, "long_int" + ENTER, "A" + ENTER, "Y", ENTER] +
         [PGDN] * 10 + ["Q", "S" + ENTER])
OPENING = ["1"]  # the banner's key, then the first screen
SESSIONS = [OPENING] * 5 + [SESSION]
# Should a program still run after the steps: leave without saving.
LEAVE = [ESC, "Q", "A" + ENTER]


def drain(fd, quiet_s, timeout_s):
    """Reads the program's output until it is quiet; False once the program has ended."""
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], quiet_s)
        if not ready:
            return True
        try:
            data = os.read(fd, 65536)
        except OSError:
            return False
        if not data:
            return False
        if DA1_QUERY in data:
            os.write(fd, DA1_ANSWER)
    return True


def train(program, folder, steps):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(folder)
        env = {"PATH": "/usr/bin:/bin", "HOME": folder, "TERM": "xterm-256color", "LANG": "C.UTF-8"}
        os.execve(program, [program, "train.c"], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    running = drain(fd, QUIET_S, STEP_TIMEOUT_S)
    for keys in steps + LEAVE:
        if not running:
            break
        os.write(fd, keys.encode())
        running = drain(fd, ESC_QUIET_S if keys == ESC else QUIET_S, STEP_TIMEOUT_S)
    deadline = time.monotonic() + STEP_TIMEOUT_S
    while time.monotonic() < deadline:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            os.close(fd)
            return os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0
        drain(fd, QUIET_S, QUIET_S)
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(fd)
    return False


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    folder = tempfile.mkdtemp(prefix="merivex-training-")
    try:
        make_source(os.path.join(folder, "original.c"), LINES)
        trained = True
        for name in PROGRAMS:
            for steps in SESSIONS:
                shutil.copyfile(os.path.join(folder, "original.c"), os.path.join(folder, "train.c"))
                if not train(os.path.abspath(os.path.join(build, name)), folder, steps):
                    print("train-profile: a session of %s did not run to its end" % name, file=sys.stderr)
                    trained = False
        return 0 if trained else 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
