#!/usr/bin/env bash
# Builds CANDELA with the "bench" preset (Release) and measures whole runs of
# it on boards made in a temporary directory, each comparison side by side
# (the two commands in turn, round after round), with the spread of the rounds:
#   1-3. the headless run against cat of the same user file, and against the
#        floor of the same work (bench_floor: the user file read as cat reads
#        it, and the bytes the run left written with one write to each file,
#        from a plan that one run traced by strace gives): 2,000 users with
#        about 10 greetings, 200,000 users with about 1,000, and 200,000 users
#        with a handful; and 200,000 users whose night was made already
#        (every message found posted), with the cost of reading the night's
#        headers back (the 1,000-greeting night against the same with --again);
#   4.   the peak memory of those runs, from 2,000 to 200,000 users;
#   5.   terminal mode (under script(1)) against headless, 200,000 users with
#        a handful of greetings, both under libfaketime so that the pauses
#        pass quickly;
#   6.   the system calls per post, counted with strace -c -f;
#   7.   20,000 greetings into a GTMSGS beside 100,000 other names against
#        the same into a GTMSGS without them, and the peak memory of both.
# Prints the figures in one block and exits 0.
#
#   bash bench/run.sh [--runs N] [--micro]
#
# --runs N  rounds of each comparison (7).
# --micro   also runs the per-record micro-benchmarks (Google Benchmark).
# BUILD_DIR (default build-bench in the source tree) is the build directory.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-$source_dir/build-bench}
runs=7
micro=0
while [[ $# -gt 0 ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --micro) micro=1; shift ;;
    *) echo "usage: bash bench/run.sh [--runs N] [--micro]" >&2; exit 2 ;;
  esac
done

(cd "$source_dir" && cmake --preset bench -B "$build_dir" >/dev/null)
targets=(candela make_big_board bench_run_child bench_floor)
[[ $micro == 1 ]] && targets+=(candela_bench)
cmake --build "$build_dir" --parallel 8 --target "${targets[@]}" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$source_dir/bench/measure.py" --build "$build_dir" --work "$work" --runs "$runs"

if [[ $micro == 1 ]]; then
  echo
  echo "Per-record micro-benchmarks:"
  "$build_dir/bench/candela_bench" --benchmark_min_time=0.2 2>&1
fi
exit 0
