#!/bin/sh
# A program of the WebAssembly build run by node, standing where the native program
# stands in the test scripts: ACREWISE_JS names its .js (build-web/acrewise.js).
if [ ! -f "${ACREWISE_JS:?}" ]; then
  echo "$ACREWISE_JS is missing: run make web" >&2
  exit 125
fi
exec node "$ACREWISE_JS" "$@"
