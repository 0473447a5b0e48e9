#!/usr/bin/env python3
"""Every format text stands in the source with each of its elements unbroken: where a
format text is written as adjacent C++ string literals, they meet only between its
elements, so that grep finds any phrase of the screen."""
import pathlib
import re
import subprocess
import sys

root = pathlib.Path(sys.argv[1])
files = subprocess.run(["git", "ls-files", "*.cpp", "*.hpp"], cwd=root, capture_output=True,
                       text=True, check=True).stdout.split()
literal = re.compile(r'\s*"((?:[^"\\\n]|\\.)*)"')
faults = []
for name in files:
    source = (root / name).read_text()
    for start in re.finditer(r"format_text<", source):
        at = start.end()
        inside = False  # within a quoted literal of the format text
        before = ""  # the format text so far
        while (match := literal.match(source, at)) is not None:
            text = match.group(1)
            # A descriptor such as F9.2 or 10X is one element too.
            in_descriptor = re.search(r"[A-Za-z0-9.]$", before) and re.match(r"[A-Za-z0-9.]", text)
            if before and (inside or in_descriptor):
                line = source.count("\n", 0, match.start()) + 1
                faults.append(f"{name}:{line}: a format text is split inside an element here")
            inside ^= text.count("'") % 2 == 1
            before += text
            at = match.end()
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
