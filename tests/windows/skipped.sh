#!/bin/sh
# Stands in for the Windows tests when a tool is missing: skipped.sh "WHAT IS MISSING"
# A skip is a failure under CI=true, where every test must run.
echo "Windows tests skipped: $1"
[ "${CI:-}" != true ] || exit 1
exit 77
