#!/usr/bin/env bash
# Builds CANDELA, makes a sample board that is valid for today in a new
# directory, and runs CANDELA's nightly job on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null

board="$(mktemp -d "${TMPDIR:-/tmp}/candela-sample.XXXXXX")"
eval "$(build/make_sample_board "$board")"
export GTPATH PVKPATH
build/candela && status=0 || status=$?

echo
echo "CANDELA ended with exit status $status on the sample board in $board"
echo "  bulletins:         $board/bulletins/"
ls -1 "$board/bulletins" | sed 's/^/                       /'
echo "  greetings:         $board/msgs/general/MESSAGE.CTL and GTMSGS/"
echo "  sysop's listing:   $board/msgs/sysop/MESSAGE.CTL and GTMSGS/"
echo "Show the plain bulletin with: iconv -f CP437 -t UTF-8 $board/bulletins/$(ls "$board/bulletins" | grep -v '\.cbs$' | head -n 1)"
exit "$status"
