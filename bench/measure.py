#!/usr/bin/env python3
"""Measures whole runs of candela on boards made by make_big_board.

Run by bench/run.sh, which builds first; prints one block of figures.
"""
import argparse
import datetime
import os
import re
import shlex
import shutil
import statistics
import subprocess
import sys

FAKETIME_LIBRARIES = [
    "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1",
    "/usr/lib/aarch64-linux-gnu/faketime/libfaketimeMT.so.1",
    "/usr/lib/faketime/libfaketimeMT.so.1",
]
SPEED = 1000  # libfaketime's speed factor for the terminal comparison
RUN_CHILD = None  # the helper that runs and measures one child
RESULT = None  # where it writes its figures


class Board:
    """A board in DIR; its message areas are put back before every run."""

    def __init__(self, maker, root, name, records, every=None):
        self.dir = os.path.join(root, name)
        args = [maker, self.dir, str(records)] + ([str(every)] if every else [])
        made = subprocess.run(args, check=True, capture_output=True, text=True)
        self.summary = made.stderr.strip()
        self.greeted = int(re.search(r"(\d+) of them to be greeted", self.summary).group(1))
        self.env = dict(os.environ)
        for line in made.stdout.splitlines():
            key, value = line.removeprefix("export ").split("=", 1)
            self.env[key] = value
        self.user_file = os.path.join(self.env["GTPATH"], "_user.ctl")
        self.records = records
        self.msgs = os.path.join(self.dir, "msgs")
        self.pristine = os.path.join(root, name + ".msgs")
        shutil.copytree(self.msgs, self.pristine, symlinks=True)

    def restore(self):
        shutil.rmtree(self.msgs)
        shutil.copytree(self.pristine, self.msgs, symlinks=True)


class Run:
    def __init__(self, seconds, maxrss_kib, cpu_seconds):
        self.seconds = seconds
        self.maxrss_kib = maxrss_kib
        self.cpu_seconds = cpu_seconds


def run_once(argv, env=None, prepare=None):
    """One run of argv through bench_run_child (standard input and output
    /dev/null): wall time, and the child's own peak memory and CPU time."""
    if prepare:
        prepare()
    status = subprocess.run([RUN_CHILD, RESULT] + argv, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL).returncode
    if status != 0:
        sys.exit(f"measure: {' '.join(argv)} ended with status {status}")
    with open(RESULT) as result:
        seconds, maxrss_kib, cpu_seconds = result.read().split()
    return Run(float(seconds), int(maxrss_kib), float(cpu_seconds))


def median(runs, field="seconds"):
    return statistics.median(getattr(r, field) for r in runs)


def interleaved(count, *jobs):
    """Runs each job once as a warm-up, then count times each, in turn."""
    for job in jobs:
        job()
    results = [[] for _ in jobs]
    for _ in range(count):
        for job, result in zip(jobs, results):
            result.append(job())
    return results


def verdict(value, limit):
    return "met" if value <= limit else "MISSED"


def faketime_library():
    return next((p for p in FAKETIME_LIBRARIES if os.path.exists(p)), None)


def noon_offset():
    """Seconds from now to noon today: the faked clock starts there, so that a
    sped-up run stays on the boards' day however late the benchmark runs."""
    now = datetime.datetime.now()
    noon = now.replace(hour=12, minute=0, second=0, microsecond=0)
    return int((noon - now).total_seconds())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()

    global RUN_CHILD, RESULT
    RUN_CHILD = os.path.join(args.build, "bench", "bench_run_child")
    RESULT = os.path.join(args.work, "run_child.out")
    candela = os.path.join(args.build, "candela")
    maker = os.path.join(args.build, "make_big_board")
    small = Board(maker, args.work, "small", 2000)
    big = Board(maker, args.work, "big", 200000)
    few = Board(maker, args.work, "few", 200000, 20000)

    def headless(board):
        return lambda: run_once([candela], board.env, prepare=board.restore)

    def cat(board):
        return lambda: run_once(["cat", board.user_file])

    small_runs, small_cat = interleaved(args.runs, headless(small), cat(small))
    big_runs, big_cat = interleaved(args.runs, headless(big), cat(big))
    few_runs, few_cat = interleaved(args.runs, headless(few), cat(few))

    out = []
    load = ", ".join(f"{x:.1f}" for x in os.getloadavg())
    out.append(f"CANDELA benchmark: {os.cpu_count()} cores, median of {args.runs} runs each"
               f" (load average {load} at the end)")
    out.append(f"  board 1: {small.summary}")
    out.append(f"  board 2: {big.summary}")
    out.append(f"  board 3: {few.summary}")
    out.append("")
    out.append("Headless run (stdout /dev/null) against cat of the same user file to /dev/null:")
    for name, board, runs, cats in (("board 1", small, small_runs, small_cat),
                                    ("board 2", big, big_runs, big_cat),
                                    ("board 3", few, few_runs, few_cat)):
        ratio = median(runs) / median(cats)
        out.append(f"  {name}, {board.records:>7} records: candela {median(runs) * 1000:8.1f} ms"
                   f"   cat {median(cats) * 1000:6.1f} ms   ratio {ratio:5.2f} x"
                   + (f"   (target 3 x: {verdict(ratio, 3)})" if board is big else ""))
    posts = big.greeted - few.greeted
    extra = median(big_runs) - median(few_runs)
    out.append(f"  board 2 less board 3: {extra * 1000:.1f} ms for {posts} more greetings posted"
               f" ({extra / posts * 1e6:.0f} us a greeting)")
    out.append("")
    rss = {board: max(r.maxrss_kib for r in runs)
           for board, runs in ((small, small_runs), (big, big_runs), (few, few_runs))}
    growth = max(rss[big], rss[few]) - rss[small]
    out.append("Peak memory of the headless run (ru_maxrss of the process, largest of the runs):")
    out.append(f"  board 1: {rss[small]} KiB   board 2: {rss[big]} KiB   board 3: {rss[few]} KiB")
    out.append(f"  growth from 2,000 to 200,000 records: {growth:+d} KiB"
               f"   (target within 1024 KiB: {verdict(abs(growth), 1024)})")
    out.append("")

    library = faketime_library()
    if library is None or shutil.which("script") is None:
        out.append("Terminal against headless: skipped (needs libfaketime and script).")
    else:
        faked = (f"env LD_PRELOAD={shlex.quote(library)}"
                 f" FAKETIME='{noon_offset():+d} x{SPEED}' {shlex.quote(candela)}")

        def under_script(command):
            return lambda: run_once(["script", "-qfc", command, "/dev/null"], few.env,
                                    prepare=few.restore)

        terminal, plain = interleaved(args.runs, under_script(faked),
                                      under_script(faked + " >/dev/null"))
        ratio = median(terminal) / median(plain)
        out.append(f"Terminal against headless, board 3 ({few.records} records, few greetings):")
        out.append(f"  both inside script(1) under libfaketime x{SPEED}; terminal: stdout is the")
        out.append("  pseudo-terminal; headless: stdout /dev/null. The pauses (600 ms after each")
        out.append("  post, 3.6 s at the end) pass 1000 times faster but are still slept.")
        out.append(f"  terminal {median(terminal) * 1000:8.1f} ms   headless "
                   f"{median(plain) * 1000:8.1f} ms   ratio {ratio:5.2f} x"
                   f"   (target 2 x: {verdict(ratio, 2)})")
    print("\n".join(out))


if __name__ == "__main__":
    main()
