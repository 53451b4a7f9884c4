#!/usr/bin/env bash
# Builds CANDELA in Release and measures whole runs of it on boards made in a
# temporary directory:
#   - the headless run against cat of the same user file (2,000 and 200,000
#     records, one user in a hundred with a birthday today, half of them
#     greeted);
#   - the peak memory of those runs;
#   - terminal mode (under script(1)) against headless, on a board of 200,000
#     records with few greetings, both under libfaketime so that the pauses
#     pass quickly.
# Prints the figures in one block and exits 0.
#
#   bench/run.sh [--runs N] [--micro]
#
# --runs N  runs of each measurement (5); the median is shown.
# --micro   also runs the per-record micro-benchmarks (Google Benchmark).
# BUILD_DIR (default build-bench in the source tree) is the build directory.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-$source_dir/build-bench}
runs=5
micro=0
while [[ $# -gt 0 ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --micro) micro=1; shift ;;
    *) echo "usage: bench/run.sh [--runs N] [--micro]" >&2; exit 2 ;;
  esac
done

(cd "$source_dir" && cmake --preset bench -B "$build_dir" >/dev/null)
targets=(candela make_big_board bench_run_child)
[[ $micro == 1 ]] && targets+=(candela_bench)
cmake --build "$build_dir" --target "${targets[@]}" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$source_dir/bench/measure.py" --build "$build_dir" --work "$work" --runs "$runs"

if [[ $micro == 1 ]]; then
  echo
  echo "Per-record micro-benchmarks:"
  "$build_dir/bench/candela_bench" --benchmark_min_time=0.2 2>&1
fi
exit 0
