#!/usr/bin/env python3
"""Packs the release from finished build folders, without building anything.

Each shipped binary is copied, its debug information moved into a separate
file (objcopy --only-keep-debug) that the stripped binary names in its
.gnu_debuglink section. The output folder then holds:

  tavo-V-win32.zip              TAVO.dll, tavo-host.exe, the sample panel file, README.txt
  certkeep-V-win64.zip          certkeep.exe, example.env, tunnel-example.conf, README.txt
  tavo-V-linux-x86_64.tar.gz    libTAVO.so, tavo-host, the sample panel file, README.txt
  certkeep-V-linux-x86_64.tar.gz  certkeep, example.env, tunnel-example.conf, README.txt
  symbols-V-<platform>.zip/.tar.gz  the debug files, one archive per platform
  SHA256SUMS, manifest.json

Every package carries THIRD-PARTY-NOTICES.txt with the licence texts of what
its binaries link in statically, copied from the files the build used:
Debian's copyright file of the installed package a library came from (and the
common licence texts it refers to), and for OpenSSL and libcurl the licence
files of the source packages they were built from (kept in their cache
prefix by build-windows-deps.sh).

Usage: package-release.py --linux-build DIR --win32-build DIR --win64-build DIR OUT
"""
import argparse
import glob
import hashlib
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import zipfile

from package_texts import render
from pe_version import project_version

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
PACKAGING = os.path.join(ROOT, "packaging")
SAMPLE_PANEL = os.path.join(ROOT, "host", "panel", "sample-panel.json")
COMMON_LICENSES = "/usr/share/common-licenses/"

# What each shipped binary links in statically (header-only libraries count:
# their code is compiled in).
BUNDLED = {
    "TAVO.dll": ["gcc-runtime", "mingw-w64-runtime"],
    "tavo-host.exe": ["gcc-runtime", "mingw-w64-runtime", "nlohmann-json"],
    "certkeep.exe": ["gcc-runtime", "mingw-w64-runtime", "openssl", "curl", "zlib", "nlohmann-json"],
    "libTAVO.so": [],
    "tavo-host": ["nlohmann-json"],
    "certkeep": ["nlohmann-json"],
}


def run(*command, cwd=None):
    return subprocess.run(command, check=True, capture_output=True, text=True, cwd=cwd).stdout


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


class Build:
    """One build folder and the toolchain its CMake cache names."""

    def __init__(self, folder, platform):
        self.folder = folder
        self.platform = platform
        self.cache = {}
        with open(os.path.join(folder, "CMakeCache.txt")) as f:
            for line in f:
                m = re.match(r"^([A-Za-z0-9_]+):[A-Z]+=(.*)$", line.rstrip("\n"))
                if m:
                    self.cache[m.group(1)] = m.group(2)
        # The compiler CMake found, as it records it (a toolchain file's
        # compiler is not in the cache).
        self.compiler = self.cache.get("CMAKE_CXX_COMPILER")
        for recorded in glob.glob(os.path.join(folder, "CMakeFiles", "*", "CMakeCXXCompiler.cmake")):
            with open(recorded) as f:
                found = re.search(r'^set\(CMAKE_CXX_COMPILER "([^"]+)"\)', f.read(), re.MULTILINE)
            if found:
                self.compiler = found.group(1)
        self.objcopy = self.cache["CMAKE_OBJCOPY"]

    def path(self, *parts):
        found = os.path.join(self.folder, *parts)
        if not os.path.isfile(found):
            sys.exit("package-release: %s is missing (build it first)" % found)
        return found

    def toolchain(self):
        compiler = os.path.realpath(shutil.which(self.compiler) or self.compiler)
        package, version = debian_package_of(compiler)
        return {"compiler": run(self.compiler, "--version").splitlines()[0],
                "package": package, "packageVersion": version,
                "buildType": self.cache.get("CMAKE_BUILD_TYPE", "")}

    def library_file(self, name):
        """A library file as this build's compiler finds it."""
        found = run(self.compiler, "-print-file-name=" + name).strip()
        return os.path.realpath(found) if os.path.isabs(found) else None


def debian_package_of(path):
    owner = run("dpkg-query", "-S", path).split(":")[0].split(",")[0].strip()
    version = run("dpkg-query", "-W", "-f=${Version}", owner)
    return owner, version


def copyright_text(package):
    """Debian's copyright file of an installed package, with the common
    licence texts it refers to."""
    path = os.path.realpath("/usr/share/doc/%s/copyright" % package)
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    parts = [("/usr/share/doc/%s/copyright" % package, text)]
    for name in sorted(set(re.findall(re.escape(COMMON_LICENSES) + r"([A-Za-z0-9.+-]+[A-Za-z0-9+])", text))):
        licence = COMMON_LICENSES + name
        if os.path.isfile(licence):
            with open(licence, encoding="utf-8", errors="replace") as f:
                parts.append((licence, f.read()))
    return parts


def header_define(path, name):
    with open(path) as f:
        m = re.search(r'#\s*define\s+%s\s+"([^"]+)"' % name, f.read())
    return m.group(1) if m else None


class Libraries:
    """The bundled libraries of the builds: name, exact version, where they
    came from and their licence texts."""

    def __init__(self, builds):
        self.builds = builds
        self.found = {}

    def get(self, key, build):
        cache_key = (key, build.platform)
        if cache_key not in self.found:
            self.found[cache_key] = getattr(self, "_" + key.replace("-", "_"))(build)
        return self.found[cache_key]

    def _from_installed(self, name, build, files):
        packages = {}
        for file in files:
            path = build.library_file(file)
            if path is None:
                sys.exit("package-release: %s does not find %s" % (build.compiler, file))
            package, version = debian_package_of(path)
            packages[package] = version
        texts = []
        for package in sorted(packages):
            for origin, text in copyright_text(package):
                # The compiler's packages share one copyright file and the licences it names.
                if all(text != seen for _, seen in texts):
                    texts.append((origin, text))
        versions = sorted(set(packages.values()))
        return {"name": name,
                "version": versions[0] if len(versions) == 1 else " ".join("%s %s" % p for p in sorted(packages.items())),
                "source": "Debian packages " + ", ".join(sorted(packages)), "texts": texts}

    def _gcc_runtime(self, build):
        return self._from_installed("GCC runtime (libstdc++, libgcc), with the GCC Runtime Library Exception",
                                    build, ["libstdc++.a", "libgcc.a", "libgcc_eh.a"])

    def _mingw_w64_runtime(self, build):
        return self._from_installed("MinGW-w64 runtime and winpthreads", build,
                                    ["libmingwex.a", "libmingw32.a", "libwinpthread.a"])

    def _zlib(self, build):
        return self._from_installed("zlib", build, ["libz.a"])

    def _nlohmann_json(self, build):
        # Found through its CMake files, or (cross-built) its header.
        directory = build.cache.get("nlohmann_json_DIR")
        header = build.cache.get("NLOHMANN_JSON_HOST_INCLUDE_DIR")
        if directory:
            used = os.path.join(os.path.realpath(directory), "nlohmann_jsonConfig.cmake")
        elif header:
            used = os.path.join(os.path.realpath(header), "nlohmann", "json.hpp")
        else:
            sys.exit("package-release: %s names no nlohmann-json" % build.folder)
        package, version = debian_package_of(used)
        return {"name": "JSON for Modern C++ (nlohmann-json, header-only)", "version": version,
                "source": "Debian package " + package, "texts": copyright_text(package)}

    def _source_built(self, name, build, package, prefix, version_header, version_define):
        licences = os.path.join(prefix, "share", "licenses", package)
        if not os.path.isdir(licences):
            sys.exit("package-release: %s has no licence texts; run scripts/lib/build-windows-deps.sh" % prefix)
        with open(os.path.join(licences, "source-version")) as f:
            source_version = f.read().strip()
        texts = []
        for file in sorted(os.listdir(licences)):
            if file != "source-version":
                with open(os.path.join(licences, file), encoding="utf-8", errors="replace") as f:
                    texts.append(("%s source package %s: %s" % (package, source_version, file), f.read()))
        return {"name": name, "version": header_define(os.path.join(prefix, "include", version_header), version_define),
                "source": "Debian source package %s %s, built static" % (package, source_version),
                "texts": texts}

    def _openssl(self, build):
        # FindOpenSSL names the libraries differently for Windows targets
        # (LIB_EAY, SSL_EAY); the include folder is named alike everywhere.
        prefix = os.path.dirname(os.path.normpath(build.cache["OPENSSL_INCLUDE_DIR"]))
        return self._source_built("OpenSSL", build, "openssl", prefix, "openssl/opensslv.h",
                                  "OPENSSL_FULL_VERSION_STR")

    def _curl(self, build):
        prefix = os.path.normpath(os.path.join(build.cache["CURL_DIR"], "..", "..", ".."))
        return self._source_built("libcurl", build, "curl", prefix, "curl/curlver.h", "LIBCURL_VERSION")


def notices(package_name, libraries):
    out = io.StringIO()
    out.write("Third-party notices for %s\n\n" % package_name)
    if not libraries:
        out.write("The programs of this package link no third-party code into themselves; they use the\n"
                  "C and C++ runtime libraries of the system they run on.\n")
        return out.getvalue()
    out.write("The programs of this package contain the following third-party code, linked in\n"
              "statically. Each section reproduces the licence texts as the sources carry them.\n\n")
    for library in libraries:
        out.write("  - %s %s (%s)\n" % (library["name"], library["version"], library["source"]))
    for library in libraries:
        out.write("\n\n%s\n%s %s\n%s\n" % ("=" * 78, library["name"], library["version"], "=" * 78))
        for origin, text in library["texts"]:
            out.write("\n----- %s -----\n\n%s\n" % (origin, text.rstrip("\n")))
    return out.getvalue()


def split_debug(objcopy, binary, debug_folder):
    """Moves the debug information of `binary` into debug_folder/NAME.debug and
    strips the binary, leaving a .gnu_debuglink to that file."""
    debug = os.path.join(debug_folder, os.path.basename(binary) + ".debug")
    run(objcopy, "--only-keep-debug", binary, debug)
    # The link holds the base name and the debug file's CRC; objcopy reads
    # it from beside the binary.
    local = os.path.join(os.path.dirname(binary), os.path.basename(debug))
    shutil.copyfile(debug, local)
    run(objcopy, "--strip-all", "--add-gnu-debuglink=" + os.path.basename(debug), os.path.basename(binary),
        cwd=os.path.dirname(binary))
    os.remove(local)
    return debug


def text_file(source, destination, version, windows):
    """A text of the package filled in for its system (package_texts.py);
    Windows packages get Windows line ends."""
    with open(source) as f:
        text = render(f.read(), version, "windows" if windows else "linux")
    with open(destination, "w", newline="\r\n" if windows else "\n") as f:
        f.write(text)


def archive(folder, out_path):
    """The folder as a zip or tar.gz with one top folder of its own name;
    entries in name order with fixed times, so that equal inputs give equal
    archives."""
    top = os.path.basename(folder)
    files = []
    for directory, _, names in os.walk(folder):
        for name in names:
            files.append(os.path.relpath(os.path.join(directory, name), folder))
    files.sort()
    epoch = 315532800  # 1980-01-01, the earliest time a zip entry holds
    if out_path.endswith(".zip"):
        with zipfile.ZipFile(out_path, "w", zipfile.ZIP_DEFLATED) as z:
            for name in files:
                info = zipfile.ZipInfo(top + "/" + name.replace(os.sep, "/"), (1980, 1, 1, 0, 0, 0))
                info.compress_type = zipfile.ZIP_DEFLATED
                info.external_attr = 0o644 << 16
                with open(os.path.join(folder, name), "rb") as f:
                    z.writestr(info, f.read())
    else:
        with tarfile.open(out_path, "w:gz", format=tarfile.PAX_FORMAT) as t:
            for name in files:
                path = os.path.join(folder, name)
                info = t.gettarinfo(path, top + "/" + name)
                info.mtime = epoch
                info.uid = info.gid = 0
                info.uname = info.gname = ""
                with open(path, "rb") as f:
                    t.addfile(info, f)


def source_commit():
    try:
        commit = run("git", "-C", ROOT, "rev-parse", "HEAD").strip()
        dirty = run("git", "-C", ROOT, "status", "--porcelain", "--untracked-files=no").strip() != ""
        return commit + ("-modified" if dirty else "")
    except (subprocess.CalledProcessError, FileNotFoundError):
        return "unknown"


def system_libraries(build, binary):
    """The shared libraries a Linux binary needs from the system."""
    objdump = build.cache.get("CMAKE_OBJDUMP", "objdump")
    return re.findall(r"^\s*NEEDED\s+(\S+)", run(objdump, "-p", binary), re.MULTILINE)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--linux-build", required=True)
    parser.add_argument("--win32-build", required=True)
    parser.add_argument("--win64-build", required=True)
    parser.add_argument("out")
    arguments = parser.parse_args()

    version = project_version()
    commit = source_commit()
    linux = Build(arguments.linux_build, "linux-x86_64")
    win32 = Build(arguments.win32_build, "win32")
    win64 = Build(arguments.win64_build, "win64")
    libraries = Libraries([linux, win32, win64])

    # package name -> (build, binaries, extra files, text folder, archive suffix)
    packages = [
        ("tavo-%s-win32" % version, win32, [("plugin", "TAVO.dll"), ("plugin", "tavo-host.exe")],
         [SAMPLE_PANEL], "tavo", ".zip"),
        ("certkeep-%s-win64" % version, win64, [("agent", "certkeep.exe")],
         [os.path.join(PACKAGING, "certkeep", n) for n in ("example.env", "tunnel-example.conf")], "certkeep", ".zip"),
        ("tavo-%s-linux-x86_64" % version, linux, [("plugin", "libTAVO.so"), ("host/tavo-host", "tavo-host")],
         [SAMPLE_PANEL], "tavo", ".tar.gz"),
        ("certkeep-%s-linux-x86_64" % version, linux, [("agent", "certkeep")],
         [os.path.join(PACKAGING, "certkeep", n) for n in ("example.env", "tunnel-example.conf")], "certkeep",
         ".tar.gz"),
    ]

    out = arguments.out
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    work = tempfile.mkdtemp(prefix="tavo-release-")
    symbols = {}  # platform -> (build, [debug files], bundled keys)
    artefacts = []
    try:
        for name, build, binaries, extras, texts, suffix in packages:
            folder = os.path.join(work, name)
            os.makedirs(folder)
            bundled_keys = []
            contents = []
            for subfolder, binary in binaries:
                target = os.path.join(folder, binary)
                shutil.copyfile(build.path(subfolder, binary), target)
                os.chmod(target, 0o755)
                debug_folder = os.path.join(work, "symbols-" + build.platform)
                os.makedirs(debug_folder, exist_ok=True)
                debug = split_debug(build.objcopy, target, debug_folder)
                entry = symbols.setdefault(build.platform, (build, [], []))
                entry[1].append(debug)
                for key in BUNDLED[binary]:
                    if key not in bundled_keys:
                        bundled_keys.append(key)
                    if key not in entry[2]:
                        entry[2].append(key)
                contents.append({"file": binary, "size": os.path.getsize(target), "sha256": sha256(target)}
                                | ({"systemLibraries": system_libraries(build, target)} if build is linux else {}))
            for extra in extras:
                text_file(extra, os.path.join(folder, os.path.basename(extra)), version, suffix == ".zip")
            text_file(os.path.join(PACKAGING, texts, "README.txt"), os.path.join(folder, "README.txt"), version,
                      suffix == ".zip")
            bundled = [libraries.get(key, build) for key in bundled_keys]
            with open(os.path.join(folder, "THIRD-PARTY-NOTICES.txt"), "w") as f:
                f.write(notices(name, bundled))
            path = os.path.join(out, name + suffix)
            archive(folder, path)
            artefacts.append((path, build, bundled, contents))

        for platform, (build, debug_files, keys) in symbols.items():
            name = "symbols-%s-%s" % (version, platform)
            folder = os.path.join(work, name)
            os.makedirs(folder)
            for debug in debug_files:
                shutil.move(debug, os.path.join(folder, os.path.basename(debug)))
            bundled = [libraries.get(key, build) for key in keys]
            with open(os.path.join(folder, "THIRD-PARTY-NOTICES.txt"), "w") as f:
                f.write(notices(name, bundled))
            path = os.path.join(out, name + (".tar.gz" if platform.startswith("linux") else ".zip"))
            archive(folder, path)
            contents = [{"file": os.path.basename(d), "size": os.path.getsize(os.path.join(folder, os.path.basename(d))),
                         "sha256": sha256(os.path.join(folder, os.path.basename(d)))} for d in debug_files]
            artefacts.append((path, build, bundled, contents))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    toolchains = {}
    manifest = {"version": version, "sourceCommit": commit, "artefacts": []}
    for path, build, bundled, contents in artefacts:
        if build.platform not in toolchains:
            toolchains[build.platform] = build.toolchain()
        manifest["artefacts"].append({
            "file": os.path.basename(path),
            "size": os.path.getsize(path),
            "sha256": sha256(path),
            "version": version,
            "sourceCommit": commit,
            "platform": build.platform,
            "toolchain": toolchains[build.platform],
            "bundledLibraries": [{"name": b["name"], "version": b["version"], "source": b["source"]} for b in bundled],
            "contents": contents,
        })
    with open(os.path.join(out, "manifest.json"), "w") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")
    with open(os.path.join(out, "SHA256SUMS"), "w") as f:
        for name in sorted(os.listdir(out)):
            if name != "SHA256SUMS":
                f.write("%s  %s\n" % (sha256(os.path.join(out, name)), name))
    for name in sorted(os.listdir(out)):
        print("%10d  %s" % (os.path.getsize(os.path.join(out, name)), name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
