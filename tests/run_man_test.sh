#!/bin/bash
# Renders the manual page with every groff warning enabled and fails on any output to
# stderr; then checks that its synopsis, where it has one, is the usage line of --help and that its
# footer names the version that --version prints.
set -u
page=$1
program=$2
if ! command -v groff >/dev/null; then
  echo "groff not found (Debian package groff-base)"
  exit 1
fi
failed=0
for device in ps utf8; do
  warnings=$(groff -man -ww -z -T"$device" "$page" 2>&1)
  if [ $? -ne 0 ] || [ -n "$warnings" ]; then
    echo "groff -T$device:"
    echo "$warnings"
    failed=1
  fi
done

text=$(groff -man -Tascii -P-cbou "$page" 2>/dev/null)
synopsis=$(sed -n '/^SYNOPSIS/{n;s/^ *//;p;q}' <<< "$text")
usage=$("$program" --help | head -n 1)
# A page of a file format (section 5) has no synopsis to hold against the usage.
if grep -q '^SYNOPSIS' <<< "$text" && [ "Usage: $synopsis" != "$usage" ]; then
  echo "synopsis '$synopsis' differs from the --help usage line '$usage'"
  failed=1
fi
footer=$(tail -n 1 <<< "$text")
version=$("$program" --version)
case $footer in
  "$version "*) ;;
  *) echo "footer '$footer' does not begin with '$version'"; failed=1 ;;
esac
exit $failed
