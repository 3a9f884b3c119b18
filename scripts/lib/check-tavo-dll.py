#!/usr/bin/env python3
"""Checks the 32-bit Windows TAVO.dll at the binary level, as a host sees it.

Read from the file itself with objdump:
  - PE32 for i386;
  - a version resource with the project's version (pe_version.py);
  - exactly one export, GetInterfaceFactory, undecorated;
  - imports from system DLLs only (no MinGW runtime DLL);
  - for each boundary class, the slot count of its table of virtual
    operations, every slot pointing at code (no null pure-virtual slot);
  - for every slot, the bytes its function pops on return (ret N) equal the
    size of its parameters after the object: member functions are thiscall,
    the object in ECX and the callee popping the rest.

A stripped DLL is checked with the symbols of its separate debug file
(--symbols TAVO.dll.debug): the names come from there, every byte judged
from the DLL itself.

Usage: check-tavo-dll.py [--objdump PROGRAM] [--version X.Y.Z] [--symbols FILE] TAVO.dll
Prints one line per finding and exits 1 when anything is wrong.
"""
import argparse
import bisect
import os
import re
import struct
import subprocess
import sys

from pe_version import project_version, version_problems

EXPORT = "GetInterfaceFactory"

# DLLs that every Windows installation has. A MinGW runtime DLL
# (libstdc++-6.dll, libgcc_s_*.dll, libwinpthread-1.dll) is not among them.
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll", "ws2_32.dll"}

# Slot counts of the boundary classes' tables: the concrete classes must be
# there, the abstract ones are checked where the compiler kept a table.
CONCRETE_TABLES = {
    "InterfaceFactory": 2, "ProtocolFactory": 6, "ProtModule": 7,
    "Protocol_TAVO": 92, "Tag_TAVO": 16,
}
ABSTRACT_TABLES = {
    "IInterface": 4, "IProtocolFactory": 6, "IProtModule": 7,
    "IProtocol": 32, "IProtocol2": 38, "IProtocol3": 51, "IProtocol4": 56,
    "IProtocol5": 74, "IProtocol6": 78, "IProtocol7": 81,
    "ProtocolBase": 84, "ProtgenProtocol": 92,
    "ITag": 12, "TagBase": 14, "ProtgenTag": 16,
}

# Parameter types that take two stack words; every other parameter of a
# boundary slot (pointer, int32, unsigned, bool, char, enum) takes one.
WIDE_TYPES = {"long long", "unsigned long long", "double", "long double"}

# What popped_bytes answers for a function whose only way out is a jump into
# an abstract slot: nothing to check until a class implements that slot.
ABSTRACT = "abstract"

problems = []


def fail(message):
    problems.append(message)
    print("FAIL " + message)


def run(objdump, *arguments):
    return subprocess.run([objdump, *arguments], check=True, capture_output=True, text=True).stdout


def check_headers(objdump, dll):
    headers = run(objdump, "-f", "-p", dll)
    if "file format pei-i386" not in headers or not re.search(r"Magic\s+010b\s+\(PE32\)", headers):
        fail("not a PE32 file for i386")
    exports = re.findall(r"^\s*\[\s*\d+\]\s+(\S+)\s*$", headers.split("[Ordinal/Name Pointer] Table", 1)[-1],
                         re.MULTILINE) if "[Ordinal/Name Pointer] Table" in headers else []
    if exports != [EXPORT]:
        fail("exports %s, expected exactly [%s]" % (exports, EXPORT))
    imported = re.findall(r"DLL Name: (\S+)", headers)
    for name in imported:
        if name.lower() not in SYSTEM_DLLS:
            fail("imports from %s, which is not a system DLL" % name)
    print("PE32 i386, exports %s, imports %s" % (exports, ", ".join(imported)))


def sections(objdump, dll):
    """Name -> (start address, size, file offset, is code)."""
    table = {}
    lines = run(objdump, "-h", dll).splitlines()
    for i, line in enumerate(lines):
        m = re.match(r"\s*\d+\s+(\S+)\s+([0-9a-f]+)\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)", line)
        if m:
            flags = lines[i + 1] if i + 1 < len(lines) else ""
            table[m.group(1)] = (int(m.group(3), 16), int(m.group(2), 16), int(m.group(4), 16), "CODE" in flags)
    return table


def symbols(objdump, dll, section_table):
    """Two maps of the symbols defined in the file's sections: address -> demangled
    name (the first name at an address that is not a section's) and name -> address."""
    by_address = {}
    by_name = {}
    order = list(section_table.values())
    for line in run(objdump, "-t", "-C", dll).splitlines():
        m = re.match(r"\[\s*\d+\]\(sec\s+(\d+)\)\(fl [^)]*\)\(ty\s+[0-9a-f]+\)\(scl\s+\d+\) \(nx \d+\) 0x([0-9a-f]+) (.+)$",
                     line)
        if not m or int(m.group(1)) < 1 or int(m.group(1)) > len(order):
            continue
        address = order[int(m.group(1)) - 1][0] + int(m.group(2), 16)
        name = m.group(3)
        # A section's own symbol (".text$<mangled>" of an inline function's
        # section) gives way to the function's name at the same address.
        if address not in by_address or (by_address[address].startswith(".") and not name.startswith(".")):
            by_address[address] = name
        by_name[name] = address
    return by_address, by_name


class Image:
    def __init__(self, dll, section_table):
        with open(dll, "rb") as f:
            self.data = f.read()
        self.sections = section_table

    def word(self, address):
        for start, size, offset, _ in self.sections.values():
            if start <= address < start + size:
                return struct.unpack_from("<I", self.data, offset + address - start)[0]
        return None

    def is_code(self, address):
        return any(start <= address < start + size for start, size, _, code in self.sections.values() if code)


def disassembly(objdump, dll, starts=()):
    """Function start address -> its instructions, as (address, text). A
    function starts at each symbol objdump shows, and at each of `starts`
    (the symbols of a stripped DLL's debug file)."""
    functions = {}
    current = None
    starts = set(starts)
    for line in run(objdump, "-d", "--no-show-raw-insn", "-j", ".text", dll).splitlines():
        header = re.match(r"^([0-9a-f]+) <.*>:$", line)
        if header:
            current = functions.setdefault(int(header.group(1), 16), [])
            continue
        m = re.match(r"^\s*([0-9a-f]+):\s+(.*)$", line)
        if m:
            address = int(m.group(1), 16)
            if address in starts:
                current = functions.setdefault(address, [])
            if current is not None:
                current.append((address, m.group(2).strip()))
    return functions


class Names(dict):
    """Address -> symbol name, which also names the symbol an address falls in."""

    def __init__(self, by_address):
        super().__init__(by_address)
        self.order = sorted(by_address)

    def containing(self, address):
        i = bisect.bisect_right(self.order, address)
        return self[self.order[i - 1]] if i else ""


def popped_bytes(functions, names, address, table, depth=0):
    """The N of the function's ret N, or None when its ways out disagree or
    cannot be followed. A tail call counts as a way out with the N of the
    function it jumps to: directly, or through a slot of the same table
    (jmp *offset(register), or a jump through a register last loaded from
    offset(register)). Jumps into the function's cold part (the unwinding
    paths) and within the function are not ways out."""
    body = functions.get(address, [])
    end = body[-1][0] + 1 if body else address
    pops = set()
    abstract = False
    loaded = {}  # register -> table offset it was last loaded from
    for _, text in body:
        load = re.match(r"mov\s+(?:0x([0-9a-f]+))?\(%e[a-z]{2}\),%(e[a-z]{2})$", text)
        ret = re.match(r"ret[lw]?\s*(?:\$0x([0-9a-f]+))?\s*$", text)
        # "jmp 68101234 <name+0x5>", or "jmp 0x68101234" in a stripped DLL
        direct = re.match(r"jmp\s+(?:0x)?([0-9a-f]+)(?: <([^>+]*))?", text)
        through_slot = re.match(r"jmp\s+\*(?:0x([0-9a-f]+))?\(%e[a-z]{2}\)$", text)
        through_register = re.match(r"jmp\s+\*%(e[a-z]{2})$", text)
        offset = None
        target = None
        if load:
            loaded[load.group(2)] = int(load.group(1) or "0", 16)
        elif ret:
            pops.add(int(ret.group(1), 16) if ret.group(1) else 0)
        elif direct:
            jump = int(direct.group(1), 16)
            label = direct.group(2) or names.containing(jump)
            if not address <= jump < end and ".cold" not in label:
                target = jump
        elif through_slot:
            offset = int(through_slot.group(1) or "0", 16)
        elif through_register and through_register.group(1) in loaded:
            offset = loaded[through_register.group(1)]
        elif text.startswith("jmp"):
            pops.add(None)  # a jump the check cannot follow
        if offset is not None:
            target = table[offset // 4] if offset // 4 < len(table) else -1
        if target is not None and "__cxa_pure_virtual" in names.get(target, ""):
            abstract = True  # an abstract slot of this table: never returns
            continue
        if target is not None:
            pops.add(popped_bytes(functions, names, target, table, depth + 1) if depth < 4 else None)
    if not pops and abstract:
        return ABSTRACT
    return pops.pop() if len(pops) == 1 else None


def split_parameters(text):
    parts, level, current = [], 0, ""
    for ch in text:
        if ch in "<(":
            level += 1
        elif ch in ">)":
            level -= 1
        if ch == "," and level == 0:
            parts.append(current.strip())
            current = ""
        else:
            current += ch
    if current.strip():
        parts.append(current.strip())
    return [] if parts == ["void"] else parts


def parameter_bytes(name):
    """Stack bytes of a member function's parameters after the object, from
    its demangled name, or None when the name shows no parameter list."""
    m = re.search(r"\((.*)\)(?: const)?$", name)
    if not m:
        return None
    total = 0
    for parameter in split_parameters(m.group(1)):
        total += 8 if parameter in WIDE_TYPES else 4
    return total


def check_table(image, names, by_name, functions, class_name, slot_count, required):
    table = by_name.get("vtable for tavo::" + class_name)
    if table is None:
        if required:
            fail("%s: no table of virtual operations in the file" % class_name)
        return
    slots = []
    address = table + 8  # after the offset to the top and the type information
    while True:
        target = image.word(address)
        if target is None or not image.is_code(target):
            break
        slots.append(target)
        address += 4
    if len(slots) != slot_count:
        fail("%s: %d slots pointing at code, expected %d (next word 0x%x)"
             % (class_name, len(slots), slot_count, image.word(address) or 0))
    wrong = 0
    for slot, target in enumerate(slots):
        name = names.get(target, "0x%x" % target)
        if "__cxa_pure_virtual" in name:
            continue  # an abstract slot: ends the process, never returns
        expected = parameter_bytes(name)
        popped = popped_bytes(functions, names, target, slots)
        if popped == ABSTRACT:
            continue
        if expected is None or popped != expected:
            wrong += 1
            fail("%s slot %d: %s pops %s bytes, its parameters take %s" % (class_name, slot, name, popped, expected))
    if not wrong and len(slots) == slot_count:
        print("%s: %d slots, each popping its parameters" % (class_name, slot_count))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--objdump", default="i686-w64-mingw32-objdump")
    parser.add_argument("--version", default=project_version(), help="the project's version (default: CMakeLists.txt's)")
    parser.add_argument("--symbols", help="the DLL's separate debug file, for a stripped DLL")
    parser.add_argument("dll")
    arguments = parser.parse_args()

    check_headers(arguments.objdump, arguments.dll)
    for problem in version_problems(arguments.dll, arguments.version, os.path.basename(arguments.dll)):
        fail(problem)
    section_table = sections(arguments.objdump, arguments.dll)
    symbol_file = arguments.symbols or arguments.dll
    by_address, by_name = symbols(arguments.objdump, symbol_file, sections(arguments.objdump, symbol_file))
    if not by_name:
        fail("no symbols in %s (a stripped DLL needs --symbols)" % symbol_file)
    names = Names(by_address)
    image = Image(arguments.dll, section_table)
    starts = [address for address in names.order if image.is_code(address)] if arguments.symbols else ()
    functions = disassembly(arguments.objdump, arguments.dll, starts)
    for class_name, count in CONCRETE_TABLES.items():
        check_table(image, names, by_name, functions, class_name, count, True)
    for class_name, count in ABSTRACT_TABLES.items():
        check_table(image, names, by_name, functions, class_name, count, False)

    if problems:
        print("%s: %d problem(s)" % (arguments.dll, len(problems)))
        return 1
    print("%s: binary contract holds" % arguments.dll)
    return 0


if __name__ == "__main__":
    sys.exit(main())
