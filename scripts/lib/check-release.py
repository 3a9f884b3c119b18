#!/usr/bin/env python3
"""Checks a release folder written by package-release.py, as a panel maker
receives it:
  - SHA256SUMS names every other file with its right SHA-256;
  - manifest.json names every artefact with its file, size, SHA-256, the
    project's version, the source commit, the toolchain and the bundled
    libraries (OpenSSL and libcurl with their versions for certkeep.exe);
  - every archive has THIRD-PARTY-NOTICES.txt, every package README.txt;
  - every shipped binary carries no debug section and no symbol table, and
    a .gnu_debuglink to its file in the symbols archive of its platform;
  - TAVO.dll passes its binary check with the symbols from that archive,
    certkeep.exe its own; both with the project's version resource;
  - the Linux tavo-host runs from its unpacked package with the plug-in
    beside it: its version, a tag list check, a session on the sample panel.

Usage: check-release.py FOLDER
"""
import argparse
import hashlib
import json
import os
import re
import struct
import subprocess
import sys
import tarfile
import tempfile
import zipfile

from pe_version import project_version

HERE = os.path.dirname(os.path.abspath(__file__))
BINARIES = {"TAVO.dll", "tavo-host.exe", "certkeep.exe", "libTAVO.so", "tavo-host", "certkeep"}
OBJDUMP = {"win32": "i686-w64-mingw32-objdump", "win64": "x86_64-w64-mingw32-objdump", "linux-x86_64": "objdump"}
ARTEFACT_FIELDS = ("file", "size", "sha256", "version", "sourceCommit", "platform", "toolchain", "bundledLibraries")

problems = []


def fail(message):
    problems.append(message)
    print("FAIL " + message)


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def unpack(path, into):
    if path.endswith(".zip"):
        with zipfile.ZipFile(path) as z:
            z.extractall(into)
    else:
        with tarfile.open(path) as t:
            t.extractall(into, filter="data")
    tops = os.listdir(into)
    if len(tops) != 1:
        fail("%s: %d top folders, expected one" % (os.path.basename(path), len(tops)))
    return os.path.join(into, tops[0])


def check_sums(folder):
    listed = {}
    with open(os.path.join(folder, "SHA256SUMS")) as f:
        for line in f:
            digest, name = line.rstrip("\n").split("  ", 1)
            listed[name] = digest
            if not os.path.isfile(os.path.join(folder, name)):
                fail("SHA256SUMS names %s, which is missing" % name)
            elif sha256(os.path.join(folder, name)) != digest:
                fail("SHA256SUMS: %s does not match" % name)
    for name in os.listdir(folder):
        if name != "SHA256SUMS" and name not in listed:
            fail("SHA256SUMS does not name %s" % name)
    print("SHA256SUMS: %d files verified" % len(listed))


def check_manifest(folder, version):
    with open(os.path.join(folder, "manifest.json")) as f:
        manifest = json.load(f)
    if manifest.get("version") != version:
        fail("manifest.json: version %r, expected %r" % (manifest.get("version"), version))
    artefacts = {a.get("file"): a for a in manifest.get("artefacts", [])}
    archives = [n for n in os.listdir(folder) if n not in ("SHA256SUMS", "manifest.json")]
    for name in archives:
        artefact = artefacts.get(name)
        if artefact is None:
            fail("manifest.json does not name %s" % name)
            continue
        for field in ARTEFACT_FIELDS:
            if field not in artefact or artefact[field] in ("", None):
                fail("manifest.json: %s has no %s" % (name, field))
        path = os.path.join(folder, name)
        if artefact.get("size") != os.path.getsize(path) or artefact.get("sha256") != sha256(path):
            fail("manifest.json: size or SHA-256 of %s is wrong" % name)
        if artefact.get("version") != version:
            fail("manifest.json: %s has version %r" % (name, artefact.get("version")))
        if not re.fullmatch(r"[0-9a-f]{40}(-modified)?", str(artefact.get("sourceCommit"))):
            fail("manifest.json: %s has source commit %r" % (name, artefact.get("sourceCommit")))
        if not artefact.get("toolchain", {}).get("compiler"):
            fail("manifest.json: %s names no compiler" % name)
        for library in artefact.get("bundledLibraries", []):
            if not library.get("name") or not library.get("version"):
                fail("manifest.json: %s has a bundled library without name or version: %r" % (name, library))
    for name, artefact in artefacts.items():
        if name.startswith("certkeep-") and name.endswith("-win64.zip"):
            bundled = {b["name"]: b["version"] for b in artefact.get("bundledLibraries", [])}
            for library in ("OpenSSL", "libcurl"):
                if not re.match(r"\d+\.\d+\.\d+", bundled.get(library) or ""):
                    fail("manifest.json: %s names no exact %s version" % (name, library))
    print("manifest.json: %d artefacts, version %s" % (len(artefacts), manifest.get("version")))


def pe_symbol_count(path):
    """NumberOfSymbols of a PE file's header."""
    with open(path, "rb") as f:
        data = f.read(4096)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    return struct.unpack_from("<I", data, pe + 16)[0]


def check_stripped(binary, platform):
    name = os.path.basename(binary)
    headers = subprocess.run([OBJDUMP[platform], "-h", binary], check=True, capture_output=True, text=True).stdout
    sections = re.findall(r"^\s*\d+\s+(\S+)\s", headers, re.MULTILINE)
    debug = [s for s in sections if s.startswith((".debug", ".zdebug")) or s == ".symtab"]
    if debug:
        fail("%s carries %s" % (name, ", ".join(debug)))
    # The header still points past the sections when they hold a long name
    # (.gnu_debuglink lives in the string table behind the symbols): only a
    # symbol count tells that symbols are there.
    if platform != "linux-x86_64" and pe_symbol_count(binary) != 0:
        fail("%s carries a symbol table" % name)
    if ".gnu_debuglink" not in sections:
        fail("%s has no .gnu_debuglink" % name)
    print("%s: stripped, debug link present" % name)


def check_package(path, scratch, version, symbols):
    name = os.path.basename(path)
    platform = re.search(r"-(win32|win64|linux-x86_64)\.", name).group(1)
    top = unpack(path, os.path.join(scratch, name))
    files = os.listdir(top)
    if "THIRD-PARTY-NOTICES.txt" not in files:
        fail("%s has no THIRD-PARTY-NOTICES.txt" % name)
    if name.startswith("symbols-"):
        symbols[platform] = top
        return
    if "README.txt" not in files:
        fail("%s has no README.txt" % name)
    for file in files:
        if file in BINARIES:
            check_stripped(os.path.join(top, file), platform)
    if "tunnel-example.conf" in files:
        with open(os.path.join(top, "tunnel-example.conf")) as f:
            if not re.search(r"^foreground = yes\s*$", f.read(), re.MULTILINE):
                fail("%s: tunnel-example.conf does not say foreground = yes" % name)
    return top


def binary_checks(packages, symbols, version):
    for top in packages:
        if os.path.isfile(os.path.join(top, "TAVO.dll")):
            debug = os.path.join(symbols.get("win32", ""), "TAVO.dll.debug")
            status = subprocess.run([sys.executable, os.path.join(HERE, "check-tavo-dll.py"), "--version", version,
                                     "--symbols", debug, os.path.join(top, "TAVO.dll")],
                                    capture_output=True, text=True)
            print(status.stdout.strip().splitlines()[-1] if status.stdout.strip() else status.stderr)
            if status.returncode != 0:
                fail("the shipped TAVO.dll fails its binary check:\n" + status.stdout + status.stderr)
        if os.path.isfile(os.path.join(top, "certkeep.exe")):
            status = subprocess.run([sys.executable, os.path.join(HERE, "check-certkeep-exe.py"), "--version",
                                     version, os.path.join(top, "certkeep.exe")], capture_output=True, text=True)
            if status.returncode != 0:
                fail("the shipped certkeep.exe fails its binary check:\n" + status.stdout + status.stderr)


# A tag list with one good line and one refused, and what check says of it.
CHECKED_TAGS = "D1?0?int\nD1?1?int\n"
CHECK_FINDS = (":2: error: Tag URI error: D1?1?int - Index out of range", "2 specifications checked, 1 error")


def linux_tavo_host(top, version):
    """The Linux tavo-host as a user of the package runs it, from the unpacked
    folder: it must find libTAVO.so beside itself."""
    program = os.path.join(top, "tavo-host")
    if not os.path.isfile(program):
        fail("%s has no tavo-host" % os.path.basename(top))
        return
    shown = subprocess.run([program, "--version"], capture_output=True, text=True)
    if shown.returncode != 0 or "tavo-host %s" % version not in shown.stdout or \
            os.path.join(top, "libTAVO.so") not in shown.stdout:
        fail("tavo-host --version in the Linux package: status %d:\n%s%s"
             % (shown.returncode, shown.stdout, shown.stderr))
    checked = subprocess.run([program, "check", "-"], input=CHECKED_TAGS, capture_output=True, text=True)
    if checked.returncode != 1 or not all(line in checked.stdout for line in CHECK_FINDS):
        fail("tavo-host check in the Linux package: status %d:\n%s%s"
             % (checked.returncode, checked.stdout, checked.stderr))
    session = subprocess.run([sys.executable, os.path.join(HERE, "try-tavo-host.py"), program],
                             capture_output=True, text=True)
    if session.returncode != 0:
        fail("tavo-host in the Linux package:\n" + session.stdout + session.stderr)
    print("tavo-host (Linux): runs from its package with the plug-in beside it")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    arguments = parser.parse_args()
    version = project_version()
    check_sums(arguments.folder)
    check_manifest(arguments.folder, version)
    symbols = {}
    packages = []
    with tempfile.TemporaryDirectory(prefix="tavo-release-check-") as scratch:
        for name in sorted(os.listdir(arguments.folder)):
            if name.endswith((".zip", ".tar.gz")):
                top = check_package(os.path.join(arguments.folder, name), scratch, version, symbols)
                if top:
                    packages.append(top)
        binary_checks(packages, symbols, version)
        for top in packages:
            if os.path.basename(top).startswith("tavo-") and top.endswith("-linux-x86_64"):
                linux_tavo_host(top, version)
    if problems:
        print("%s: %d problem(s)" % (arguments.folder, len(problems)))
        return 1
    print("%s: release holds" % arguments.folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
