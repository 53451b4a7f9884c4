#!/usr/bin/env python3
"""Measures whole runs of candela on boards made by make_big_board.

Run by bench/run.sh, which builds first; prints one block of figures. Every
ratio is taken side by side: each round runs the two commands compared one
right after the other, so both see the same machine; the figure is the median
of the rounds' ratios, and the spread is the lowest and the highest of them.

A run is measured against cat of its user file and against its floor: the
least work that leaves the same bytes (bench_floor, from a plan that one
traced run of candela on the board gives; see Plan).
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


# The empty files that make_big_board --other-names puts beside the greeting
# area's texts: no run writes them, so a board is put back without them.
OTHER_NAME = re.compile(r"A\d{7}\.OLD")


class Board:
    """A board in DIR; its message areas are put back before every run."""

    def __init__(self, maker, root, name, records, every=None, greeted=None, other_names=0):
        self.dir = os.path.join(root, name)
        options = (["--greeted", str(greeted)] if greeted else []) + (
            ["--other-names", str(other_names)] if other_names else [])
        args = [maker] + options + [self.dir, str(records)] + ([str(every)] if every else [])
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
        shutil.copytree(self.msgs, self.pristine, symlinks=True,
                        ignore=lambda _, names: [n for n in names if OTHER_NAME.fullmatch(n)])
        self.plan = None

    def settle(self, candela):
        """Makes the board's night once: from then on it is put back as that
        run left it, a night already made."""
        self.restore()
        subprocess.run([candela], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, check=True)
        shutil.rmtree(self.pristine)
        shutil.copytree(self.msgs, self.pristine, symlinks=True,
                        ignore=lambda _, names: [n for n in names if OTHER_NAME.fullmatch(n)])
        self.summary += " Its night made once already."

    def restore(self):
        # What the run made goes, and what it wrote comes back as it was.
        for here, _, files in os.walk(self.msgs):
            kept = os.path.join(self.pristine, os.path.relpath(here, self.msgs))
            for name in files:
                if not OTHER_NAME.fullmatch(name) and not os.path.lexists(os.path.join(kept, name)):
                    os.unlink(os.path.join(here, name))
        for here, _, files in os.walk(self.pristine):
            there = os.path.join(self.msgs, os.path.relpath(here, self.pristine))
            for name in files:
                target = os.path.join(there, name)
                if os.path.lexists(target):
                    os.unlink(target)
                shutil.copy2(os.path.join(here, name), target, follow_symlinks=False)
        # On disk before the run: its syncs at the end are to write out what
        # it wrote, not the copy just made.
        os.sync()
        # And the user file in memory, as it is for cat, which runs after:
        # a machine that reclaims idle pages may have let some of it go.
        with open(self.user_file, "rb") as users:
            while users.read(1 << 20):
                pass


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


class Pair:
    """Rounds of two commands run side by side."""

    def __init__(self, first, second):
        self.first = first
        self.second = second
        self.ratios = [a.seconds / b.seconds for a, b in zip(first, second)]

    def ms(self, runs):
        return statistics.median(r.seconds for r in runs) * 1000

    def cpu_ms(self, runs):
        return statistics.median(r.cpu_seconds for r in runs) * 1000

    def ratio(self):
        return statistics.median(self.ratios)

    def spread(self):
        return f"{min(self.ratios):.2f}-{max(self.ratios):.2f}"


def side_by_side(count, first, second):
    """One warm-up of each, then count rounds of first and second in turn."""
    first()
    second()
    a, b = [], []
    for _ in range(count):
        a.append(first())
        b.append(second())
    return Pair(a, b)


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


def system_calls(candela, board, work):
    """The system calls of one headless run, by name, counted by strace -c -f."""
    board.restore()
    counts_file = os.path.join(work, "strace.out")
    subprocess.run(["strace", "-f", "-c", "-o", counts_file, candela], env=board.env,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)
    counts = {}
    with open(counts_file) as lines:
        for line in lines:
            fields = line.split()
            # "% time  seconds  usecs/call  calls  [errors]  syscall"
            if len(fields) >= 5 and fields[-1] != "total" and fields[3].isdigit():
                counts[fields[-1]] = int(fields[3])
    return counts


# The system calls whose trace makes a floor's plan.
TRACED = ("openat,creat,rename,renameat,renameat2,unlink,unlinkat,write,pwrite64,writev,"
          "pwritev,pwritev2,fsync,fdatasync,syncfs,sync_file_range,ftruncate,truncate")
# The run's undo record, which it writes and removes so that a post stopped
# half-way can be taken back: the floor, never stopped, does without.
UNDO_RECORD = "candela.undo"
CALL = re.compile(r"^\d+\s+(\w+)\((.*)\)\s+=\s+(-?\d+)(?:<(.*)>)?")
FD_PATH = re.compile(r"^\d+<(.*?)>")
QUOTED = re.compile(r'"((?:[^"\\]|\\.)*)"')


def snapshot(board):
    """Every file of the board: its inode and bytes (the user file's bytes
    aside, which are only read)."""
    files = {}
    for here, _, names in os.walk(board.dir):
        for name in names:
            path = os.path.join(here, name)
            st = os.lstat(path)
            data = b""
            if st.st_size > 0 and path != board.user_file:
                with open(path, "rb") as f:
                    data = f.read()
            files[path] = (st.st_ino, st.st_size, data)
    return files


class Plan:
    """What the floor does on a board, made from one run of candela traced
    by strace on the board put back, and the board's files before and after
    it. The user file is read as cat reads it; then, in the order of the
    run's first write to each file: a file the run left changed gets one
    write of what changed (from its first byte that differs to its end), a
    file it made is made with its bytes, one it put in place of another
    through a temporary file and a rename is replaced so, and a scratch file
    it made and removed (its undo record aside) is made with as many bytes
    and removed where the run removed it; each file system the run synced is
    synced where it did."""

    def __init__(self, candela, floor, board, work, name):
        board.restore()
        before = snapshot(board)
        trace = os.path.join(work, name + ".trace")
        subprocess.run(["strace", "-f", "-qq", "-y", "-s", "0", "-e", "trace=" + TRACED,
                        "-o", trace, candela], env=board.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, check=True)
        after = snapshot(board)
        undo = os.path.join(board.env["PVKPATH"], UNDO_RECORD)
        events, written, made, renamed = [], {}, set(), {}
        self.run_calls = {"file writes": 0, "undo record writes": 0, "fsync": 0,
                          "sync_file_range": 0, "syncfs": 0}
        with open(trace) as lines:
            for line in lines:
                call = CALL.match(line)
                if not call:
                    sys.exit(f"measure: a trace line not understood: {line.strip()}")
                what, arguments, result, result_path = call.groups()
                if int(result) < 0:
                    continue
                fd_path = FD_PATH.match(arguments)
                target = fd_path.group(1) if fd_path else None
                quoted = QUOTED.findall(arguments)
                if what in ("openat", "creat"):
                    if "O_CREAT" in arguments and result_path not in before \
                            and result_path not in made:
                        made.add(result_path)
                elif what in ("write", "pwrite64", "writev", "pwritev", "pwritev2"):
                    if not target or not target.startswith(board.dir + "/"):
                        continue
                    self.run_calls["undo record writes" if target == undo else "file writes"] += 1
                    if target not in written:
                        events.append(("write", target))
                    written[target] = written.get(target, 0) + int(result)
                elif what.startswith("rename"):
                    renamed[quoted[0]] = quoted[1]
                elif what.startswith("unlink"):
                    events.append(("remove", quoted[0]))
                elif what == "syncfs":
                    self.run_calls["syncfs"] += 1
                    events.append(("syncfs", target))
                elif what in ("fsync", "fdatasync", "sync_file_range"):
                    self.run_calls["fsync" if what != "sync_file_range" else what] += 1
                elif what in ("ftruncate", "truncate"):
                    sys.exit(f"measure: the floor has no truncation: {line.strip()}")

        payload = bytearray()
        lines = [f"read {board.user_file}"]
        covered = set()
        self.counts = {"made": 0, "written": 0, "replaced": 0, "scratch": 0, "synced": 0}

        def add(step, data, path):
            lines.append(f"{step} {len(payload)} {len(data)} {path}")
            payload.extend(data)
            covered.add(path)

        for event in events:
            kind, path = event
            if path == undo:
                continue
            if kind == "syncfs":
                lines.append(f"syncfs {path}")
                self.counts["synced"] += 1
            elif kind == "remove":
                if path in made or path in before:
                    lines.append(f"remove {path}")
                    covered.add(path)
            elif path in renamed:
                add("replace", after[renamed[path]][2], renamed[path])
                self.counts["replaced"] += 1
            elif path in made and path not in after:
                add("create", bytes(written[path]), path)
                self.counts["scratch"] += 1
            elif path in made:
                add("create", after[path][2], path)
                self.counts["made"] += 1
            elif path in after:
                old, new = before[path][2], after[path][2]
                if len(new) < len(old):
                    sys.exit(f"measure: the run shortened {path}; the floor has no truncation")
                at = next((i for i, (a, b) in enumerate(zip(old, new)) if a != b), len(old))
                if at < len(new):
                    lines.append(f"write {at} {len(payload)} {len(new) - at} {path}")
                    payload.extend(new[at:])
                    self.counts["written"] += 1
                covered.add(path)
        for path in set(before) | set(after):
            if path not in covered and before.get(path) != after.get(path):
                sys.exit(f"measure: the run changed {path} and the plan does not")
        self.bytes = len(payload)
        self.plan = os.path.join(work, name + ".plan")
        self.payload = os.path.join(work, name + ".payload")
        with open(self.plan, "w") as f:
            f.write("\n".join(lines) + "\n")
        with open(self.payload, "wb") as f:
            f.write(payload)
        # The floor leaves what the run left, byte for byte.
        board.restore()
        subprocess.run([floor, self.plan, self.payload], check=True)
        left = snapshot(board)
        for path in set(after) | set(left):
            if (after.get(path) or (0, 0, None))[1:] != (left.get(path) or (0, 0, None))[1:]:
                sys.exit(f"measure: the floor leaves {path} otherwise than the run")

    def summary(self):
        c, r = self.counts, self.run_calls
        return (f"{c['made']} files made, {c['written']} written, {c['replaced']} replaced"
                f" through a temporary file, {c['scratch']} scratch files made and removed,"
                f" {c['synced']} file systems synced, {self.bytes} bytes"
                f" (the run: {r['file writes']} writes to files and {r['undo record writes']}"
                f" to its undo record, {r['fsync']} fsync, {r['sync_file_range']}"
                f" sync_file_range, {r['syncfs']} syncfs)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()

    global RUN_CHILD, RESULT
    RUN_CHILD = os.path.join(args.build, "bench", "bench_run_child")
    RESULT = os.path.join(args.work, "run_child.out")
    candela = os.path.join(args.build, "candela")
    maker = os.path.join(args.build, "make_big_board")
    floor = os.path.join(args.build, "bench", "bench_floor")
    small = Board(maker, args.work, "small", 2000)
    big = Board(maker, args.work, "big", 200000)
    few = Board(maker, args.work, "few", 200000, 20000)
    # 20,000 greetings (numbers 4 to 20,003 in the greeting area, whose three
    # earlier messages start at 1: below 32,767) into a GTMSGS beside 100,000
    # other names, and into one without them.
    crowded = Board(maker, args.work, "crowded", 40001, greeted=20000, other_names=100000)
    plain = Board(maker, args.work, "plain", 40001, greeted=20000)

    # Board 2 once more, its night made already: the run finds every message
    # posted and posts nothing.
    done = Board(maker, args.work, "done", 200000)
    done.settle(candela)

    def headless(board, *options):
        return lambda: run_once([candela, *options], board.env, prepare=board.restore)

    def cat(board):
        return lambda: run_once(["cat", board.user_file])

    def at_floor(board):
        return lambda: run_once([floor, board.plan.plan, board.plan.payload],
                                prepare=board.restore)

    boards = [("board 1", small, 2.5), ("board 2", big, 3.0), ("board 3", few, 1.6)]
    floor_targets = {small: None, big: 1.3, few: 1.2, done: 1.2}
    traced = shutil.which("strace") is not None
    for name, board, _ in boards + [("board 6", done, 0)]:
        if traced:
            board.plan = Plan(candela, floor, board, args.work, name.replace(" ", ""))
    pairs = {board: side_by_side(args.runs, headless(board), cat(board))
             for _, board, _ in boards + [("board 6", done, 0)]}
    floors = {board: side_by_side(args.runs, headless(board), at_floor(board))
              for _, board, _ in boards + [("board 6", done, 0)] if board.plan}
    # What reading back the night's headers costs: the same night with
    # --again, which reads nothing back.
    read_back = side_by_side(args.runs, headless(big), headless(big, "--again"))
    names = side_by_side(args.runs, headless(crowded), headless(plain))

    out = []
    out.append(f"CANDELA benchmark: {os.cpu_count()} cores, {args.runs} rounds of each comparison")
    for name, board, _ in boards + [("board 4", crowded, 0), ("board 5", plain, 0),
                                    ("board 6", done, 0)]:
        out.append(f"  {name}: {board.summary}")
    for name, board, _ in boards + [("board 6", done, 0)]:
        if board.plan:
            out.append(f"  {name}, floor: {board.plan.summary()}")
    out.append("")
    out.append("1-3. Headless run (stdout /dev/null) against cat of the same user file, side by side:")
    out.append("                                   candela      cat   ratio (spread)         target")
    for name, board, target in boards:
        pair = pairs[board]
        ratio = pair.ratio()
        out.append(f"  {name}, {board.records:>7} users, {board.greeted:>4} greeted:"
                   f" {pair.ms(pair.first):6.1f} ms {pair.ms(pair.second):5.1f} ms"
                   f"   {ratio:4.2f} x ({pair.spread()})"
                   f"   {target} x: {verdict(ratio, target)}")
    posts = big.greeted - few.greeted
    extra = pairs[big].ms(pairs[big].first) - pairs[few].ms(pairs[few].first)
    out.append(f"  board 2 less board 3: {extra:.1f} ms for {posts} more greetings posted"
               f" ({extra / posts * 1000:.1f} us a greeting)")
    out.append("  And against the floor, side by side (bench_floor: the user file read as cat reads")
    out.append("  it, and the bytes the run left written with one write to each file it wrote, its")
    out.append("  bulletins replaced and its file systems synced as it does):")
    out.append("                                   candela    floor   ratio (spread)         target")
    for name, board, _ in boards + [("board 6", done, 0)]:
        if board not in floors:
            out.append(f"  {name}: skipped (the plan needs strace)")
            continue
        pair = floors[board]
        target = floor_targets[board]
        out.append(f"  {name}, {board.records:>7} users, {board.greeted:>4} greeted:"
                   f" {pair.ms(pair.first):6.1f} ms {pair.ms(pair.second):6.1f} ms"
                   f"   {pair.ratio():4.2f} x ({pair.spread()})"
                   + (f"   {target} x: {verdict(pair.ratio(), target)}" if target else ""))
    out.append("  CPU time of the same rounds (user and system, medians), candela against floor:")
    out.append("  " + "; ".join(f"{name} {floors[board].cpu_ms(floors[board].first):.1f} ms against"
                                f" {floors[board].cpu_ms(floors[board].second):.1f} ms"
                                for name, board, _ in boards + [("board 6", done, 0)]
                                if board in floors))
    out.append("  (board 6: board 2 with its night made already: every message found posted)")
    pair = pairs[done]
    out.append(f"  board 6 against cat: {pair.ms(pair.first):.1f} ms against"
               f" {pair.ms(pair.second):.1f} ms, {pair.ratio():4.2f} x ({pair.spread()});"
               f" board 3, a scan with 5 greetings: {pairs[few].ratio():4.2f} x")
    out.append(f"  Reading the night's headers back, board 2 against board 2 with --again:"
               f" {read_back.ratio():4.2f} x ({read_back.spread()})"
               f"   1.05 x: {verdict(read_back.ratio(), 1.05)}")
    out.append("")

    rss = {board: max(r.maxrss_kib for r in pairs[board].first) for _, board, _ in boards}
    growth = max(rss[big], rss[few]) - rss[small]
    out.append("4. Peak memory of the headless run (ru_maxrss, largest of the rounds):")
    out.append(f"  board 1: {rss[small]} KiB   board 2: {rss[big]} KiB   board 3: {rss[few]} KiB;"
               f" from 2,000 to 200,000 users: {growth:+d} KiB"
               f"   (within 1024 KiB: {verdict(abs(growth), 1024)})")
    out.append("")

    library = faketime_library()
    if library is None or shutil.which("script") is None:
        out.append("5. Terminal against headless: skipped (needs libfaketime and script).")
    else:
        faked = (f"env LD_PRELOAD={shlex.quote(library)}"
                 f" FAKETIME='{noon_offset():+d} x{SPEED}' {shlex.quote(candela)}")

        def under_script(command):
            return lambda: run_once(["script", "-qfc", command, "/dev/null"], few.env,
                                    prepare=few.restore)

        pair = side_by_side(args.runs, under_script(faked), under_script(faked + " >/dev/null"))
        ratio = pair.ratio()
        out.append("5. Terminal against headless, board 3, side by side: both inside script(1) under")
        out.append(f"  libfaketime x{SPEED} (the pauses, 600 ms a post and 3.6 s at the end, are slept")
        out.append("  1000 times faster);")
        out.append("  terminal: stdout the pseudo-terminal, headless: /dev/null.")
        out.append(f"  terminal {pair.ms(pair.first):6.1f} ms   headless {pair.ms(pair.second):6.1f} ms"
                   f"   ratio {ratio:4.2f} x ({pair.spread()})   target 2 x: {verdict(ratio, 2)}")
    out.append("")

    if shutil.which("strace") is None:
        out.append("6. System calls per post: skipped (needs strace).")
    else:
        many = system_calls(candela, big, args.work)
        handful = system_calls(candela, few, args.work)
        per_call = {name: (many.get(name, 0) - handful.get(name, 0)) / posts
                    for name in set(many) | set(handful)}
        total = sum(per_call.values())
        shown = sorted(((n, c) for n, c in per_call.items() if c >= 0.05), key=lambda x: -x[1])
        out.append(f"6. System calls per post (strace -c -f; board 2 less board 3, over the"
                   f" {posts} more greetings):")
        out.append(f"  {total:.1f} a post: " + ", ".join(f"{n} {c:.1f}" for n, c in shown))
        out.append(f"  (whole runs: board 2 {sum(many.values())} calls, board 3"
                   f" {sum(handful.values())} calls)")
    out.append("")
    ratio = names.ratio()
    names_rss = [max(r.maxrss_kib for r in runs) for runs in (names.first, names.second)]
    out.append(f"7. Many names, side by side: {crowded.greeted} greetings into a GTMSGS beside"
               f" 100,000 other names (board 4)")
    out.append("  against the same greetings into a GTMSGS without them (board 5):")
    out.append(f"  {names.ms(names.first):6.1f} ms against {names.ms(names.second):6.1f} ms"
               f"   ratio {ratio:4.2f} x ({names.spread()})   target 2 x: {verdict(ratio, 2)}")
    out.append(f"  peak memory {names_rss[0]} KiB against {names_rss[1]} KiB:"
               f" {names_rss[0] - names_rss[1]:+d} KiB")
    load = ", ".join(f"{x:.1f}" for x in os.getloadavg())
    out.append("")
    out.append(f"Load average at the end: {load}")
    print("\n".join(out))


if __name__ == "__main__":
    main()
