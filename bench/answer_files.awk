# The answer files of the benchmarks: the numbers `first` (default 0) to `files` - 1,
# each named sprintf(name, number), alternately each of the two answer files given with
# the price of its first crop varied, so that every file is a plan of its own (the
# plans repeat every 1,000 files).
#   awk -v files=10000 -v name=DIR/%05d.txt -f bench/answer_files.awk worked.txt four_crops.txt
FNR == 1 { ++source }
{ line[source, FNR] = $0; count[source] = FNR }
END {
  for (n = first; n < files; ++n) {
    s = n % 2 + 1
    file = sprintf(name, n)
    for (i = 1; i <= count[s]; ++i) {
      text = line[s, i]
      if (i == 4) {
        split(text, f, " ")
        text = sprintf("%s %s %.2f %s %s", f[1], f[2], 1 + int(n / 2) % 500 / 100, f[4], f[5])
      }
      print text > file
    }
    close(file)
  }
}
