#!/bin/bash
# Installs the build into a scratch prefix with cmake --install, checks that exactly the
# programs, their manual pages and the example answer files arrive, runs the installed
# program on each installed example against its transcript, and removes it all again
# with make uninstall. The build's own install_manifest.txt (from a real install) is
# kept as it was.
set -u
build=$1
source=$2
prefix=$(mktemp -d)
manifest=$build/install_manifest.txt
saved=$(mktemp)
had_manifest=0
[ -f "$manifest" ] && cp "$manifest" "$saved" && had_manifest=1
restore() {
  if [ $had_manifest = 1 ]; then cp "$saved" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$prefix" "$saved"
}
trap restore EXIT

if ! log=$(cmake --install "$build" --prefix "$prefix" 2>&1); then
  echo "$log"
  exit 1
fi

failed=0
expected=(bin/acrewise bin/acrewise-whatif share/man/man1/acrewise.1 share/man/man1/acrewise-whatif.1)
for example in "$source"/examples/*.txt "$source"/examples/*.toml; do
  expected+=("share/doc/acrewise/examples/$(basename "$example")")
done
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$actual" != "$wanted" ]; then
  echo "installed files differ (- expected, + installed):"
  diff <(echo "$wanted") <(echo "$actual")
  failed=1
fi

[ -x "$prefix/bin/acrewise" ] || { echo "bin/acrewise is not executable"; failed=1; }
for page in acrewise.1 acrewise-whatif.1; do
  cmp -s "$source/doc/$page" "$prefix/share/man/man1/$page" ||
    { echo "share/man/man1/$page differs from doc/$page"; failed=1; }
done

# The examples as a user runs them: the installed program on the installed file.
for example in "$prefix"/share/doc/acrewise/examples/*.txt; do
  name=$(basename "$example" .txt)
  transcript=$source/tests/transcripts/example_$name
  "$prefix/bin/acrewise" < "$example" > "$prefix/output"
  status=$?
  if ! cmp -s "$prefix/output" "$transcript.out" || [ "$status" != "$(cat "$transcript.status")" ]; then
    echo "installed example $name: output or exit status $status differs from $transcript"
    failed=1
  fi
  rm -f "$prefix/output"
done
# The installed companion on the installed worked example: its bid, as the README says.
bid=$("$prefix/bin/acrewise-whatif" --compare --format csv --prices 0 --yields 0 \
  "$prefix/share/doc/acrewise/examples/worked.txt" | sed -n 2p | cut -d, -f5)
[[ $bid == 13798.00 ]] || { echo "installed acrewise-whatif: bid '$bid', not 13798.00"; failed=1; }

if ! make -s -C "$source" uninstall BUILD_DIR="$build" > /dev/null; then
  echo "make uninstall failed"
  failed=1
fi
left=$(cd "$prefix" && find . -type f -o -type d -path './share/doc/*' | sort)
if [ -n "$left" ]; then
  echo "left after make uninstall:"
  echo "$left"
  failed=1
fi
exit $failed
