#!/bin/bash
# Drives the program in a real terminal (tmux): types answers with send-keys and
# compares the screen, as a person sees it, with the expected screen.
set -u
program=$1
expected=$2
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

socket="acrewise-test-$$"
session=run
tm() { tmux -L "$socket" "$@"; }
trap 'tm kill-server 2>/dev/null' EXIT

# From the top of the history: tmux scrolls the pane when it notes the end of the program.
screen() { tm capture-pane -p -S - -t "$session" | sed -e 's/[[:space:]]*$//'; }
# Waits until the screen shows the text, at most 10 seconds.
wait_for() {
  for _ in $(seq 1 200); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  echo "the screen never showed: $1"
  screen
  exit 1
}

tm -f /dev/null new-session -d -x 100 -y 60 -s "$session" "$program" \; set-option -t "$session" remain-on-exit on
wait_for "Do you want a description of the ACREWISE program?"
tm send-keys -t "$session" "n" Enter
wait_for "Enter total cropland ACRES to be rented."
tm send-keys -t "$session" "100" Enter
wait_for "Enter the NUMBER of acres of summerfallow"
tm send-keys -t "$session" "help" Enter
wait_for "Diversion acres) on the rented tract."
tm send-keys -t "$session" "STOP" Enter
wait_for "End of ACREWISE"

# The screen without tmux's own notice and without the empty rows below the text.
actual=$(screen | grep -v '^Pane is dead' |
  awk '{ row[NR] = $0 } END { n = NR; while (n > 0 && row[n] == "") n--; for (i = 1; i <= n; i++) print row[i] }')
if [ "$actual" != "$(cat "$expected")" ]; then
  echo "the screen differs from $expected:"
  diff <(echo "$actual") "$expected"
  exit 1
fi
