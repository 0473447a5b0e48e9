#!/bin/bash
# The zip of `make windows-zip`, unpacked as a user would: exactly the program, the
# manual as text and the example answer files, the texts with CR LF line ends (an
# answer file as a Windows editor saves it); the program from the zip, run on each
# example from the zip, gives that example's transcript byte for byte.
#   zip_test.sh CPACK CROSS_BUILD_DIR RUN_WINE SOURCE_DIR
set -u
cpack=$1
build=$2
run_wine=$3
source=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work/package" > "$work/log" 2>&1; then
  cat "$work/log"
  exit 1
fi
zips=("$work"/package/acrewise-*-windows-x86_64.zip)
[ -f "${zips[0]}" ] || { echo "no acrewise-*-windows-x86_64.zip made:"; cat "$work/log"; exit 1; }
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "${zips[0]}") || exit 1
top=$(basename "${zips[0]}" .zip)
folder=$work/unpacked/$top

failed=0
expected=("$top/acrewise.exe" "$top/acrewise.txt")
for example in "$source"/examples/*.txt; do
  expected+=("$top/examples/$(basename "$example")")
done
actual=$(cd "$work/unpacked" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$actual" != "$wanted" ]; then
  echo "the zip's files differ (- expected, + in the zip):"
  diff <(echo "$wanted") <(echo "$actual")
  failed=1
fi

# ends_in_crlf FILE: every line ends with CR LF, the last one too.
ends_in_crlf() {
  ! grep -qv $'\r$' "$1" && [ "$(tail -c 1 "$1" | od -An -c | tr -d ' ')" = '\n' ]
}
manual=$folder/acrewise.txt
if ! grep -q '^EXIT STATUS' "$manual" || ! grep -q -- '--version' "$manual"; then
  echo "acrewise.txt is not the manual rendered as text"
  failed=1
fi
# --help names the manual that the zip holds.
"$run_wine" "$folder/acrewise.exe" --help > "$work/help" 2>&1
grep -q 'acrewise\.txt beside acrewise\.exe' "$work/help" ||
  { echo "acrewise.exe --help does not name acrewise.txt:"; cat "$work/help"; failed=1; }
ends_in_crlf "$manual" || { echo "acrewise.txt has a line that does not end with CR LF"; failed=1; }

for example in "$folder"/examples/*.txt; do
  name=$(basename "$example")
  if ! ends_in_crlf "$example" || ! tr -d '\r' < "$example" | cmp -s - "$source/examples/$name"; then
    echo "examples/$name is not examples/$name of the source with CR LF line ends"
    failed=1
  fi
  transcript=$source/tests/transcripts/example_${name%.txt}
  "$run_wine" "$folder/acrewise.exe" < "$example" > "$work/output"
  status=$?
  if ! cmp -s "$work/output" "$transcript.out" || [ "$status" != "$(cat "$transcript.status")" ]; then
    echo "acrewise.exe < examples/$name: output or exit status $status differs from $transcript"
    failed=1
  fi
done

# The README's command lines, in the unpacked folder under Wine's cmd, and a run that
# ends at a pause, whose status cmd hands on too: "TRANSCRIPT COMMAND LINE".
tr -d '\r' < "$source/tests/transcripts/listing_eof_pause.in" | sed 's/$/\r/' > "$folder/pause.txt"
while read -r transcript line; do
  rm -f "$folder/report.txt"
  (cd "$folder" && "$run_wine" cmd /c "$line") < /dev/null 2> "$work/err"
  status=$?
  transcript=$source/tests/transcripts/$transcript
  if ! cmp -s "$folder/report.txt" "$transcript.out" || [ "$status" != "$(cat "$transcript.status")" ]; then
    echo "cmd /c \"$line\": report.txt or exit status $status differs from $transcript"
    failed=1
  fi
done <<'LINES'
example_worked      acrewise.exe < examples\worked.txt > report.txt
example_four_crops  type examples\four_crops.txt | acrewise.exe > report.txt
listing_eof_pause   acrewise.exe < pause.txt > report.txt
LINES
exit $failed
