#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) into build-fuzz and runs each one for
# SECONDS (default 5) on a copy of its seed corpus, so that nothing the
# fuzzer finds is written into the source tree. Fails when any target
# crashes; its crashing input is kept in build-fuzz/artifacts/<target>/.
#
#   bash fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"

bash tools/deps.sh clang libclang-rt-14-dev
cmake --preset fuzz
cmake --build --preset fuzz

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=()
for seeds in fuzz/corpus/*/; do
  target="$(basename "$seeds")"
  artifacts="build-fuzz/artifacts/$target"
  mkdir -p "$work/$target" "$artifacts"
  cp -R "$seeds". "$work/$target/"
  echo "== fuzz_$target for ${seconds}s"
  if ! "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$work/$target" >"$work/$target.log" 2>&1; then
    tail -n 60 "$work/$target.log"
    failed+=("$target")
  else
    grep -E '^(stat::number_of_executed_units|stat::new_units_added)' "$work/$target.log" || true
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzz targets that failed: ${failed[*]} (inputs in build-fuzz/artifacts/)"
  exit 1
fi
echo "All fuzz targets ran for ${seconds}s without a crash."
