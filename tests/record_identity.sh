#!/bin/bash
# acrewise --record FILE refuses the file that the standard input reads and the one
# that the standard output writes, known by their identity through any link or path:
# status 2, one line on stderr, nothing written, the file as it was. With a closed
# standard input or output, the recording does not take its place.
#   record_identity.sh PROGRAM [wine]
# With "wine" (the Windows program under Wine) two cases are left out: a copy of the
# answers, as Wine's handles on redirected files do not tell which file they are and
# a copy holding the same bytes may be taken for the file; and a closed standard input
# and output together, with which Wine itself fails to start a program.
# ACREWISE_UNREADABLE_CAUSE is the cause of a read from a closed input where it is not
# "Bad file descriptor".
set -u
program=$(realpath "$1")
wine=$([ "${2:-}" = wine ] && echo 1 || echo 0)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0
mkdir sub
printf 'N\n100\n0\n10 30 3 40 WHEAT\nSTOP\n0\nN\n9\nSTOP\n' > answers
cp answers answers.orig
ln answers answers.link
ln -s answers answers.symlink
printf 'kept from before\n' > out
cp out out.orig
ln out out.link

# NAME;STATUS;STDERR;FILE;ITS BYTES AFTERWARDS;SHELL COMMAND ($p: the program), which
# writes nothing on its standard output
while IFS=';' read -r name status err file expected command; do
  [ -n "$name" ] || continue
  cp answers.orig answers
  cp out.orig out
  rm -f fresh
  p=$program sh -c "$command" > stdout 2> stderr
  actual=$?
  problem=
  [ "$actual" = "$status" ] || problem="status $actual, not $status"
  [ "$(cat stderr)" = "$err" ] || problem="$problem; stderr '$(cat stderr)'"
  [ -s stdout ] && problem="$problem; $(wc -c < stdout) bytes of output"
  if ! cmp -s "$file" "$expected"; then
    problem="$problem; $file holds '$(head -c 200 "$file" 2>/dev/null)'"
  fi
  if [ -n "$problem" ]; then
    echo "$name: $problem"
    failed=1
  fi
done <<TABLE
standard input's file;2;acrewise: cannot record into 'answers': it is the standard input;answers;answers.orig;"\$p" --record answers < answers
by a hard link;2;acrewise: cannot record into 'answers.link': it is the standard input;answers;answers.orig;"\$p" --record answers.link < answers
by a symbolic link;2;acrewise: cannot record into 'answers.symlink': it is the standard input;answers;answers.orig;"\$p" --record answers.symlink < answers
by another path;2;acrewise: cannot record into 'sub/../answers': it is the standard input;answers;answers.orig;"\$p" --record sub/../answers < answers
by its absolute path;2;acrewise: cannot record into '$work/answers': it is the standard input;answers;answers.orig;"\$p" --record="$work/answers" < answers
standard output's file, appended to;2;acrewise: cannot record into 'out': it is the standard output;out;out.orig;"\$p" --record out < answers >> out
standard output's file by a hard link;2;acrewise: cannot record into 'out.link': it is the standard output;out;out.orig;"\$p" --record out.link < answers >> out
standard output's file by another path;2;acrewise: cannot record into 'sub/../out': it is the standard output;out;out.orig;"\$p" --record sub/../out < answers >> out
standard output's file, overwritten;2;acrewise: cannot record into 'out': it is the standard output;out;/dev/null;"\$p" --record out < answers > out
standard output closed;3;acrewise: cannot write the output: Bad file descriptor;fresh;answers.orig;"\$p" --record fresh < answers >&-
standard input closed;4;acrewise: cannot read the input: ${ACREWISE_UNREADABLE_CAUSE:-Bad file descriptor};fresh;/dev/null;"\$p" --record fresh <&- > /dev/null
$([ $wine = 1 ] || echo "standard input and output closed;3;acrewise: cannot write the output: Bad file descriptor;fresh;/dev/null;\"\$p\" --record fresh <&- >&-")
TABLE

# Not refused: a copy of the answers, and a file apart from the output.
if [ $wine = 0 ]; then
  cp answers.orig copy
  "$program" --record copy < answers > /dev/null 2> stderr
  status=$?
  if [ $status != 0 ] || [ -s stderr ] || ! cmp -s copy answers.orig; then
    echo "a copy of the answers: status $status, stderr '$(cat stderr)', the recording differs"
    failed=1
  fi
fi
cp out.orig out
"$program" --record fresh < answers >> out 2> stderr
status=$?
if [ $status != 0 ] || [ -s stderr ] || ! cmp -s fresh answers.orig ||
  [ "$(head -1 out)" != "kept from before" ] || ! grep -q 'End of ACREWISE' out; then
  echo "a recording apart from the output: status $status, stderr '$(cat stderr)'"
  failed=1
fi
[ $failed = 0 ] && echo PASS
exit $failed
