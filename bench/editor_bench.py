#!/usr/bin/python3
"""Times merivex-pc beside vim in a pseudo-terminal, as a user meets them.

Each editor runs in an 80x25 pty on a generated C file of 9999 lines; every byte it writes
is fed to a terminal model (pyte) and read with its arrival time. Runs alternate between the
editors (A B A B ...), so that drifts of a shared machine fall on both; the figures are
medians over the runs with their range, and the last column is merivex-pc's median over
vim's (lower is better).

    bench/editor_bench.py [--runs N] [--merivex PATH] [--no-vim] [--json FILE]

Needs python3-pyte; vim is measured when installed (`apt-get install python3-pyte vim`).
"""
import argparse
import json
import os
import pty
import re
import select
import shutil
import signal
import statistics
import struct
import sys
import tempfile
import termios
import fcntl
import time

from program_text import make_source

try:
    import pyte
except ImportError:
    sys.exit("editor_bench: needs pyte (apt-get install python3-pyte)")

ROWS, COLUMNS = 25, 80
QUIET_S = 0.050     # an update is over once the output has been quiet this long
TIMEOUT_S = 30.0
LINES = 9999
TYPED = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX"


# --- one editor in a pty ---------------------------------------------------------------------

class Screen(pyte.Screen):
    """pyte's screen, which takes the private SGR of xterm's key modes (CSI > 4 m) as no
    change of rendition."""

    def select_graphic_rendition(self, *attrs, private=False):
        if not private:
            super().select_graphic_rendition(*attrs)


class Session:
    """An editor started in a pty of its own, its output read into a screen model."""

    def __init__(self, argv, folder):
        self.screen = Screen(COLUMNS, ROWS)
        self.stream = pyte.ByteStream(self.screen)
        self.bytes = 0
        self.exited = False
        self.pending = []  # (time read, bytes) not yet given to the screen model
        exec_r, exec_w = os.pipe()  # closed on exec: its end marks the moment of the exec
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.close(exec_r)
            os.chdir(folder)
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
            env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "HOME": folder,
                   "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
            try:
                os.execvpe(argv[0], argv, env)
            finally:
                os._exit(127)
        os.close(exec_w)
        os.read(exec_r, 1)
        self.started = time.perf_counter()
        os.close(exec_r)

    def send(self, keys):
        os.write(self.fd, keys.encode())
        return time.perf_counter()

    def _pump(self, timeout):
        """Waits up to `timeout` seconds for output, then takes all that has come, each chunk
        with the time it was read. The screen model parses it later, so that its slowness
        delays no reading and no figure."""
        ready, _, _ = select.select([self.fd], [], [], max(0.0, timeout))
        if not ready:
            return False
        while ready:
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                data = b""
            if not data:
                self.exited = True
                break
            self.pending.append((time.perf_counter(), data))
            ready, _, _ = select.select([self.fd], [], [], 0)
        return True

    def _feed(self):
        """Gives the oldest chunk read to the screen model, and first reads what has come
        meanwhile; the time the chunk was read."""
        self._pump(0)
        arrived, data = self.pending.pop(0)
        self.bytes += len(data)
        self.stream.feed(data)
        return arrived

    def wait(self, condition, settle=False):
        """Reads until `condition(self)` holds; the time of the chunk that made it hold, or with
        `settle` the time of the last byte once the output has then been quiet."""
        deadline = time.perf_counter() + TIMEOUT_S
        last = time.perf_counter()
        while not condition(self):
            if self.pending:
                last = self._feed()
                continue
            if self.exited or time.perf_counter() > deadline:
                raise RuntimeError("no screen with the expected text; the screen was:\n" + self.text())
            self._pump(deadline - time.perf_counter())
        return self.quiet(last) if settle else last

    def quiet(self, last=None):
        """Reads until the output has been quiet for QUIET_S; the time of its last byte."""
        last = last or time.perf_counter()
        while True:
            while self.pending:
                last = self._feed()
            if self.exited or not self._pump(QUIET_S):
                return last

    def row(self, n):
        """Row n as text (from the bottom when negative). Conditions look at single rows: the
        whole screen as text costs the model far more."""
        line = self.screen.buffer[n % ROWS]
        return "".join(line[x].data for x in range(COLUMNS))

    def rows(self):
        return (self.row(n) for n in range(ROWS))

    def text(self):
        return "\n".join(self.rows())

    def cursor_keys_application(self):
        return (1 << 5) in self.screen.mode  # DECCKM, as pyte numbers private modes

    def peak_rss_kib(self):
        with open("/proc/%d/status" % self.pid) as f:
            return int(re.search(r"VmHWM:\s+(\d+)", f.read()).group(1))

    def close(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def exited(s):
    return s.exited


# --- how each editor is driven --------------------------------------------------------------

class Vim:
    name = "vim"

    def argv(self, file):
        return ["vim", "-u", "NONE", "-N", "-i", "NONE", "-n", file]

    def ready(self, s, first_line):
        return s.wait(lambda s: first_line in s.row(0) and "%dL" % LINES in s.row(-1))

    def goto(self, s, n):
        s.send(":%d\r0" % n)  # and to the line's first column, where merivex-pc's J leaves it
        s.quiet()

    def insert(self, s, on):
        s.send("i" if on else "\x1b")
        s.quiet()

    def replace_keys(self, s, old, new):
        s.send(":%%s/%s/%s/g" % (old, new))
        s.wait(lambda s: "/%s/g" % new in s.row(-1))
        return s.send("\r"), lambda s: "substitutions" in s.row(-1)

    def save(self, s):
        return s.send(":w\r")

    def quit(self, s, keep):
        s.send(":wq\r" if keep else ":q!\r")
        s.wait(exited)


class Merivex:
    name = "merivex-pc"

    def __init__(self, program):
        self.program = program

    def argv(self, file):
        return [self.program, os.path.basename(file)]

    def ready(self, s, first_line):
        # A key ends the start-up banner at once; a digit is no command, so it draws nothing.
        first = lambda s: s.row(0).startswith("LINE: ") and first_line in s.row(1)
        s.send("1")
        t = s.wait(lambda s: first(s) or any("VERSION" in row for row in s.rows()))
        if not first(s):
            s.send("1")
            t = s.wait(first)
        return t

    def goto(self, s, n):
        s.send("J")
        s.wait(lambda s: re.match(r"^LINE: \d*\s*$", s.row(0)))
        s.send("%d\r" % n)
        s.wait(lambda s: re.match(r"^LINE: %d " % n, s.row(0)))

    def insert(self, s, on):
        s.send("I" if on else "\x1b")
        s.wait(lambda s: ("INSERT" if on else "COMMAND") in s.row(0))

    def replace_keys(self, s, old, new):
        for keys, shown in (("S", "SEARCH STRING:"), (old.upper() + "\r", "REPLACE STRING:"),
                            (new + "\r", "EXTENT OF SEARCH?"), ("A\r", "NON-STOP"), ("Y", "(Y, N): Y")):
            s.send(keys)
            s.wait(lambda s: shown in s.row(0))
        return s.send("\r"), lambda s: s.row(0).startswith("LINE: ") and any(new in row for row in s.rows())

    def save(self, s):
        s.send("Q")
        s.wait(lambda s: "QUIT?" in s.row(0))
        return s.send("S\r")

    def quit(self, s, keep):
        if s.exited:
            return
        s.send("Q")
        s.wait(lambda s: "QUIT?" in s.row(0))
        s.send("S\r" if keep else "A\r")
        s.wait(exited)


# --- the workloads: each returns its figures -------------------------------------------------

def key(s, keys):
    """Sends a key: the bytes of its update and the time to their last byte, in ms."""
    before = s.bytes
    sent = s.send(keys)
    last = s.quiet(sent)
    return s.bytes - before, (last - sent) * 1000


def arrow(s, letter):
    return ("\x1bO" if s.cursor_keys_application() else "\x1b[") + letter


def keys_figures(prefix, results, with_time=True):
    figures = {prefix + "_bytes": statistics.mean(b for b, _ in results)}
    if with_time:
        figures[prefix + "_ms"] = statistics.median(t for _, t in results)
    return figures


def w_open(ed, s, ctx):
    t = ed.ready(s, ctx["first_line"])
    figures = {"open_ms": (t - s.started) * 1000, "rss_kib": s.peak_rss_kib()}
    ed.quit(s, False)
    return figures


def w_type(ed, s, ctx):
    """Typing in the middle of a long line, so that each character moves the line's rest."""
    ed.ready(s, ctx["first_line"])
    ed.goto(s, ctx["long_line"])
    for _ in range(30):
        key(s, arrow(s, "C"))
    ed.insert(s, True)
    results = []
    for c in TYPED:
        results.append(key(s, c))
        key(s, "\x7f")
    ed.insert(s, False)
    ed.quit(s, False)
    return keys_figures("type", results)


def w_down(ed, s, ctx):
    ed.ready(s, ctx["first_line"])
    results = []
    for _ in range(5):
        results += [key(s, arrow(s, "B")) for _ in range(10)]
        for _ in range(10):
            key(s, arrow(s, "A"))
    ed.quit(s, False)
    return keys_figures("down", results, with_time=False)


def w_scroll(ed, s, ctx):
    ed.ready(s, ctx["first_line"])
    for _ in range(30):
        key(s, arrow(s, "B"))
    results = [key(s, arrow(s, "B")) for _ in range(50)]
    ed.quit(s, False)
    return keys_figures("scroll", results)


def w_pgdn(ed, s, ctx):
    ed.ready(s, ctx["first_line"])
    results = [key(s, "\x1b[6~") for _ in range(50)]
    ed.quit(s, False)
    return keys_figures("pgdn", results)


def file_holds(path, expected):
    """Whether the file holds `expected`: one stat a look, a read once it is as long."""
    try:
        if os.stat(path).st_size != len(expected):
            return False
        with open(path, "rb") as f:
            return f.read() == expected
    except OSError:
        return False


def w_save(ed, s, ctx):
    ed.ready(s, ctx["first_line"])
    ed.insert(s, True)
    s.send("Z")
    s.quiet()
    ed.insert(s, False)
    expected = b"Z" + ctx["text"]
    sent = ed.save(s)
    deadline = sent + TIMEOUT_S
    while not file_holds(ctx["file"], expected):
        if time.perf_counter() > deadline:
            raise RuntimeError("the saved file does not hold the typed text")
        time.sleep(0.0005)
    done = time.perf_counter()
    ed.quit(s, True)
    return {"save_ms": (done - sent) * 1000}


def w_replace(ed, s, ctx):
    ed.ready(s, ctx["first_line"])
    sent, finished = ed.replace_keys(s, "int", "long_int")
    last = s.wait(finished, settle=True)
    ed.quit(s, True)
    if not file_holds(ctx["file"], ctx["text"].replace(b"int", b"long_int")):
        raise RuntimeError("the file after the replacement is not the expected text")
    return {"replace_ms": (last - sent) * 1000}


WORKLOADS = [w_open, w_type, w_down, w_scroll, w_pgdn, w_save, w_replace]

# The rows of the table: figure, unit, text.
FIGURES = [
    ("open_ms", "ms", "open to the first screen"),
    ("rss_kib", "KiB", "peak resident set after opening"),
    ("type_bytes", "B", "bytes per typed character"),
    ("down_bytes", "B", "bytes per Down"),
    ("scroll_bytes", "B", "bytes per Down that scrolls"),
    ("pgdn_bytes", "B", "bytes per PgDn"),
    ("type_ms", "ms", "typed character, key to last byte"),
    ("scroll_ms", "ms", "Down that scrolls, key to last byte"),
    ("pgdn_ms", "ms", "PgDn, key to last byte"),
    ("save_ms", "ms", "save (backup, flushed to disk)"),
    ("replace_ms", "ms", "replace every int by long_int"),
]


# --- running and reporting -------------------------------------------------------------------

def run_once(ed, workload, source, work):
    folder = tempfile.mkdtemp(dir=work)
    file = os.path.join(folder, "big.c")
    shutil.copyfile(source, file)
    with open(source, "rb") as f:
        text = f.read()
    lines = text.split(b"\n")
    long_line = next(n for n in range(5000, len(lines)) if len(lines[n - 1]) >= 60)
    ctx = {"file": file, "text": text, "first_line": lines[0][:30].decode(), "long_line": long_line}
    s = Session(ed.argv(file), folder)
    try:
        return workload(ed, s, ctx)
    finally:
        s.close()
        shutil.rmtree(folder, ignore_errors=True)


def describe(values, unit):
    if not values:
        return "failed"
    med = statistics.median(values)
    if unit == "ms":
        return "%.2f ms [%.2f-%.2f]" % (med, min(values), max(values))
    if unit == "KiB":
        return "%d KiB" % med
    return "%.1f" % med


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description="merivex-pc beside vim in a pty")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--merivex", default=os.path.join(root, "build", "merivex-pc"))
    parser.add_argument("--no-vim", action="store_true")
    parser.add_argument("--json", help="write every figure of every run to this file")
    args = parser.parse_args()
    if not os.access(args.merivex, os.X_OK):
        sys.exit("editor_bench: no program %s (build it first: ./dev build)" % args.merivex)
    editors = [Merivex(args.merivex)]
    if not args.no_vim and shutil.which("vim"):
        editors.insert(0, Vim())
    elif not args.no_vim:
        print("editor_bench: vim is not installed; merivex-pc alone", file=sys.stderr)

    work = tempfile.mkdtemp(prefix="editor_bench.")
    source = os.path.join(work, "big.c")
    make_source(source, LINES)
    figures = {ed.name: {} for ed in editors}
    try:
        for workload in WORKLOADS:
            for _ in range(args.runs):
                for ed in editors:
                    try:
                        for name, value in run_once(ed, workload, source, work).items():
                            figures[ed.name].setdefault(name, []).append(value)
                    except RuntimeError as error:
                        print("editor_bench: %s, %s: %s" % (ed.name, workload.__name__[2:], error),
                              file=sys.stderr)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    names = [ed.name for ed in editors]
    header = "| figure | " + " | ".join("`%s`" % n for n in names) + (" | ratio |" if len(names) > 1 else " |")
    print(header)
    print("|---" * (len(names) + 1 + (len(names) > 1)) + "|")
    for figure, unit, text in FIGURES:
        cells = [describe(figures[n].get(figure, []), unit) for n in names]
        row = "| %s | %s |" % (text, " | ".join(cells))
        if len(names) > 1:
            base, ours = (figures[n].get(figure) for n in names)
            ratio = statistics.median(ours) / statistics.median(base) if base and ours else None
            row += " %s |" % ("%.2f" % ratio if ratio is not None else "-")
        print(row)
    print("\n%d runs of each, alternated; %s" % (args.runs, time.strftime("%Y-%m-%d")))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(figures, f, indent=1)


if __name__ == "__main__":
    main()
