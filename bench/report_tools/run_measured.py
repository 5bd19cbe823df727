#!/usr/bin/env python3
"""Runs one command and appends what it cost to a table.

  run_measured.py TABLE LABEL [--stdout FILE] -- COMMAND...

Appends "LABEL  wall-seconds  user-seconds  system-seconds  peak-resident-MB
exit-status" (tab-separated) to TABLE. The peak is the child's own maximum
resident set size as the kernel reports it on wait4 (ru_maxrss), so one
process per picture gives that picture's peak, program and libraries
included. --stdout sends the command's standard output to FILE.
"""
import os
import subprocess
import sys
import time


def main():
    table, label = sys.argv[1], sys.argv[2]
    rest = sys.argv[3:]
    stdout_path = None
    if rest[:1] == ["--stdout"]:
        stdout_path, rest = rest[1], rest[2:]
    if rest[:1] != ["--"] or len(rest) < 2:
        sys.exit("usage: run_measured.py TABLE LABEL [--stdout FILE] -- COMMAND...")
    command = rest[1:]
    out = open(stdout_path, "wb") if stdout_path else subprocess.DEVNULL
    start = time.monotonic()
    child = subprocess.Popen(command, stdout=out, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if stdout_path:
        out.close()
    with open(table, "a") as f:
        f.write(f"{label}\t{wall:.3f}\t{usage.ru_utime:.3f}\t{usage.ru_stime:.3f}\t"
                f"{usage.ru_maxrss / 1024:.1f}\t{child.returncode}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
