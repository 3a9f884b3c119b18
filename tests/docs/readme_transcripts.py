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

Usage: readme_transcripts.py README GROUP [--timeout SECONDS] [--show]
The caller's environment names the tools the transcripts rely on.
"""

import argparse
import os
import re
import signal
import subprocess
import sys
import tempfile

MARK = "\x1e"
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


def session_script(steps):
    parts = ["exec 2>&1"]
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


def run(readme, group, timeout, show):
    with open(readme, encoding="utf-8") as handle:
        steps = commands_of(transcript_blocks(handle.read(), group))
    if not steps:
        raise SystemExit("no transcript marked 'console %s' in %s" % (group, readme))
    with tempfile.TemporaryDirectory(prefix="readme-" + group + "-") as work:
        session = subprocess.Popen(["bash", "-c", session_script(steps)], cwd=work, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, start_new_session=True)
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
    print("%d commands of 'console %s' run, %d differ" % (len(steps), group, len(failures)))
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("readme")
    parser.add_argument("group")
    parser.add_argument("--timeout", type=float, default=120)
    parser.add_argument("--show", action="store_true", help="print what every command printed")
    args = parser.parse_args()
    sys.exit(run(args.readme, args.group, args.timeout, args.show))


if __name__ == "__main__":
    main()
