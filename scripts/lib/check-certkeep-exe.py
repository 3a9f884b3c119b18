#!/usr/bin/env python3
"""Checks the 64-bit Windows certkeep.exe at the binary level, as the panel
receives it: a PE32+ console program (subsystem 3) for x86-64 whose imports
are system DLLs only, so that no MinGW runtime, OpenSSL or libcurl DLL has to
be shipped beside it; with a version resource that carries the project's
version (pe_version.py).

Usage: check-certkeep-exe.py [--objdump PROGRAM] [--version X.Y.Z] certkeep.exe
Prints one line per finding and exits 1 when anything is wrong.
"""
import argparse
import os
import re
import subprocess
import sys

from pe_version import project_version, version_problems

# DLLs that every 64-bit Windows installation has: the C runtime, the kernel,
# Winsock, and the crypto, certificate store and access-right APIs that the
# static OpenSSL and the agent call.
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll", "ws2_32.dll",
               "crypt32.dll", "bcrypt.dll"}
CONSOLE_SUBSYSTEM = 3


def problems_of(headers):
    problems = []
    if "file format pei-x86-64" not in headers or not re.search(r"Magic\s+020b\s+\(PE32\+\)", headers):
        problems.append("not a PE32+ file for x86-64")
    subsystem = re.search(r"^Subsystem\s+([0-9a-fA-F]+)", headers, re.MULTILINE)
    if not subsystem or int(subsystem.group(1), 16) != CONSOLE_SUBSYSTEM:
        problems.append("not a console program (subsystem %s, expected %d)"
                        % (subsystem.group(1) if subsystem else "missing", CONSOLE_SUBSYSTEM))
    for name in re.findall(r"DLL Name: (\S+)", headers):
        if name.lower() not in SYSTEM_DLLS:
            problems.append("imports from %s, which is not a system DLL" % name)
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--objdump", default="x86_64-w64-mingw32-objdump")
    parser.add_argument("--version", default=project_version(), help="the project's version (default: CMakeLists.txt's)")
    parser.add_argument("program")
    options = parser.parse_args()
    headers = subprocess.run([options.objdump, "-f", "-p", options.program],
                             check=True, capture_output=True, text=True).stdout
    problems = problems_of(headers)
    problems += version_problems(options.program, options.version, os.path.basename(options.program))
    for problem in problems:
        print("FAIL " + problem)
    imported = re.findall(r"DLL Name: (\S+)", headers)
    print("checked %s: imports %s" % (options.program, ", ".join(imported)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
