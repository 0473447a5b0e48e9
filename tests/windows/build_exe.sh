#!/bin/sh
# Cross-builds acrewise.exe as `make windows` does, and the device's own checks:
#   build_exe.sh SOURCE_DIR BUILD_DIR
set -eu
cmake -S "$1" -B "$2" -DCMAKE_TOOLCHAIN_FILE="$1/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release
cmake --build "$2" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
cmake --build "$2" --target windows_device_test
