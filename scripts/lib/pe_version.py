"""Reads the version resource (VERSIONINFO) of a Windows program or DLL from
the file itself, and judges it against the project's version. Used by the
binary checks of TAVO.dll and certkeep.exe and by the release packaging.
"""
import os
import re
import struct

RT_VERSION = 16
FIXED_INFO_SIGNATURE = 0xFEEF04BD
# The strings every shipped binary's resource carries.
REQUIRED_STRINGS = ("FileVersion", "ProductVersion", "FileDescription", "InternalName",
                    "OriginalFilename", "ProductName", "LegalCopyright")


class PeFile:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        directories = optional + (96 if magic == 0x10B else 112)
        self.resource_rva, self.resource_size = struct.unpack_from("<II", data, directories + 2 * 8)
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            name, virtual_size, rva, raw_size, raw_offset = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((name.rstrip(b"\0").decode(), rva, max(virtual_size, raw_size), raw_offset))

    def offset(self, rva):
        for _, start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError("address 0x%x is in no section" % rva)


def _resource_entries(data, base, directory):
    named, ids = struct.unpack_from("<12xHH", data, base + directory)
    for i in range(named + ids):
        name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * i)
        yield name, target


def _version_blob(pe):
    """The bytes of the first RT_VERSION resource, or None."""
    if pe.resource_rva == 0:
        return None
    data = pe.data
    base = pe.offset(pe.resource_rva)
    for type_id, target in _resource_entries(data, base, 0):
        if type_id != RT_VERSION or not target & 0x80000000:
            continue
        directory = target & 0x7FFFFFFF
        while True:  # down the name and language levels to the first leaf
            entries = list(_resource_entries(data, base, directory))
            if not entries:
                return None
            target = entries[0][1]
            if not target & 0x80000000:
                break
            directory = target & 0x7FFFFFFF
        rva, size = struct.unpack_from("<II", data, base + target)
        start = pe.offset(rva)
        return data[start:start + size]
    return None


def _align(offset):
    return (offset + 3) & ~3


def _block(blob, offset):
    """One node of the version tree: (key, value bytes, is text, children)."""
    length, value_length, kind = struct.unpack_from("<HHH", blob, offset)
    end = offset + length
    key_start = offset + 6
    key_end = key_start
    while blob[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = blob[key_start:key_end].decode("utf-16-le")
    value_start = _align(key_end + 2)
    value_bytes = value_length * 2 if kind == 1 else value_length
    value = blob[value_start:value_start + value_bytes]
    children = []
    child = _align(value_start + value_bytes)
    while child < end:
        node = _block(blob, child)
        children.append(node[:4])
        child = _align(node[4])
    return key, value, kind == 1, children, end


def read_version_info(path):
    """{'fixed': (file version, product version) as dotted four-part texts,
    'strings': {key: text}}, or None when the file has no version resource."""
    with open(path, "rb") as f:
        pe = PeFile(f.read())
    blob = _version_blob(pe)
    if blob is None:
        return None
    key, fixed, _, children, _ = _block(blob, 0)
    if key != "VS_VERSION_INFO" or len(fixed) < 52:
        return None
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed, 0)
    if signature != FIXED_INFO_SIGNATURE:
        return None

    def dotted(ms, ls):
        return "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)

    strings = {}
    for child_key, _, _, tables in children:
        if child_key != "StringFileInfo":
            continue
        for _, _, _, entries in tables:
            for name, value, _, _ in entries:
                strings[name] = value.decode("utf-16-le").rstrip("\0")
    return {"fixed": (dotted(file_ms, file_ls), dotted(product_ms, product_ls)), "strings": strings}


def version_problems(path, version, file_name):
    """What is wrong with the version resource of `path` for the project's
    `version` (three parts) and the file's shipped name; empty when nothing."""
    info = read_version_info(path)
    if info is None:
        return ["no version resource"]
    problems = []
    four_parts = version + ".0"
    for what, found in zip(("FILEVERSION", "PRODUCTVERSION"), info["fixed"]):
        if found != four_parts:
            problems.append("%s is %s, expected %s" % (what, found, four_parts))
    strings = info["strings"]
    for name in REQUIRED_STRINGS:
        if not strings.get(name):
            problems.append("version resource has no %s" % name)
    for name in ("FileVersion", "ProductVersion"):
        if name in strings and strings[name] != version:
            problems.append("%s is %r, expected %r" % (name, strings[name], version))
    if strings.get("OriginalFilename", file_name) != file_name:
        problems.append("OriginalFilename is %r, expected %r" % (strings["OriginalFilename"], file_name))
    return problems


def project_version():
    """The version in the project() call of the repository's CMakeLists.txt."""
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "CMakeLists.txt")
    with open(top) as f:
        found = re.search(r"^project\(\S+\s+VERSION\s+(\d+\.\d+\.\d+)", f.read(), re.MULTILINE)
    if not found:
        raise ValueError("no three-part VERSION in the project() call of " + top)
    return found.group(1)
