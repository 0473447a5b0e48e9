#!/bin/bash
# acrewise-whatif on the command line: each row of the table runs it in a scratch
# directory holding answer files good and bad, and checks the exit status, the first
# line of standard output and standard error exactly. Then what cannot go in a table:
# standard input as "-", a failing standard output, --help and --version.
set -u
program=$1
version=$2
examples=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$examples/worked.txt" worked.txt
cp "$examples/four_crops.txt" four.txt
printf 'N\n160\n10\nSTOP\n' > stopped.txt
printf '\177ELF\2\1\1\0\0\0\0\0\0\0\0\0\3\0>\0' > binary.txt
mkdir folder
: > empty.txt

failed=0
compare_head='file        total acres  gross returns  total costs  max rent bid  per acre'
# arguments (| separated) ; status ; first stdout line ('' for none) ; stderr ('' for none)
while IFS=';' read -r args status first_line err; do
  IFS='|' read -r -a argv <<< "$args"
  "$program" "${argv[@]}" > out 2> err < /dev/null
  actual_status=$?
  problems=()
  [ "$actual_status" = "$status" ] || problems+=("exit status $actual_status, expected $status")
  actual_first=$(head -n 1 out | tr -d '\r')  # CSV rows end with CR LF
  [ "$actual_first" = "$first_line" ] ||
    problems+=("first stdout line '$actual_first', expected '$first_line'")
  [ "$(cat err)" = "$err" ] || problems+=("stderr '$(cat err)', expected '$err'")
  if [ ${#problems[@]} -gt 0 ]; then
    echo "acrewise-whatif ${argv[*]}:"
    printf '  %s\n' "${problems[@]}"
    failed=1
  fi
done <<TABLE
worked.txt;0;worked.txt;
--compare|worked.txt|four.txt;0;$compare_head;
--compare|missing.txt|worked.txt;1;$compare_head;acrewise-whatif: missing.txt: cannot read: No such file or directory
--compare|worked.txt|folder;1;$compare_head;acrewise-whatif: folder: cannot read: Is a directory
--compare|stopped.txt|worked.txt;1;$compare_head;acrewise-whatif: stopped.txt: the answers never reach a computation of the rent bid
--compare|worked.txt|binary.txt;1;$compare_head;acrewise-whatif: binary.txt: the answers never reach a computation of the rent bid
--compare|empty.txt;1;;acrewise-whatif: empty.txt: the answers never reach a computation of the rent bid
--format=csv|missing.txt;1;file,price_change,yield_change,max_rent_bid,max_rent_bid_per_acre;acrewise-whatif: missing.txt: cannot read: No such file or directory
--format|json|missing.txt;1;[];acrewise-whatif: missing.txt: cannot read: No such file or directory
--format|csv|--prices=-20,0,10|--yields|-5|worked.txt;0;file,price_change,yield_change,max_rent_bid,max_rent_bid_per_acre;
--format=csv|--compare|--asking-rent|-12.5|--cushion=5|worked.txt;0;file,total_acres,gross_returns,total_costs,max_rent_bid,max_rent_bid_per_acre,cushion_max_rent_bid,cushion_max_rent_bid_per_acre,margin_per_acre,break_even_price_change,break_even_yield_change;
--crop|corn|worked.txt;0;worked.txt;acrewise-whatif: worked.txt: no crop name begins with a --crop word: the changes alter nothing
--crop|wheat|--crop=barley|worked.txt;0;worked.txt;
;2;;acrewise-whatif: FILE is required (try acrewise-whatif --help)
--compare;2;;acrewise-whatif: FILE is required (try acrewise-whatif --help)
--bogus|worked.txt;2;;acrewise-whatif: The following argument was not expected: --bogus (try acrewise-whatif --help)
--prices|-100,0|worked.txt;2;;acrewise-whatif: --prices: the change '-100' is not above -100 percent (try acrewise-whatif --help)
--yields=1:2;2;;acrewise-whatif: --yields: '1:2' is not FROM:TO:STEP (try acrewise-whatif --help)
--prices=0:1000:0.1|worked.txt;2;;acrewise-whatif: --prices: more than 1000 changes (try acrewise-whatif --help)
--asking-rent|ten|worked.txt;2;;acrewise-whatif: --asking-rent: 'ten' is not a number (try acrewise-whatif --help)
--asking-rent;2;;acrewise-whatif: --asking-rent: 1 required R missing (try acrewise-whatif --help)
--cushion|101|worked.txt;2;;acrewise-whatif: --cushion: '101' is not from 0 to 100 (try acrewise-whatif --help)
--cushion=-1|worked.txt;2;;acrewise-whatif: --cushion: '-1' is not from 0 to 100 (try acrewise-whatif --help)
--crop||worked.txt;2;;acrewise-whatif: --crop: the word is empty (try acrewise-whatif --help)
--format|xml|worked.txt;2;;acrewise-whatif: --format: 'xml' is not text, csv or json (try acrewise-whatif --help)
--prices|1|--prices|2|worked.txt;2;;acrewise-whatif: --prices: At Most 1 required but received 2 (try acrewise-whatif --help)
--version;0;acrewise-whatif $version;
TABLE

# Standard input as "-", and as more than one file: the second "-" finds it ended.
out=$("$program" --compare - worked.txt < worked.txt 2> err)
[ $? = 0 ] && [ "$(sed -n 2p <<< "$out" | cut -c1-14)" = '-             ' ] && [ ! -s err ] ||
  { echo "- as standard input: $out $(cat err)"; failed=1; }
"$program" - - < worked.txt > out 2> err
[ $? = 1 ] && [ "$(cat err)" = 'acrewise-whatif: -: the answers never reach a computation of the rent bid' ] ||
  { echo "- twice: $(cat err)"; failed=1; }

# Standard output that cannot be written: status 3 and the cause.
"$program" worked.txt > /dev/full 2> err
[ $? = 3 ] && [ "$(cat err)" = 'acrewise-whatif: cannot write the output: No space left on device' ] ||
  { echo "/dev/full: $(cat err)"; failed=1; }

for option in --help --version; do
  "$program" $option > /dev/full 2> err
  [ $? = 3 ] && [ "$(cat err)" = 'acrewise-whatif: cannot write the output: No space left on device' ] ||
    { echo "$option > /dev/full: $(cat err)"; failed=1; }
done

# The same figures whichever way the options are written.
a=$("$program" --format=csv --prices=-20,-10,0,10 --yields=0 worked.txt)
b=$("$program" --format csv --prices -20:10:10 --yields 0 --prices= worked.txt 2>/dev/null)
c=$("$program" --format csv --prices '-20, -10 ,0,10' --yields -0 worked.txt)
[ "$a" = "$c" ] || { echo "option spellings differ:"; diff <(echo "$a") <(echo "$c"); failed=1; }
[ -z "$b" ] || { echo "--prices given twice was used"; failed=1; }

# --help: the usage, every option, the exit statuses.
help=$("$program" --help)
[ $? = 0 ] || { echo "--help: not status 0"; failed=1; }
for option in --prices --yields --crop --asking-rent --cushion --compare --format --help --version 'Exit status'; do
  grep -q -- "$option" <<< "$help" || { echo "--help does not mention $option"; failed=1; }
done
exit $failed
