#!/usr/bin/env bash
# Compiles one source of tests/build_checks as the build would. A source whose first
# line reads "// builds" must compile; one that reads "// fails: <reason>" must not,
# and the compiler's output must name the reason, which the build-time checks of the
# format texts give at the call that fails.
#   run_build_check.sh <compiler> <include dir> <source>
set -uo pipefail
compiler=$1 include=$2 source=$3
first=$(head -n 1 "$source")
output=$("$compiler" -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror -I"$include" \
  "$source" 2>&1)
status=$?
case $first in
  "// builds")
    if [ "$status" -ne 0 ]; then
      printf '%s\n' "$output"
      echo "FAILED: $source does not build"
      exit 1
    fi
    ;;
  "// fails: "*)
    reason=${first#"// fails: "}
    if [ "$status" -eq 0 ]; then
      echo "FAILED: $source builds, but the build should stop with: $reason"
      exit 1
    fi
    if ! grep -qF "\"$reason\"" <<< "$output"; then
      printf '%s\n' "$output"
      echo "FAILED: the compiler's output does not name the reason \"$reason\""
      exit 1
    fi
    ;;
  *)
    echo "FAILED: $source begins with neither '// builds' nor '// fails: <reason>'"
    exit 1
    ;;
esac
