"""Runs the README's marked console transcripts and compares what they print.

A transcript is a fenced block whose info string is "console GROUP":

    $ command                  run in one bash session per group, in order
    output line                compared with what the command printed (both streams)
    ...                        (a line of its own) any number of lines
    2026/06/09 14:35:12 text   a log line: any date and time

Inside a line "..." stands for any text. A command ending in a backslash
continues on the next line; a here-document runs to its end word. Every
command must end with status 0 (a transcript shows another status with
`; echo "exit status $?"`). The session starts in an empty temporary folder;
everything it started is ended afterwards.

A release package's text (packaging/, --package-text) is first filled in for
the system GROUP names; its transcripts are the blocks indented by two
blanks whose first line is a command "$ ...", up to the next line that is
not indented. --setup FILE is run first in the same session (its output is
not compared): what the reader has before the text begins.

Usage: readme_transcripts.py README GROUP [--package-text] [--setup FILE] [--timeout SECONDS] [--show]
The caller's environment names the tools the transcripts rely on.
"""

import argparse
import os
import re
import shlex
import signal
import subprocess
import sys
import tempfile

MARK = "\x1e"
INDENT = "  "
PACKAGE_TEXTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "lib")
DATE_TIME = re.compile(r"^\d{4}/\d\d/\d\d \d\d:\d\d:\d\d ")


def transcript_blocks(readme_text, group):
    blocks, current = [], None
    for line in readme_text.splitlines():
        if current is None:
            if line.strip() == "```console " + group:
                current = []
        elif line.strip() == "```":
            blocks.append(current)
            current = None
        else:
            current.append(line)
    return blocks


def indented_blocks(text):
    blocks, current = [], None
    for line in text.splitlines():
        if current is None:
            if line.startswith(INDENT + "$ "):
                current = [line[len(INDENT):]]
        elif line.startswith(INDENT):
            current.append(line[len(INDENT):])
        else:
            blocks.append(current)
            current = None
    if current is not None:
        blocks.append(current)
    return blocks


def package_text_blocks(text, system):
    sys.path.insert(0, PACKAGE_TEXTS)
    from package_texts import render  # pylint: disable=import-outside-toplevel

    return indented_blocks(render(text, "0.0.0", system))


def commands_of(blocks):
    """[(command text, [expected lines])] in order."""
    steps = []
    for block in blocks:
        lines = iter(block)
        for line in lines:
            if line.startswith("$ "):
                command = [line[2:]]
                while command[-1].endswith("\\"):
                    command.append(next(lines))
                heredoc = re.search(r"<<-?\s*'?(\w+)'?", command[0])
                if heredoc:
                    for body_line in lines:
                        command.append(body_line)
                        if body_line == heredoc.group(1):
                            break
                steps.append(("\n".join(command), []))
            elif steps:
                steps[-1][1].append(line)
            elif line.strip():
                raise SystemExit("output before the first command: " + line)
    return steps


def session_script(steps, setup):
    parts = ["exec 2>&1"]
    if setup:
        # What the setup printed is shown only when it fails.
        parts.append('source %s > "$TRANSCRIPT_SETUP_LOG" || { cat "$TRANSCRIPT_SETUP_LOG"; exit 1; }'
                     % shlex.quote(os.path.abspath(setup)))
    for number, (command, _) in enumerate(steps):
        parts.append(command)
        parts.append("printf '\\n%s%d %%d\\n' $?" % (MARK, number))
    return "\n".join(parts) + "\n"


def line_pattern(expected):
    date = DATE_TIME.match(expected)
    rest = expected[date.end():] if date else expected
    pattern = ".*".join(re.escape(piece) for piece in rest.split("..."))
    return re.compile((DATE_TIME.pattern if date else "^") + pattern + "$")


def lines_match(expected, actual):
    """Whether actual fits expected, "..." lines matching any run of lines."""
    patterns = [None if line == "..." else line_pattern(line) for line in expected]
    reachable = {0}  # positions in actual reachable after each expected line
    for pattern in patterns:
        if pattern is None:
            reachable = set(range(min(reachable), len(actual) + 1)) if reachable else set()
        else:
            reachable = {at + 1 for at in reachable if at < len(actual) and pattern.match(actual[at])}
    return len(actual) in reachable


def run(readme, group, timeout, show, package_text=False, setup=None):
    with open(readme, encoding="utf-8") as handle:
        text = handle.read()
    steps = commands_of(package_text_blocks(text, group) if package_text else transcript_blocks(text, group))
    if not steps:
        raise SystemExit("no transcript %s in %s" % ("for " + group if package_text else
                                                     "marked 'console %s'" % group, readme))
    with tempfile.TemporaryDirectory(prefix="readme-" + group + "-") as scratch:
        work = os.path.join(scratch, "work")
        os.mkdir(work)
        environment = dict(os.environ, TRANSCRIPT_SETUP_LOG=os.path.join(scratch, "setup.log"))
        session = subprocess.Popen(["bash", "-c", session_script(steps, setup)], cwd=work, env=environment,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, start_new_session=True)
        try:
            output, _ = session.communicate(timeout=timeout)
            timed_out = False
        except subprocess.TimeoutExpired:
            timed_out = True
        finally:
            try:
                os.killpg(session.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if timed_out:
            output, _ = session.communicate()
    text = output.decode("utf-8", "replace")
    pieces = re.split(r"\n?" + MARK + r"(\d+) (-?\d+)\n", text)
    failures = []
    if len(pieces) == 1 and setup:
        failures.append("the setup %s failed or the session printed no result:\n%s" % (setup, text))
    for number, (command, expected) in enumerate(steps):
        if 3 * number + 2 >= len(pieces):
            failures.append("$ %s\n  did not finish%s" % (command, " (time limit)" if timed_out else ""))
            break
        actual, status = pieces[3 * number], int(pieces[3 * number + 2])
        actual_lines = actual.splitlines()
        if show:
            print("$ %s\n%s" % (command, actual))
        if status != 0:
            failures.append("$ %s\n  ended with status %d:\n%s" % (command, status, actual))
        elif not lines_match(expected, actual_lines):
            failures.append("$ %s\n  printed:\n%s\n  the README shows:\n%s" %
                            (command, actual, "\n".join(expected)))
    for failure in failures:
        print(failure, file=sys.stderr)
    what = "%s for %s" % (os.path.basename(readme), group) if package_text else "'console %s'" % group
    print("%d commands of %s run, %d differ" % (len(steps), what, len(failures)))
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("readme")
    parser.add_argument("group")
    parser.add_argument("--timeout", type=float, default=120)
    parser.add_argument("--show", action="store_true", help="print what every command printed")
    parser.add_argument("--package-text", action="store_true", help="README is a release package's text")
    parser.add_argument("--setup", help="a bash file run first in the session")
    args = parser.parse_args()
    sys.exit(run(args.readme, args.group, args.timeout, args.show, args.package_text, args.setup))


if __name__ == "__main__":
    main()
