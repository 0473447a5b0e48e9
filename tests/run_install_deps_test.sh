#!/usr/bin/env bash
# The install step, run from a copy in a scratch directory on a PATH of stand-ins: the
# tools it probes for, apt-get, apt-cache, sudo, id and npm, each of which only notes
# how it was called. So it installs nothing and writes nothing into the tree. The
# probes for commands see only the stand-ins; those for files (the web group brings
# the whatif group's headers and font) see the machine's, which the build of this test
# has needed already.
set -euo pipefail
script="$1/scripts/install-deps"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# scenario UID PRESENT...: a fresh copy of the step with package-lock.json, a PATH with
# the shell's helpers and stand-ins for the commands PRESENT, and `id -u` giving UID.
# apt-get, apt-cache, sudo and npm write their arguments to $work/calls; apt-cache
# knows every package but those in $work/unavailable.
scenario() {
  local uid=$1 tool
  shift
  rm -rf "$work/tree" "$work/bin" "$work/calls"
  mkdir -p "$work/tree/scripts" "$work/bin"
  cp "$script" "$work/tree/scripts/"
  echo '{}' > "$work/tree/package-lock.json"
  : > "$work/calls"
  : > "$work/unavailable"
  for tool in cat awk sort tr dirname grep; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
  printf '#!/bin/sh\necho %s\n' "$uid" > "$work/bin/id"
  for tool in "$@"; do printf '#!/bin/sh\nexit 0\n' > "$work/bin/$tool"; done
  chmod +x "$work/bin"/*
}
# stand_in NAME [SHELL CODE]: a command that notes its call, then runs the code.
stand_in() {
  printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\n%s\n' "$1" "$work" "${2:-}" > "$work/bin/$1"
  chmod +x "$work/bin/$1"
}
with_apt() {
  stand_in apt-get
  stand_in apt-cache "grep -qx \"\$2\" \"$work/unavailable\" && exit 100; exit 0"
}
# run GROUP...: the copy of the step on the stand-ins; its output in $out, status in $status.
run() {
  set +e
  out=$(cd "$work" && PATH="$work/bin" CI="${CI_VALUE:-}" "$(command -v bash)" \
    "$work/tree/scripts/install-deps" "$@" 2>&1)
  status=$?
  set -e
}
calls() { cat "$work/calls"; }
expect() {  # NAME STATUS OUTPUT CALLS
  [ "$status" = "$2" ] || fail "$1: status $status, not $2 (output: $out)"
  [ "$out" = "$3" ] || fail "$1: output was: $out"
  [ "$(calls)" = "$4" ] || fail "$1: the calls were: $(calls)"
}

# Nothing missing: nothing said, nothing called, node_modules left to exist.
scenario 1000 g++ cmake make pkg-config emcc node npm chromium
mkdir "$work/tree/node_modules"
stand_in npm
run build web
expect "nothing missing" 0 "" ""

# As root: apt-get directly, every missing package in one install.
scenario 0
with_apt
run build
expect "as root" 0 "install-deps: installing g++ cmake make" \
  "apt-get update -q
apt-get install -y -q --no-install-recommends g++ cmake make"

# Through sudo, where it needs no password.
scenario 1000 cmake make
with_apt
stand_in sudo '[ "$1" = -n ] && exit 0; exec "$@"'
run build
expect "through sudo" 0 "install-deps: installing g++" \
  "sudo -n true
sudo apt-get update -q
apt-get update -q
sudo apt-get install -y -q --no-install-recommends g++
apt-get install -y -q --no-install-recommends g++"

# No root, no sudo: one message that names every missing package, and a failure.
scenario 1000
with_apt
run build
expect "no root, no sudo" 1 \
  "install-deps: cannot install packages here (needs apt-get as root or through sudo); install: g++ cmake make" ""
scenario 0
run build
expect "no apt-get" 1 \
  "install-deps: cannot install packages here (needs apt-get as root or through sudo); install: g++ cmake make" ""

# An optional package that the distribution lacks is left out, and said so; under CI it
# is an error, before anything is installed.
scenario 0 g++ cmake make pkg-config emcc node npm
mkdir "$work/tree/node_modules"
with_apt
echo chromium > "$work/unavailable"
run web
expect "optional package unavailable" 0 \
  "install-deps: installing chromium
install-deps: package chromium is not available here; its tests will be skipped" \
  "apt-get update -q
apt-cache show chromium"
: > "$work/calls"
CI_VALUE=true run web
expect "optional package unavailable under CI" 1 \
  "install-deps: installing chromium
install-deps: package chromium is not available, and CI needs it" "apt-get update -q
apt-cache show chromium"

# The web group's npm packages, exactly as the lock file has them, when node_modules is
# missing (into the copy's directory: the stand-in writes nothing).
scenario 1000 g++ cmake make pkg-config emcc node chromium
stand_in npm
run web
expect "npm ci" 0 "install-deps: npm ci" "npm ci --no-audit --no-fund"
[ ! -e "$work/tree/node_modules" ] || fail "npm ci: the stand-in made node_modules"

# An unknown group is a usage error.
scenario 0
run nonsense
[ $status -eq 2 ] || fail "unknown group gave status $status"
echo PASS
