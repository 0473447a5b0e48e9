#!/usr/bin/env python3
"""Answers the program through pipes, as another program driving it would: each line
is written only after the program has sent out what it wrote before waiting for it.
A program that kept its prompt in its buffer while it waits for the answer waits
forever, and so would its driver: here that is a failure after a time limit. The
whole output and the exit status must still be the transcript's.

usage: run_conversation_test.py PROGRAM TRANSCRIPT...   (TRANSCRIPT: the path without .in)
"""
import os
import select
import subprocess
import sys
import time

FIRST_OUTPUT_SECONDS = 30  # the first start of Wine in a busy test run is slow
OUTPUT_SECONDS = 10
QUIET_SECONDS = 0.03  # no more output for this long: the program is waiting


def read_available(fd, seconds):
    """The bytes that arrive within `seconds`, or None at the end of the output."""
    ready, _, _ = select.select([fd], [], [], seconds)
    if not ready:
        return b""
    data = os.read(fd, 1 << 16)
    return data if data else None


def converse(program, transcript):
    with open(transcript + ".in", "rb") as f:
        lines = f.read().splitlines(keepends=True)
    with open(transcript + ".out", "rb") as f:
        expected = f.read()
    with open(transcript + ".status") as f:
        expected_status = int(f.read().strip())

    process = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    out = process.stdout.fileno()
    output = bytearray()
    ended = False
    problem = None
    for number, line in enumerate(lines, 1):
        # What the program says before it reads this line: at least one byte, then
        # nothing more for a moment.
        limit = FIRST_OUTPUT_SECONDS if number == 1 else OUTPUT_SECONDS
        deadline = time.monotonic() + limit
        got = 0
        while not ended:
            wait = QUIET_SECONDS if got else max(0.0, deadline - time.monotonic())
            data = read_available(out, wait)
            if data is None:
                ended = True
            elif data:
                got += len(data)
                output += data
            elif got or time.monotonic() >= deadline:
                break
        if ended:
            break  # the program has finished: the rest of the lines are not read
        if not got:
            problem = (f"nothing came out for {limit} s before line {number} "
                       f"({line!r}) was sent: the prompt was held back")
            break
        try:
            process.stdin.write(line)
            process.stdin.flush()
        except BrokenPipeError:
            break
    try:
        process.stdin.close()
    except BrokenPipeError:
        pass
    if problem:
        process.kill()
        process.wait()
        return problem
    while not ended:
        data = read_available(out, OUTPUT_SECONDS)
        if data is None:
            ended = True
        elif not data:
            process.kill()
            process.wait()
            return f"the output did not end within {OUTPUT_SECONDS} s of the input's end"
        else:
            output += data
    status = process.wait()
    if bytes(output) != expected:
        at = next((i for i, (a, b) in enumerate(zip(output, expected)) if a != b),
                  min(len(output), len(expected)))
        return (f"the output differs from {transcript}.out from byte {at} "
                f"(expected {expected[at:at + 40]!r}, got {bytes(output[at:at + 40])!r})")
    if status != expected_status:
        return f"exit status {status}, expected {expected_status}"
    return None


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    program = sys.argv[1]
    failed = 0
    for transcript in sys.argv[2:]:
        problem = converse(program, transcript)
        if problem:
            print(f"{os.path.basename(transcript)}: {problem}")
            failed = 1
    return failed


if __name__ == "__main__":
    sys.exit(main())
