#!/bin/bash
# Ctrl-Z typed in a console window, acrewise.exe in Wine's console on a terminal
# (tmux): then Enter at the start of a line ends the input there; after an answer,
# the answer counts and the input ends at the next question. The run ends with the
# end message and status 0 either way.
#   console_ctrl_z_test.sh PROGRAM
set -u
program=$1
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }
socket="acrewise-ctrl-z-$$"
tm() { tmux -L "$socket" "$@"; }
trap 'tm kill-server 2>/dev/null' EXIT
failed=0

screen() { tm capture-pane -p -S - -t run | sed -e 's/[[:space:]]*$//' | grep -v '^Pane is dead' | grep -v '^$'; }
# Waits at most 30 seconds (a busy test run) until the screen shows the text.
wait_for() {
  for _ in $(seq 1 600); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  return 1
}

# check NAME "KEYS BEFORE CTRL-Z" "SHOWN" "NOT SHOWN": the last question asked is
# shown, the one after it not.
check() {
  local name=$1 typed=$2 asked=$3 next=$4
  # The terminal's own Ctrl-Z (stop the job) is switched off, as a console has none.
  tm -f /dev/null new-session -d -x 100 -y 60 -s run "stty susp undef; exec '$program'" \; \
    set-option -t run remain-on-exit on
  if ! wait_for "Do you want a description of the ACREWISE program?"; then
    echo "$name: the first question never showed"; screen; failed=1; tm kill-server; return
  fi
  [ -z "$typed" ] || tm send-keys -t run "$typed"
  tm send-keys -t run C-z Enter
  local dead=""
  for _ in $(seq 1 600); do
    dead=$(tm list-panes -t run -F '#{pane_dead} #{pane_dead_status}')
    [ "${dead%% *}" = 1 ] && break
    sleep 0.05
  done
  local shown
  shown=$(screen)
  if [ "$dead" != "1 0" ]; then
    echo "$name: the run did not end with status 0 (pane dead, status: $dead)"; failed=1
  elif [ "$(tail -n 1 <<< "$shown")" != "End of ACREWISE" ]; then
    echo "$name: the last line is not the end message"; failed=1
  elif ! grep -qxF -- "$asked" <<< "$shown" || grep -qF -- "$next" <<< "$shown"; then
    echo "$name: not the run that ends after \"$asked\""; failed=1
  fi
  [ $failed = 0 ] || echo "$shown"
  tm kill-server
}

check "Ctrl-Z first" "" "Do you want a description of the ACREWISE program?" \
  "ACREWISE 1987 - This program"
check "N then Ctrl-Z" "N" "Enter total cropland ACRES to be rented." \
  "Enter the NUMBER of acres of summerfallow"
exit $failed
