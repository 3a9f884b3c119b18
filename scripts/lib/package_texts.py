"""The release packages' texts (packaging/), written once for both systems.

A text is filled in for the system of its package:
  @VERSION@       the project's version
  @CERTKEEP@      how the agent is called in its package folder
  @TAVO_HOST@     how the panel host is called in its package folder
  @PROMPT@        the prompt before a command the reader types
  @if windows     the lines up to @end only in a Windows package
  @if linux       the lines up to @end only in a Linux package
"""

SYSTEMS = ("windows", "linux")
PROGRAMS = {
    "windows": {"@CERTKEEP@": "certkeep.exe", "@TAVO_HOST@": "tavo-host.exe", "@PROMPT@": "> "},
    "linux": {"@CERTKEEP@": "./certkeep", "@TAVO_HOST@": "./tavo-host", "@PROMPT@": "$ "},
}


def render(text, version, system):
    if system not in SYSTEMS:
        raise ValueError("unknown system %r" % system)
    kept = []
    section = None
    for number, line in enumerate(text.splitlines(), 1):
        marker = line.strip()
        if marker.startswith("@if "):
            if section is not None or marker[4:] not in SYSTEMS:
                raise ValueError("line %d: %s" % (number, marker))
            section = marker[4:]
        elif marker == "@end":
            if section is None:
                raise ValueError("line %d: @end without @if" % number)
            section = None
        elif section is None or section == system:
            kept.append(line)
    if section is not None:
        raise ValueError("@if %s has no @end" % section)
    rendered = "\n".join(kept) + "\n"
    for placeholder, value in dict(PROGRAMS[system], **{"@VERSION@": version}).items():
        rendered = rendered.replace(placeholder, value)
    return rendered
