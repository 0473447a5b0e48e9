#!/usr/bin/env python3
"""What a terminal receives when a person types the keys of KEYS into PROGRAM.

    terminal_stream.py PROGRAM KEYS > STREAM

PROGRAM runs in a pseudo-terminal of 80 columns and 24 rows with the usual line
discipline (echo, erase, CR typed for Enter and echoed as CR LF). KEYS holds one line
of keys per answer, typed each when the program waits for it: once it is blocked
reading its terminal, so that the echo follows the prompt as it does for a person.
Where the program asks for more after the last line, Ctrl-D ends the input.
The bytes the terminal gets, the program's output and the echo interleaved, go to
standard output; the program's exit status follows on standard error.
"""
import fcntl
import os
import select
import struct
import subprocess
import sys
import termios
import time


def waiting_for_a_line(pid, terminal):
    """Nothing typed is left unread, and the process sleeps in read(0, ...): a new read,
    not the one that took the last line and has not returned yet."""
    if struct.unpack("i", fcntl.ioctl(terminal, termios.FIONREAD, b"\0\0\0\0"))[0] != 0:
        return False
    try:
        with open(f"/proc/{pid}/stat") as stat, open(f"/proc/{pid}/syscall") as syscall:
            state = stat.read().rpartition(")")[2].split()[0]
            fields = syscall.read().split()
    except OSError:
        return False
    return state == "S" and len(fields) > 1 and fields[0] == "0" and int(fields[1], 16) == 0


def main():
    program, keys_file = sys.argv[1], sys.argv[2]
    with open(keys_file, "rb") as keys:
        lines = keys.read().split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()

    master, terminal = os.openpty()
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
    child = subprocess.Popen([program], stdin=terminal, stdout=terminal, stderr=subprocess.DEVNULL,
                             start_new_session=True)
    stream = bytearray()

    def drain(timeout):
        """Takes what the terminal has for the screen."""
        while select.select([master], [], [], timeout)[0]:
            stream.extend(os.read(master, 65536))
            timeout = 0

    deadline = time.monotonic() + 60
    for line in lines:
        while not waiting_for_a_line(child.pid, terminal):
            if time.monotonic() > deadline or child.poll() is not None:
                sys.exit(f"{program} did not wait for the line {line!r}")
            drain(0.005)
        drain(0)
        typed = len(stream)
        os.write(master, line + b"\r")
        # The line has reached the line discipline once Enter's echo is back.
        while b"\n" not in stream[typed:]:
            if time.monotonic() > deadline:
                sys.exit(f"no echo of the line {line!r}")
            drain(0.005)
    # After the last line, the end of the input: Ctrl-D, where the program asks for more.
    while child.poll() is None:
        if time.monotonic() > deadline:
            sys.exit(f"{program} did not end")
        if waiting_for_a_line(child.pid, terminal):
            drain(0)
            os.write(master, b"\x04")
            time.sleep(0.01)
        drain(0.005)
    drain(0.05)
    sys.stdout.buffer.write(stream)
    print(child.returncode, file=sys.stderr)


if __name__ == "__main__":
    main()
