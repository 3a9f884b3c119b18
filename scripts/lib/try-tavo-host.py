#!/usr/bin/env python3
"""Runs a panel host program once, as a user tries the shipped package, and
judges its answers: a session on the sample panel file that reads a value,
writes it and reads it back, with JSON results, and the device calls written
to a log file.

Usage: try-tavo-host.py [--runner PROGRAM] TAVO-HOST [PANEL-FILE]
The runner (for example the 32-bit Wine runner) starts the program; the panel
file defaults to sample-panel.json beside the program.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

URI = "RET_MEM?0?int"
SAMPLE_VALUE = 1000  # RET_MEM's first four bytes in the sample panel file
WRITTEN = 4242


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runner")
    parser.add_argument("program")
    parser.add_argument("panel", nargs="?")
    arguments = parser.parse_args()
    folder = os.path.dirname(os.path.abspath(arguments.program))
    panel = arguments.panel or os.path.join(folder, "sample-panel.json")
    with tempfile.TemporaryDirectory(prefix="tavo-host-try-") as scratch:
        calls = os.path.join(scratch, "calls.txt")
        command = ([arguments.runner] if arguments.runner else []) + [
            arguments.program, "--model", "Gostel", "--panel", panel, "--log-calls", calls, "--json",
            "-c", "get " + URI, "-c", "set %s %d" % (URI, WRITTEN), "-c", "get " + URI]
        run = subprocess.run(command, capture_output=True, text=True)
        with open(calls) if os.path.exists(calls) else open(os.devnull) as f:
            logged = f.read().splitlines()
    problems = []
    if run.returncode != 0:
        problems.append("exit status %d" % run.returncode)
    try:
        results = [json.loads(line) for line in run.stdout.splitlines() if line.strip()]
    except ValueError as error:
        results = []
        problems.append("output is not one JSON object a line: %s" % error)
    wanted = [("get " + URI, SAMPLE_VALUE), ("set %s %d" % (URI, WRITTEN), WRITTEN), ("get " + URI, WRITTEN)]
    if len(results) != len(wanted):
        problems.append("%d results, expected %d" % (len(results), len(wanted)))
    for result, (command_line, value) in zip(results, wanted):
        if result.get("command") != command_line or result.get("ok") is not True or result.get("value") != value:
            problems.append("%r answered %r, expected ok with value %r" % (command_line, result, value))
    if not logged:
        problems.append("no device call was written to the call log")
    for problem in problems:
        print("FAIL " + problem)
    if problems:
        print("output:\n" + run.stdout + run.stderr)
        return 1
    print("%s: read %d, wrote and read back %d; %d device calls logged"
          % (os.path.basename(arguments.program), SAMPLE_VALUE, WRITTEN, len(logged)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
