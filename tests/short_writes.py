#!/usr/bin/env python3
"""Short writes: runs PROGRAM [ARGS...] with INPUT as standard input and, as standard
output, a non-blocking pipe of one page that is read slowly, so that most writes take
only part of their bytes. The bytes that arrive must be EXPECTED exactly, the status
0, stderr empty, and strace must have seen at least one short write.

usage: short_writes.py INPUT EXPECTED PROGRAM [ARGS...]
"""
import fcntl
import os
import re
import subprocess
import sys
import tempfile
import time

F_SETPIPE_SZ = 1031
PAGE = 4096


def main():
    input_path, expected_path, *command = sys.argv[1:]
    with open(expected_path, "rb") as f:
        expected = f.read()
    with tempfile.TemporaryDirectory() as work:
        trace = os.path.join(work, "trace")
        reading, writing = os.pipe()
        fcntl.fcntl(writing, F_SETPIPE_SZ, PAGE)
        fcntl.fcntl(writing, fcntl.F_SETFL, fcntl.fcntl(writing, fcntl.F_GETFL) | os.O_NONBLOCK)
        env = dict(os.environ)
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        with open(input_path, "rb") as stdin:
            run = subprocess.Popen(
                ["strace", "-o", trace, "-e", "trace=write", *command],
                stdin=stdin, stdout=writing, stderr=subprocess.PIPE, env=env)
        os.close(writing)
        arrived = bytearray()
        while True:
            time.sleep(0.001)  # slower than the writer, so that it finds the pipe full
            chunk = os.read(reading, 1000)
            if not chunk:
                break
            arrived += chunk
        os.close(reading)
        stderr = run.stderr.read()
        status = run.wait()
        with open(trace) as f:
            writes = [m.groups() for m in re.finditer(r"^write\(1, .*, (\d+)\) += (-?\d+)", f.read(), re.M)]

    problems = []
    if status != 0:
        problems.append(f"exit status {status}, expected 0")
    if stderr:
        problems.append(f"stderr: {stderr.decode(errors='replace')!r}")
    if bytes(arrived) != expected:
        problems.append(f"{len(arrived)} bytes arrived, not the {len(expected)} of {expected_path}")
    if not any(int(done) >= 0 and int(done) < int(asked) for asked, done in writes):
        problems.append("no write was short: the case tests nothing")
    for problem in problems:
        print(f"{' '.join(command)} < {input_path}: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
