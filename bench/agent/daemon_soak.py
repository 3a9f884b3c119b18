#!/usr/bin/env python3
"""Soak run of the certkeep daemon against stand-ins that misbehave on purpose.

The real certkeep daemon watches two certificates, pings 127.0.0.1 and keeps a
tunnel program running, for a bounded time (two minutes by default). Around it:
  - the certificate-server stand-in flaps in a cycle of four passes: the
    certificates are called valid, valid, revoked, then the server is stopped
    for a pass and started again on the same port;
  - the tunnel program crashes (SIGSEGV) one second after every start, so each
    valid pass starts a new one;
  - a process named HMI.exe stands in for the HMI runtime;
  - the trust anchors are the system's CA bundle and the stand-in's CA, so
    that loading them costs about what it costs on a device.
The daemon's passes are 5 seconds apart, so two minutes make about 24 passes.

After each pass the script samples the daemon from /proc: its own CPU time,
resident memory split into private and shared pages (smaps_rollup), its
high-water mark, open descriptors, threads and children. ping is reached
through a small wrapper that records the real ping's CPU time (wait4), so the
ping child's cost is measured apart from the tunnel program's. Private pages
are those no other process maps at that moment: while the stand-in (which
loads the same TLS libraries) is stopped, those library pages count as
private; the "written" part (heap, stacks, written data) does not depend on
other processes. At the end it
sends SIGTERM, checks that the daemon ends with status 0, and looks for
tunnel programs that outlived it.

The daemon looks for HMI.exe machine-wide: do not run this beside the agent's
daemon tests.

Usage: daemon_soak.py --certkeep PATH [--seconds N | --quick] [--per-pass]
Exit status 0 when the daemon ran its passes and left nothing behind.
"""

import argparse
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CERTSERVER = os.path.join(HERE, "..", "..", "tests", "fixtures", "certserver", "certserver.py")
PASS_INTERVAL = 5.0
# After a pass's ping line: the pass has ended (answers saved, tunnel started
# and crashed) well before the next pass, 5 seconds on.
SETTLE_AFTER_PING = 2.5
CYCLE = ("valid", "valid", "revoked", "down")
APP_CERT = "app_cert.pem"
CUSTOMER_CERT = "customer-system-eval-sw_app_key_cert.pem"
SYSTEM_BUNDLE = "/etc/ssl/certs/ca-certificates.crt"  # Debian's ca-certificates

PING_METER = """#!/usr/bin/env python3
# Runs the real ping and records its CPU time (user and system, seconds).
import os, subprocess, sys
child = subprocess.Popen([os.environ["SOAK_REAL_PING"]] + sys.argv[1:])
_, status, usage = os.wait4(child.pid, 0)
with open(os.environ["SOAK_PING_LOG"], "a", encoding="ascii") as log:
    log.write("%f %f\\n" % (usage.ru_utime, usage.ru_stime))
sys.exit(os.waitstatus_to_exitcode(status) if os.WIFEXITED(status) else 1)
"""

CRASHING_TUNNEL = """#!/usr/bin/env python3
# A tunnel program that writes on both streams and crashes a second later.
import os, signal, sys, time
print("tunnel up with " + sys.argv[1], flush=True)
print("tunnel warning", file=sys.stderr, flush=True)
time.sleep(1)
os.kill(os.getpid(), signal.SIGSEGV)
"""


def write_executable(path, text):
    with open(path, "w", encoding="ascii") as handle:
        handle.write(text)
    os.chmod(path, 0o755)


def accepts_connections(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=1):
            return True
    except OSError:
        return False


def wait_until(ready, seconds, what):
    deadline = time.monotonic() + seconds
    while not ready():
        if time.monotonic() > deadline:
            raise RuntimeError("gave up waiting for " + what)
        time.sleep(0.05)


class FlappingServer:
    """The certificate-server stand-in, stopped and started on one port."""

    def __init__(self, state_dir):
        self.state_dir = state_dir
        self.port = 0
        self.process = None
        self.start()
        with open(os.path.join(state_dir, "pki", "app.pem"), encoding="ascii") as handle:
            self.app_cert = handle.read()

    def start(self):
        port_file = os.path.join(self.state_dir, "port")
        if os.path.exists(port_file):
            os.remove(port_file)
        self.process = subprocess.Popen([sys.executable, CERTSERVER, self.state_dir, str(self.port)],
                                        stdout=subprocess.DEVNULL)
        # The first start makes the test certificates.
        wait_until(lambda: os.path.exists(port_file), 60, "the certificate server")
        with open(port_file, encoding="ascii") as handle:
            self.port = int(handle.read())
        wait_until(lambda: accepts_connections(self.port), 10, "the certificate server's port")

    def stop(self):
        if self.process:
            self.process.kill()
            self.process.wait()
            self.process = None

    def answer(self, cert_status):
        answers = {
            "POST /api/AppCert/CheckActiveStatus": {"body": {"certStatus": cert_status}},
            "POST /api/AppCert/GetCerts": {"body": [{"appCert": self.app_cert}]},
            "GET /api/AuthDevice": {"body": [{"deviceName": "panel-0001", "deviceHasBeenVerified": True}]},
        }
        target = os.path.join(self.state_dir, "answers.json")
        with open(target + ".tmp", "w", encoding="utf-8") as handle:
            json.dump(answers, handle)
        os.replace(target + ".tmp", target)

    def enter(self, phase):
        if phase == "down":
            self.stop()
            return
        self.answer(phase)
        if self.process is None:
            self.start()


def proc_stat_fields(pid):
    """Fields of /proc/PID/stat after the command name, numbered from 0 (state)."""
    with open("/proc/%d/stat" % pid, encoding="ascii") as handle:
        text = handle.read()
    return text[text.rindex(")") + 2:].split()


def status_value(pid, key):
    with open("/proc/%d/status" % pid, encoding="ascii") as handle:
        for line in handle:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def smaps_rollup(pid):
    values = {}
    with open("/proc/%d/smaps_rollup" % pid, encoding="ascii") as handle:
        for line in handle:
            parts = line.split()
            if len(parts) == 3 and parts[2] == "kB":
                values[parts[0].rstrip(":")] = int(parts[1])
    return values


def children_of(pid):
    """(pid, state) of every process whose parent is pid, zombies included."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            fields = proc_stat_fields(int(entry))
        except (OSError, ValueError):
            continue
        if int(fields[1]) == pid:
            found.append((int(entry), fields[0]))
    return found


def processes_running(path):
    """Pids of live processes whose command line names path."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as handle:
                arguments = handle.read().split(b"\0")
            state = proc_stat_fields(int(entry))[0]
        except (OSError, ValueError):
            continue
        if path.encode() in arguments and state != "Z":
            found.append(int(entry))
    return found


def ping_cpu_total(log_path):
    if not os.path.exists(log_path):
        return 0, 0.0
    with open(log_path, encoding="ascii") as handle:
        rows = [line.split() for line in handle if line.strip()]
    return len(rows), sum(float(user) + float(system) for user, system in rows)


def process_cpu_seconds(pid):
    """CPU time of every thread of pid, ended ones included (Linux's CPU clock of another process)."""
    clock = ((~pid) << 3) | 2  # what clock_getcpuclockid(pid) gives: the process's scheduler clock
    return time.clock_gettime_ns(clock) / 1e9


def pass_thread_cpu_seconds(pid):
    """CPU time of the thread that runs the passes: the oldest one after the main thread."""
    started = {}
    for entry in os.listdir("/proc/%d/task" % pid):
        if int(entry) != pid:
            started[int(entry)] = int(proc_stat_fields(int(entry))[19])  # start time in clock ticks
    if not started:
        return 0.0
    oldest = min(started, key=lambda thread: (started[thread], thread))
    with open("/proc/%d/task/%d/schedstat" % (pid, oldest), encoding="ascii") as handle:
        return int(handle.read().split()[0]) / 1e9


class Sample:
    def __init__(self, pid, ping_log, phase):
        stat = proc_stat_fields(pid)
        memory = smaps_rollup(pid)
        self.phase = phase
        self.cpu = process_cpu_seconds(pid)
        self.pass_thread_cpu = pass_thread_cpu_seconds(pid)
        self.faults = int(stat[7])  # minor page faults
        self.private_kib = memory.get("Private_Clean", 0) + memory.get("Private_Dirty", 0)
        self.dirty_kib = memory.get("Private_Dirty", 0)
        self.shared_kib = memory.get("Shared_Clean", 0) + memory.get("Shared_Dirty", 0)
        self.rss_kib = memory.get("Rss", 0)
        self.hwm_kib = status_value(pid, "VmHWM")
        self.threads = status_value(pid, "Threads")
        self.descriptors = len(os.listdir("/proc/%d/fd" % pid))
        self.children = children_of(pid)
        self.pings, self.ping_cpu = ping_cpu_total(ping_log)


def count_lines(path, *markers):
    try:
        with open(path, encoding="utf-8", errors="replace") as handle:
            return sum(1 for line in handle if any(marker in line for marker in markers))
    except OSError:
        return 0


def mib(kib):
    return "%.1f MiB" % (kib / 1024)


def report(samples, leftovers, exit_status, per_pass):
    first, last = samples[0], samples[-1]
    # Memory is compared between passes of the same phase: while the server is
    # down the pages it shares with the daemon count as private.
    end = max(number for number, sample in enumerate(samples) if sample.phase == first.phase)
    passes = len(samples) - 1
    phases = ("valid", "revoked", "down")
    print("passes: %d (%s)" % (len(samples), ", ".join(
        "%d %s" % (sum(1 for s in samples if s.phase == phase), phase) for phase in phases)))
    last_alike = samples[end]
    rows = [
        ("resident", mib(first.rss_kib), mib(last_alike.rss_kib)),
        ("  private", mib(first.private_kib), mib(last_alike.private_kib)),
        ("    written", mib(first.dirty_kib), mib(last_alike.dirty_kib)),
        ("  shared", mib(first.shared_kib), mib(last_alike.shared_kib)),
        ("high-water mark", mib(first.hwm_kib), mib(last_alike.hwm_kib)),
        ("open descriptors", first.descriptors, last_alike.descriptors),
        ("threads", first.threads, last_alike.threads),
        ("children", len(first.children), len(last_alike.children)),
    ]
    print("%-18s %12s %12s" % ("after pass", "1", str(end + 1)))
    for name, at_start, at_end in rows:
        print("%-18s %12s %12s" % (name, at_start, at_end))
    if passes:
        print("daemon CPU per pass: %.2f ms (passes 2 to %d)" % ((last.cpu - first.cpu) * 1000 / passes, len(samples)))
        print("  the pass thread's  %.2f ms (the rest: supervising the tunnel, copying its output)" % (
            (last.pass_thread_cpu - first.pass_thread_cpu) * 1000 / passes))
        for phase in phases:
            deltas = [(b.cpu - a.cpu) * 1000 for a, b in zip(samples, samples[1:]) if b.phase == phase]
            if deltas:
                print("  %-8s %.2f ms over %d passes" % (phase, sum(deltas) / len(deltas), len(deltas)))
        print("daemon minor page faults per pass: %.0f" % ((last.faults - first.faults) / passes))
        pings = last.pings - first.pings
        if pings:
            print("ping child CPU per pass: %.1f ms (%d pings)" % ((last.ping_cpu - first.ping_cpu) * 1000 / pings, pings))
    print("most written private memory after a pass: %s" % mib(max(s.dirty_kib for s in samples)))
    print("daemon exit status after SIGTERM: %s" % exit_status)
    print("tunnel programs left after the daemon ended: %d" % len(leftovers))
    if per_pass:
        print("\npass phase    cpu_ms faults private_kib written_kib shared_kib fds threads children")
        for number, (a, b) in enumerate(zip([None] + samples, samples), start=1):
            cpu = "" if a is None else "%.2f" % ((b.cpu - a.cpu) * 1000)
            faults = "" if a is None else str(b.faults - a.faults)
            print("%4d %-8s %6s %6s %11d %11d %10d %3d %7d %8d" % (
                number, b.phase, cpu, faults, b.private_kib, b.dirty_kib, b.shared_kib, b.descriptors, b.threads,
                len(b.children)))


def soak(certkeep, seconds, per_pass):
    work = tempfile.mkdtemp(prefix="certkeep-soak-")
    server = hmi = daemon = None
    try:
        server = FlappingServer(os.path.join(work, "server"))
        server.answer(CYCLE[0])
        run_dir = os.path.join(work, "run")
        tools = os.path.join(work, "tools")
        os.makedirs(run_dir)
        os.makedirs(tools)
        for name in (APP_CERT, CUSTOMER_CERT):
            shutil.copy(os.path.join(server.state_dir, "pki", "app.pem"), os.path.join(run_dir, name))
        with open(os.path.join(run_dir, "tunnel.conf"), "w", encoding="ascii") as handle:
            handle.write("foreground = yes\n")
        tunnel = os.path.join(tools, "crashing-tunnel")
        write_executable(tunnel, CRASHING_TUNNEL)
        write_executable(os.path.join(tools, "ping"), PING_METER)
        os.symlink(shutil.which("sleep"), os.path.join(tools, "HMI.exe"))
        hmi = subprocess.Popen([os.path.join(tools, "HMI.exe"), str(int(seconds) + 120)])

        # The anchors a device has (the system's bundle) and the stand-in's CA,
        # so that loading them costs what it costs on a device.
        anchors = os.path.join(work, "anchors.pem")
        with open(anchors, "w", encoding="utf-8") as out:
            for source in (SYSTEM_BUNDLE, os.path.join(server.state_dir, "pki", "ca.pem")):
                if os.path.exists(source):
                    with open(source, encoding="utf-8") as handle:
                        out.write(handle.read())
        ping_log = os.path.join(work, "ping-cpu.log")
        env = dict(os.environ)
        env.pop("SSL_CERT_DIR", None)
        env.update({
            "SERVER_HOST": "127.0.0.1", "SERVER_PORT": str(server.port),
            "SSL_CERT_FILE": anchors,
            "STUNNEL_EXE": tunnel, "SOAK_REAL_PING": shutil.which("ping"), "SOAK_PING_LOG": ping_log,
            "PATH": tools + os.pathsep + env.get("PATH", ""),
        })
        daemon_log = os.path.join(work, "daemon.err")
        with open(daemon_log, "w", encoding="ascii") as log:
            daemon = subprocess.Popen([certkeep, "-monitoredCerts", APP_CERT + "," + CUSTOMER_CERT,
                                       "-stunnel", "tunnel.conf", "-gwip", "127.0.0.1"],
                                      cwd=run_dir, env=env, stdout=subprocess.DEVNULL, stderr=log)

        samples = []
        deadline = time.monotonic() + seconds
        while True:
            done = len(samples) + 1
            wait_until(lambda: daemon.poll() is not None or count_lines(daemon_log, "Ping OK", "Ping to failed:") >= done,
                       PASS_INTERVAL * 4, "pass %d" % done)
            if daemon.poll() is not None:
                raise RuntimeError("the daemon ended early with status %d; log in %s" % (daemon.returncode, daemon_log))
            time.sleep(SETTLE_AFTER_PING)
            samples.append(Sample(daemon.pid, ping_log, CYCLE[(done - 1) % len(CYCLE)]))
            if time.monotonic() + PASS_INTERVAL > deadline:
                break
            server.enter(CYCLE[done % len(CYCLE)])

        daemon.send_signal(signal.SIGTERM)
        exit_status = daemon.wait(timeout=30)
        time.sleep(0.5)
        leftovers = processes_running(tunnel)
        report(samples, leftovers, exit_status, per_pass)
        crashes = count_lines(daemon_log, "stunnel process exited with error:")
        print("tunnel crashes seen by the daemon: %d" % crashes)
        ok = exit_status == 0 and not leftovers and len(samples) >= 2
        if not ok:
            print("daemon log kept in " + daemon_log)
            work = None
        return 0 if ok else 1
    finally:
        for process in (daemon, hmi):
            if process and process.poll() is None:
                process.kill()
                process.wait()
        if server:
            server.stop()
        if work:
            shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--certkeep", required=True, help="the certkeep program to run")
    parser.add_argument("--seconds", type=float, default=120, help="length of the run (default 120)")
    parser.add_argument("--quick", action="store_true", help="a short check: 25 seconds, about 5 passes")
    parser.add_argument("--per-pass", action="store_true", help="also print every pass's sample")
    args = parser.parse_args()
    sys.exit(soak(os.path.abspath(args.certkeep), 25 if args.quick else args.seconds, args.per_pass))


if __name__ == "__main__":
    main()
