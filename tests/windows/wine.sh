#!/bin/sh
# Wine for the tests, quiet and kept to one prefix under the build directory:
#   wine.sh WINE WINESERVER PREFIX create    a fresh prefix and its server
#   wine.sh WINE WINESERVER PREFIX remove    the server stopped, the prefix deleted
#   wine.sh WINE WINESERVER PREFIX run PROGRAM.exe [ARGUMENT...]
set -eu
wine=$1
wineserver=$2
prefix=$3
action=$4
shift 4
export WINEPREFIX="$prefix" WINEDEBUG=-all
# No Mono or Gecko installers, and no menu entries or file types in the home directory.
# No desktop either: without a display it fails to start, and every console program
# started after that waited ten seconds for it.
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d;explorer.exe=d'

# Debian's wine64 comes without Wine's preloader, which would keep the low addresses
# free that Wine maps at fixed places. Without it, the heap of the loader, placed at
# random in a 1 GiB range above it, now and then covers the shared user data's page
# at 0x7ffe0000: the program then never starts, and Wine exits with status 1 and
# (quiet) no message, about once in 5,000 starts. Without address randomization the
# heap starts right after the loader, far below that page.
if command -v setarch > /dev/null && setarch -R true 2> /dev/null; then
  fixed_addresses='setarch -R'
else
  fixed_addresses=
fi

stop_server() {
  if [ -d "$prefix" ]; then "$wineserver" -k 2>/dev/null || true; fi
}

case $action in
  create)
    stop_server  # one left by an interrupted run
    rm -rf "$prefix" "$prefix.log"
    mkdir -p "$prefix"
    # One server for every program of the run, so that each starts in a fraction of a
    # second, with Wine's own services started once by wineboot; they end with the
    # prefix's removal, or by themselves ten minutes after an interrupted run. Their
    # output goes to the log: the test's would be held open as long as they run.
    if ! { "$wineserver" -p600 && $fixed_addresses "$wine" wineboot --init; } < /dev/null \
      > "$prefix.log" 2>&1; then
      cat "$prefix.log"
      exit 1
    fi
    ;;
  remove)
    stop_server
    rm -rf "$prefix" "$prefix.log"
    ;;
  run)
    exec $fixed_addresses "$wine" "$@"
    ;;
  *)
    echo "wine.sh: unknown action '$action'" >&2
    exit 2
    ;;
esac
