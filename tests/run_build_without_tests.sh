#!/bin/bash
# The build of a machine set up with make deps-build alone: without GoogleTest and
# Google Benchmark the configure step leaves the tests and the benchmarks out, says
# so, and still makes both programs; under CI their absence is an error.
#   run_build_without_tests.sh SOURCE_DIR CXX_COMPILER
set -u
source=$1
compiler=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
without=(-DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
         -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DACREWISE_BENCH=ON)

if ! CI= cmake -S "$source" -B "$work/plain" "${without[@]}" > "$work/plain.log" 2>&1; then
  echo "configure without the test packages failed:"
  cat "$work/plain.log"
  exit 1
fi
for said in "GoogleTest not found: the tests are not built" \
            "Google Benchmark not found: the benchmarks are not built"; do
  grep -q "$said" "$work/plain.log" || { echo "configure did not say: $said"; failed=1; }
done
targets=$(cmake --build "$work/plain" --target help)
for target in acrewise acrewise-whatif; do
  grep -qx "\.\.\. $target" <<< "$targets" || { echo "no target $target"; failed=1; }
done
for target in unit_tests acrewise_bench; do
  ! grep -qx "\.\.\. $target" <<< "$targets" || { echo "target $target although its package is missing"; failed=1; }
done

if CI=true cmake -S "$source" -B "$work/ci" "${without[@]}" > "$work/ci.log" 2>&1; then
  echo "configure under CI succeeded without GoogleTest"
  failed=1
elif ! grep -q "GoogleTest not found (Debian package libgtest-dev): CI runs the tests" "$work/ci.log"; then
  echo "configure under CI failed for another reason:"
  cat "$work/ci.log"
  failed=1
fi
[ $failed = 0 ] && echo PASS
exit $failed
