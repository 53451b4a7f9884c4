#!/usr/bin/env bash
# Builds CANDELA with its tests and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake --preset release
cmake --build --preset release
ctest --preset release
