#!/bin/bash
# acrewise-whatif's bounds and safeguards, each case with its exact outcome:
# - memory: the peak resident size stays within 64 MiB plus 8 times the largest input,
#   whatever the option (a finding on every line of 5 MB; a 54 MB file), and a run
#   under `ulimit -v` that cannot hold a file names it (status 1) and goes on;
# - no output over an input or over another output, whatever the path (status 2,
#   nothing written);
# - where an output goes: through a link to its target, into a FIFO or a device in
#   place, "-o -" to standard output;
# - temporary files: a killed run leaves none (SIGINT, SIGTERM, SIGHUP, SIGQUIT, with
#   the signal's status), leftovers never stop a write, a name of 255 bytes is
#   written, a replaced file keeps its permission bits, a file size limit is a failed
#   write (status 3, its cause);
# - names: escaped where a person reads them, their bytes kept in CSV, escaped in JSON.
set -u
program=$(realpath "$1")
examples=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$examples/worked.txt" worked.txt
failed=0
fail() {
  echo "$*"
  failed=1
}

# --- memory (not under the sanitizers, whose shadow memory is no part of the program's)
sanitized=false
grep -q __asan_init "$program" && sanitized=true
head -c 5000000 /dev/zero | tr '\0' '\n' | sed 's/^/a\tb/' | head -c 5000000 > tabs.txt
awk 'BEGIN { line = "x\ty"; for (i = 0; i < 13500000; ++i) print line }' > big.txt  # 54 MB
# bounded NAME LIMIT_KIB ARGS...: the peak of a run, which must be within LIMIT_KIB.
bounded() {
  local name=$1 limit=$2
  shift 2
  /usr/bin/time -o rss -f %M "$program" "$@" > /dev/null 2> err
  local peak
  peak=$(tail -1 rss)
  [ "$peak" -le "$limit" ] || fail "$name: peak $peak KiB, more than $limit KiB"
}
limit_for() { echo $((65536 + 8 * $(stat -c %s "$1") / 1024)); }
if ! $sanitized; then
  bounded "--check --format json, a tab on every line" "$(limit_for tabs.txt)" --check --format json tabs.txt
  bounded "text, a tab on every line" "$(limit_for tabs.txt)" tabs.txt
  bounded "--check, 54 MB" "$(limit_for big.txt)" --check big.txt
  bounded "--format json, 54 MB" "$(limit_for big.txt)" --format json --compare big.txt
  # A grid of a million cells of a 100-byte file, as text, CSV and JSON: written as its
  # cells are, each of them once.
  million=(--prices=-99:900:1 --yields=-99:900:1 worked.txt)
  for format in text csv json; do
    bounded "--format $format, a grid of 1000 by 1000" "$(limit_for worked.txt)" --format $format "${million[@]}"
  done
  [ "$("$program" --format csv "${million[@]}" | wc -l)" = 1000001 ] || fail "--format csv: not every cell"
  [ "$("$program" --format json "${million[@]}" | grep -c '"price_change"')" = 1000000 ] ||
    fail "--format json: not every cell"

  # Too little memory for the 54 MB file: that file is named, the others are shown.
  # The least address space in which worked.txt is analysed, found by steps of 8 MiB,
  # and 16 MiB more, is far too little for the 54 MB file.
  least=0
  for kib in $(seq 40960 8192 409600); do
    if (ulimit -v "$kib" && "$program" --compare worked.txt > /dev/null 2>&1); then
      least=$kib
      break
    fi
  done
  [ "$least" != 0 ] || fail "ulimit -v: worked.txt cannot be analysed in 400 MiB"
  (
    ulimit -v $((least + 16384))
    "$program" --compare --format csv worked.txt big.txt worked.txt > out 2> err
    echo $? > status
  )
  [ "$(cat status)" = 1 ] || fail "ulimit -v: status $(cat status), expected 1"
  [ "$(cat err)" = "acrewise-whatif: big.txt: not enough memory to replay it: the file is left out" ] ||
    fail "ulimit -v: stderr '$(cat err)'"
  [ "$(grep -c '^worked.txt,' out)" = 2 ] || fail "ulimit -v: the other files not shown: $(cat out)"
  # A tract file too large for that memory is read, not replayed: read first (CSV) or at
  # its turn (text).
  { printf '[tract]\nname = "'; head -c 60000000 /dev/zero | tr '\0' n; printf '"\nacres = 160\n'; } > big.toml
  for mode in "--format csv" "--format text"; do
    (
      ulimit -v $((least + 16384))
      # shellcheck disable=SC2086  # the mode's words
      "$program" --compare $mode worked.txt big.toml worked.txt > out 2> err
      echo $? > status
    )
    [ "$(cat status)" = 1 ] && [ "$(grep -c '^worked.txt[, ]' out)" = 2 ] &&
      [ "$(cat err)" = "acrewise-whatif: big.toml: not enough memory to read it: the file is left out" ] ||
      fail "ulimit -v, a tract file [$mode]: status $(cat status), '$(cat err)', $(cat out)"
  done
fi
rm -f big.txt tabs.txt big.toml

# Tract files that would take far more than their size as documents, and keys nested
# deep enough to end the run in a recursive parser: each is read in a pass over its
# bytes, in every mode, and told in one line (status 1), the other files still shown.
tract_head='[tract]\nname = "N"\nacres = 160\n'
{ printf "$tract_head"; printf 'location = ['; yes '1,' | head -n 10000000 | tr -d '\n'; printf '1]\n'; } > array.toml
{ printf "$tract_head"; printf 'location = ['; yes '{},' | head -n 21000000 | tr -d '\n'; printf '{}]\n'; } > tables.toml
{ printf "$tract_head"; yes '[[crops]]' | head -n 1000000; } > crops.toml
{ printf "$tract_head"; seq 1 1000000 | sed 's/^/k/; s/$/ = 1/'; } > keys.toml
{ printf "$tract_head"; printf 'a'; yes '.a' | head -n 225000 | tr -d '\n'; printf ' = 1\n'; } > deep.toml
{ printf "$tract_head"; printf '[a'; yes '.a' | head -n 225000 | tr -d '\n'; printf ']\n'; } > header.toml
while IFS=';' read -r file line; do
  for mode in "" --check "--format json" "--compare --format csv"; do
    # shellcheck disable=SC2086  # the mode's words
    "$program" $mode worked.txt "$file" > out 2> err
    status=$?
    # --check says it among the findings, the others on standard error.
    told=$(if [ "$mode" = --check ]; then cat out; else cat err; fi)
    [ "$status" = 1 ] && [ "$told" = "$line" ] && { [ "$mode" = --check ] || [ -s out ]; } ||
      fail "$file [$mode]: status $status, '$(head -c 300 <<< "$told")'"
    $sanitized || bounded "$file [$mode]" "$(limit_for "$file")" $mode "$file"
  done
done <<TABLE
array.toml;array.toml:4:12: error: \`location\` in [tract] must be a string, not an array
tables.toml;tables.toml:4:12: error: \`location\` in [tract] must be a string, not an array
crops.toml;crops.toml:24:1: error: crop 21: at most 20 crops are allowed
keys.toml;keys.toml:10001:1: error: more than 10000 keys and values: the file is read no further
deep.toml;deep.toml:4:1: error: keys, tables and values nested more than 256 levels deep: the file is read no further
header.toml;header.toml:4:2: error: keys, tables and values nested more than 256 levels deep: the file is read no further
TABLE
rm -f array.toml tables.toml crops.toml keys.toml deep.toml header.toml

# --- outputs against inputs and each other, by identity
cp worked.txt plan.pdf
cp "$examples/kansas_wheat_fallow.toml" t.toml
cp t.toml t.kept
ln plan.pdf linked.pdf
ln -s t.toml tract.pdf
ln -s plan.pdf symbolic.pdf
mkdir sub
while IFS=';' read -r args input err; do
  IFS='|' read -r -a argv <<< "${args//WORK/$work}"
  if [ -n "$input" ]; then
    "$program" "${argv[@]}" < "$input" > out 2> err.out
  else
    "$program" "${argv[@]}" > out 2> err.out
  fi
  status=$?
  [ "$status" = 2 ] || fail "${argv[*]}: status $status, expected 2"
  err=${err//WORK/$work}
  [ "$(cat err.out)" = "$err" ] || fail "${argv[*]}: stderr '$(cat err.out)', expected '$err'"
  [ ! -s out ] || fail "${argv[*]}: wrote standard output"
  cmp -s plan.pdf worked.txt && cmp -s t.toml t.kept || fail "${argv[*]}: an input was changed"
  [ -z "$(find . -name 's.pdf' -o -name '*.part' -o -name -)" ] || fail "${argv[*]}: wrote a file"
done <<TABLE
--sheet|plan.pdf|plan.pdf;;acrewise-whatif: --sheet 'plan.pdf' is the answer file 'plan.pdf': nothing was written (try acrewise-whatif --help)
--chart|./plan.pdf|plan.pdf;;acrewise-whatif: --chart './plan.pdf' is the answer file 'plan.pdf': nothing was written (try acrewise-whatif --help)
--sheet|linked.pdf|plan.pdf;;acrewise-whatif: --sheet 'linked.pdf' is the answer file 'plan.pdf': nothing was written (try acrewise-whatif --help)
--sheet|symbolic.pdf|worked.txt|sub/../plan.pdf;;acrewise-whatif: --sheet 'symbolic.pdf' is the answer file 'sub/../plan.pdf': nothing was written (try acrewise-whatif --help)
--sheet|plan.pdf|-;plan.pdf;acrewise-whatif: --sheet 'plan.pdf' is the answer file of standard input: nothing was written (try acrewise-whatif --help)
--compare|--chart|s.pdf|--sheet|./s.pdf|worked.txt;;acrewise-whatif: --chart 's.pdf' and --sheet './s.pdf' are the same file: nothing was written (try acrewise-whatif --help)
--compare|--chart|sub/../s.pdf|--sheet|s.pdf|worked.txt;;acrewise-whatif: --chart 'sub/../s.pdf' and --sheet 's.pdf' are the same file: nothing was written (try acrewise-whatif --help)
--to-tract|plan.pdf|-o|./plan.pdf;;acrewise-whatif: -o './plan.pdf' is the answer file 'plan.pdf': nothing was written (try acrewise-whatif --help)
--to-tract|plan.pdf|-o|WORK/plan.pdf;;acrewise-whatif: -o 'WORK/plan.pdf' is the answer file 'plan.pdf': nothing was written (try acrewise-whatif --help)
--to-tract|-|-o|plan.pdf;plan.pdf;acrewise-whatif: -o 'plan.pdf' is the answer file of standard input: nothing was written (try acrewise-whatif --help)
--to-tract|symbolic.pdf|-o|plan.pdf;;acrewise-whatif: -o 'plan.pdf' is the answer file 'symbolic.pdf': nothing was written (try acrewise-whatif --help)
--to-tract|plan.pdf|-o|linked.pdf;;acrewise-whatif: -o 'linked.pdf' is the answer file 'plan.pdf': nothing was written (try acrewise-whatif --help)
--to-answers|t.toml|-o|sub/../t.toml;;acrewise-whatif: -o 'sub/../t.toml' is the tract file 't.toml': nothing was written (try acrewise-whatif --help)
--sheet|tract.pdf|t.toml;;acrewise-whatif: --sheet 'tract.pdf' is the tract file 't.toml': nothing was written (try acrewise-whatif --help)
TABLE
# Two names of different files are no collision.
"$program" --chart sub/s.pdf --sheet s.pdf worked.txt > /dev/null 2>&1 && [ -s s.pdf ] && [ -s sub/s.pdf ] ||
  fail "--chart sub/s.pdf --sheet s.pdf: not both written"
rm -rf s.pdf sub

# --- where an output goes: a link's target replaced and the link kept, a FIFO or a
# device written in place, "-o -" standard output.
"$program" --to-tract worked.txt > tract.expected
"$program" --chart chart.expected.svg worked.txt > /dev/null
mkdir far
# write_to OPTION NAME: the run that writes NAME, its stderr in err.
write_to() {
  case $1 in
    -o) "$program" --to-tract worked.txt -o "$2" ;;
    *) "$program" "$1" "$2" worked.txt ;;
  esac > /dev/null 2> err
}
for option in -o --chart --sheet; do
  name=out.toml
  case $option in --chart) name=out.svg ;; --sheet) name=out.pdf ;; esac
  # Links relative to their folder and absolute, and one whose target is not there yet.
  for target in "far/$name" "$work/far/$name" new; do
    rm -f "far/$name" "$name"
    if [ "$target" = new ]; then
      ln -s "far/$name" "$name"
    else
      echo old > "far/$name"
      ln -s "$target" "$name"
    fi
    write_to "$option" "$name"
    [ -L "$name" ] && [ "$(head -c 3 "far/$name")" != old ] && [ -s "far/$name" ] && [ ! -s err ] ||
      fail "$option through a link to $target: $(ls -l "$name"), $(ls -l "far/$name" 2>&1), $(cat err)"
  done
  rm -f "$name"

  # A FIFO: read as it is written, and still a FIFO after.
  mkfifo "$name"
  timeout 10 cat "$name" > fifo.out &  # ends even if the FIFO is never opened
  reader=$!
  write_to "$option" "$name"
  status=$?
  wait $reader
  [ "$status" = 0 ] && [ -p "$name" ] && [ -s fifo.out ] && [ -z "$(find . -name '*.part')" ] ||
    fail "$option into a FIFO: status $status, $(ls -l "$name"), $(wc -c < fifo.out) bytes read, $(cat err)"
  case $option in
    -o) cmp -s fifo.out tract.expected || fail "-o into a FIFO: not the tract file" ;;
    --chart) cmp -s fifo.out chart.expected.svg || fail "--chart into a FIFO: not the chart" ;;
  esac
  rm -f "$name"

  # A device node of our own (mknod needs root), the system's /dev/null never touched.
  if [ "$(id -u)" = 0 ] && mknod "$name" c 1 3 2> /dev/null; then
    write_to "$option" "$name"
    status=$?
    [ "$status" = 0 ] && [ -c "$name" ] || fail "$option into a device: status $status, $(ls -l "$name"), $(cat err)"
    rm -f "$name"
  fi
done
rm -rf far fifo.out
# A directory cannot be written in place: its cause, status 3.
mkdir folder.svg
"$program" --chart folder.svg worked.txt > /dev/null 2> err
status=$?
[ "$status" = 3 ] && [ "$(cat err)" = "acrewise-whatif: cannot write folder.svg: Is a directory" ] &&
  [ -d folder.svg ] || fail "--chart folder.svg: status $status, $(cat err)"
rmdir folder.svg
# "-o -" is standard output, as no -o is.
"$program" --to-tract worked.txt -o - > out 2> err
[ $? = 0 ] && cmp -s out tract.expected && [ ! -e - ] || fail "-o -: $(cat err)"
rm -f tract.expected chart.expected.svg

# --- temporary files
# A sheet of many pages takes long enough to be caught while it is written.
mkdir pages
for i in $(seq 1 400); do cp worked.txt "pages/$i.txt"; done
ulimit -c 0  # SIGQUIT's core
for signal in INT TERM HUP QUIT; do
  env --default-signal=INT,TERM,HUP,QUIT "$program" --compare --sheet killed.pdf pages/*.txt > /dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 400); do
    [ -n "$(find . -name '.killed.pdf.*.part' -size +0)" ] && break
    sleep 0.01
  done
  [ -n "$(find . -name '.killed.pdf.*.part')" ] || fail "$signal: no temporary file seen"
  kill -s "$signal" "$pid"
  wait "$pid" 2> /dev/null
  status=$?
  expected=$((128 + $(kill -l "$signal")))
  [ "$status" = "$expected" ] || fail "SIG$signal: status $status, expected $expected"
  left=$(find . -name '.killed.pdf*')
  [ -z "$left" ] && [ ! -e killed.pdf ] || fail "SIG$signal: left $left"
done
rm -rf pages

# Leftovers of killed runs under the old names and the new are in nobody's way.
for i in $(seq 0 120); do : > ".z.svg.part$i"; done
: > .z.svg.00000000.part
"$program" --chart z.svg worked.txt > /dev/null 2> err && [ -s z.svg ] ||
  fail "after leftovers: $(cat err)"

# The longest name a directory takes, though its temporary name cannot be as long.
long=$(printf 'n%.0s' $(seq 1 251)).svg
"$program" --chart "$long" worked.txt > /dev/null 2> err && [ -s "$long" ] ||
  fail "a name of 255 bytes: $(cat err)"
[ -z "$(find . -name '*.part' -newer worked.txt ! -name '.z.svg.*')" ] || fail "a temporary file left"

# A file size limit: the write fails with its cause and status 3, nothing is left of
# the chart, and standard output says so too.
(
  ulimit -f 16
  "$program" --chart limited.svg worked.txt > /dev/null 2> err
  echo $? > status
  "$program" --prices=-50:50:1 --yields=-50:50:1 worked.txt > limited.out 2> err.out
  echo $? > status.out
)
[ "$(cat status)" = 3 ] && [ "$(cat err)" = "acrewise-whatif: cannot write limited.svg: File too large" ] &&
  [ ! -e limited.svg ] && [ -z "$(find . -name '.limited*')" ] ||
  fail "ulimit -f, a chart: status $(cat status), $(cat err), $(ls -a)"
[ "$(cat status.out)" = 3 ] && [ "$(cat err.out)" = "acrewise-whatif: cannot write the output: File too large" ] ||
  fail "ulimit -f, standard output: status $(cat status.out), $(cat err.out)"
rm -f limited.out status status.out err.out

# A replaced chart keeps its permission bits.
"$program" --chart kept.png worked.txt > /dev/null
chmod 640 kept.png
"$program" --chart kept.png --size 640x400 worked.txt > /dev/null
[ "$(stat -c %a kept.png)" = 640 ] || fail "kept.png: mode $(stat -c %a kept.png), expected 640"

# --- names
esc=$(printf 'e\033[2Jx.txt')
newline=$(printf 'n\nl.txt')
bad=$(printf 'b\377.txt')
cp worked.txt "$esc"
cp worked.txt "$newline"
sed '10s/.*/5,000/' worked.txt > "$bad"
"$program" --compare "$esc" "$newline" "$bad" > out 2> err
expected_names=$(printf '%s\n' 'e\x1b[2Jx.txt' 'n\nl.txt' 'b\xff.txt')
[ "$(tail -n +2 out | cut -d' ' -f1)" = "$expected_names" ] || fail "text names: $(cat -A out)"
"$program" --check "$bad" "missing$(printf '\t')x" > out 2> err
[ "$(cat out)" = "b\\xff.txt:10: ignored: '5,000' was read as 5; ',000' was ignored" ] ||
  fail "--check text: $(cat -A out)"
[ "$(cat err)" = 'acrewise-whatif: missing\tx: cannot read: No such file or directory' ] ||
  fail "stderr: $(cat -A err)"
"$program" --format csv --compare "$newline" "$bad" > out
[ "$(tail -n +2 out | head -c 7 | od -An -c | tr -s ' ')" = ' " n \n l . t x' ] ||
  fail "CSV does not keep the name's bytes: $(cat -A out)"
grep -q "^b$(printf '\377').txt," out || fail "CSV does not keep the byte 0xff: $(cat -A out)"
"$program" --format json --compare "$bad" "$esc" > out
grep -q '"file": "b\\\\xff.txt"' out || fail "JSON: $(cat -A out)"
grep -q '"file": "e\\u001b\[2Jx.txt"' out || fail "JSON: $(cat -A out)"
"$program" --check --format json "$bad" > out
grep -q '"file": "b\\\\xff.txt"' out || fail "--check JSON: $(cat -A out)"

# Tract files' error lines and the conversions' messages name their files escaped too.
printf '[tract]\nname = "x"\n' > "e$(printf '\033')x.toml"
"$program" "e$(printf '\033')x.toml" > /dev/null 2> err
[ "$(cat err)" = 'e\x1bx.toml:1:1: error: [tract] lacks the required key `acres`' ] ||
  fail "a tract file's error line: $(cat -A err)"
"$program" --to-answers "e$(printf '\033')x.toml" > /dev/null 2> err
[ "$(cat err)" = 'e\x1bx.toml:1:1: error: [tract] lacks the required key `acres`' ] ||
  fail "--to-answers of a tract file with an error: $(cat -A err)"
rm "$newline"
for conversion in --to-tract --to-answers; do
  "$program" $conversion "$newline" > /dev/null 2> err
  [ "$(cat err)" = 'acrewise-whatif: n\nl.txt: cannot read: No such file or directory' ] ||
    fail "$conversion of a missing file: $(cat -A err)"
done
printf 'N\n160\n10\nSTOP\n' > "$newline"
"$program" --to-tract "$newline" > /dev/null 2> err
[ "$(cat err)" = 'acrewise-whatif: n\nl.txt: the answers never reach a computation of the rent bid' ] ||
  fail "--to-tract of answers without a computation: $(cat -A err)"

# An answer file's crop names hold what the dialogue took: shown escaped in the text,
# kept apart in JSON (where bytes that are no UTF-8 would all be U+FFFD).
printf 'N\n160\n0\n100 30 3.50 40 W\033[2J\r\b\a\0X\n30 40 3 30 B\377Y\n30 40 3 30 B\376Y\nSTOP\nN\n8\n' > crops.txt
"$program" --crop w --crop b --prices 0 --yields 0 crops.txt > out 2> /dev/null
grep -qF 'Crop W\x1b[2J\r\x08\x07\x00X: other' out && grep -qF 'Crop B\xffY: other' out &&
  grep -qF ' of W\x1b[2J\r\x08\x07\x00X, B\xffY and B\xfeY only' out ||
  fail "crop names in the text: $(cat -A out)"
[ "$(tr -d '\n' < out | LC_ALL=C tr -d ' -~' | wc -c)" = 0 ] || fail "a raw byte in the text: $(cat -A out)"
"$program" --format json --prices 0 --yields 0 crops.txt > out
for name in '"W\u001b[2J\r\b\u0007\u0000X"' '"B\\xffY"' '"B\\xfeY"'; do
  [ "$(grep -cF "\"name\": $name" out)" = 1 ] || fail "JSON crop name $name: $(grep '"name"' out)"
done

exit $failed
