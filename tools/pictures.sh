#!/usr/bin/env bash
# Makes the pictures that README shows, from the program's own output: the
# status screen part way through the sample board, the closing screen, and
# the colour bulletin of that run, as PNG files in docs/. The real binary
# runs in an 80 x 25 tmux pane on a sample board, with the date pinned to
# Wednesday 23 December 2026 by libfaketime; the pane is captured with its
# colours, turned back into CP437 and rendered by ansilove.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh ansilove
cmake --preset release >/dev/null
cmake --build --preset release --target candela make_sample_board >/dev/null

when="2026-12-23 00:05:00"
work="$(mktemp -d "${TMPDIR:-/tmp}/candela-pictures.XXXXXX")"
server="candela-pictures-$$"
trap 'tmux -L "$server" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

eval "$(FAKETIME_DONT_FAKE_MONOTONIC=1 faketime "$when" build/make_sample_board "$work/board")"
tmux -L "$server" new-session -d -s run -x 80 -y 25 \
  "env -i PATH=/usr/bin:/bin LANG=C.UTF-8 TERM=screen-256color FAKETIME_DONT_FAKE_MONOTONIC=1 \
   GTPATH='$GTPATH' PVKPATH='$PVKPATH' faketime -m -f '@$when' '$PWD/build/candela'; \
   echo EXIT=\$?; sleep 60"

# Waits until the pane shows the text, then keeps the pane with its colours.
capture() {
  local text="$1" out="$2"
  for _ in $(seq 300); do
    if tmux -L "$server" capture-pane -p -t run | grep -qF -- "$text"; then
      tmux -L "$server" capture-pane -e -p -N -t run >"$out"
      return 0
    fi
    sleep 0.05
  done
  echo "pictures: the screen never showed '$text'" >&2
  tmux -L "$server" capture-pane -p -t run >&2
  exit 1
}

# The second greeting of the sample board: part way through the run.
capture "Writing Msg #14 To" "$work/status.txt"
capture "Thank You For Using" "$work/closing.txt"
capture "EXIT=" "$work/end.txt"
grep -q "EXIT=0" "$work/end.txt" || { echo "pictures: the run failed" >&2; cat "$work/end.txt" >&2; exit 1; }

render() {
  ansilove -q -c 80 -o "$2" "$1"
  echo "made $2"
}
for screen in status closing; do
  head -n 25 "$work/$screen.txt" | iconv -f UTF-8 -t CP437 | perl tools/capture_to_ansi.pl >"$work/$screen.ans"
  render "$work/$screen.ans" "docs/status-screen-$screen.png"
done
render "$work/board/bulletins/birthday.cbs" docs/bulletin-colour.png
