#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The live view under load, on loopback only, bounded in clients and time.

The built program replays the sample rig in tmux at --time-scale 600 (ten records a second) with
--serve. First it runs alone; then 200 clients (half on /values/stream, half fetching /screen.png
over and over, a quarter of each vanishing in the middle of a response) for 30 seconds. The program
must keep its pace, serve them all, end cleanly afterwards (a sanitizer build finds any leak
then), and — for a build without sanitizers, whose memory figures mean something — its memory must
stay within a few MB of what it used alone, and come back once they have gone.

usage: live_view_load_test.py PROGRAM EXAMPLES_DIR [--seconds N] [--check-memory]
"""
import argparse
import json
import os
import random
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

CLIENTS = 200
RECORDS_PER_SECOND = 10  # --time-scale 600 with the 60-second display interval
PACE = 0.9               # of the records due that must be shown, with and without clients
PEAK_SLACK_KB = 16 * 1024   # 200 clients served at once
AFTER_SLACK_KB = 4 * 1024   # once they have gone


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS")


def latest_record(port):
    with urllib.request.urlopen("http://127.0.0.1:%d/values" % port, timeout=5) as response:
        return json.load(response)["record"]


def client(port, path, vanish, stop, counts):
    """Requests `path` until stopped; a vanishing client drops each connection mid-response."""
    request = ("GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n" % path).encode()
    while not stop.is_set():
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=10) as connection:
                connection.sendall(request)
                received, limit = 0, random.randint(100, 2000) if vanish else None
                deadline = time.monotonic() + (random.uniform(0.2, 2) if vanish else 5)
                while not stop.is_set() and time.monotonic() < deadline:
                    chunk = connection.recv(65536)
                    if not chunk:
                        break
                    received += len(chunk)
                    if limit and received >= limit:
                        break  # gone in the middle of the response
                counts[path] = counts.get(path, 0) + 1
        except OSError:
            counts["errors"] = counts.get("errors", 0) + 1
            time.sleep(0.1)


def measure(port, pid, seconds):
    first, start = latest_record(port), time.monotonic()
    peak = 0
    while time.monotonic() - start < seconds:
        peak = max(peak, rss_kb(pid))
        time.sleep(0.5)
    shown = latest_record(port) - first
    return shown / (time.monotonic() - start), peak


def program_pid(tmux):
    """The program, the child of the pane's shell."""
    shell = subprocess.run(tmux + ["display", "-p", "#{pane_pid}"], capture_output=True,
                           text=True, check=True).stdout.strip()
    for _ in range(100):
        for task in os.listdir("/proc/%s/task" % shell):
            children = open("/proc/%s/task/%s/children" % (shell, task)).read().split()
            if children:
                return int(children[0])
        time.sleep(0.05)
    raise AssertionError("the program did not start")


def main(program, examples, load_seconds, check_memory):
    work = tempfile.mkdtemp(prefix="veltrane-load-")
    tmux = ["tmux", "-S", os.path.join(work, "tmux")]
    for name in ("VTCONS.CON", "920601.dat"):
        shutil.copy(os.path.join(examples, name), work)
    command = ("cd '%s' && '%s' --serve 127.0.0.1:0 --time-scale 600 2>serve.log; echo $? >status;"
               " sleep 600" % (work, program))
    subprocess.run(tmux + ["new-session", "-d", "-x", "80", "-y", "43", command], check=True)
    try:
        pid = program_pid(tmux)
        for _ in range(100):
            log = open(os.path.join(work, "serve.log")).read() if os.path.exists(
                os.path.join(work, "serve.log")) else ""
            if "live view at" in log:
                break
            time.sleep(0.1)
        port = int(log.split("live view at ")[1].rsplit(":", 1)[1].strip().rstrip("/"))
        time.sleep(1)
        subprocess.run(tmux + ["send-keys", "Enter"], check=True)
        time.sleep(1)
        subprocess.run(tmux + ["send-keys", "M-r", "s"], check=True)  # Run/Start Run
        time.sleep(3)

        alone_pace, alone_rss = measure(port, pid, 10)
        stop, counts, threads = threading.Event(), {}, []
        for number in range(CLIENTS):
            path = "/values/stream" if number % 2 else "/screen.png"
            thread = threading.Thread(target=client, args=(port, path, number % 4 < 2, stop, counts),
                                      daemon=True)
            thread.start()
            threads.append(thread)
        loaded_pace, loaded_rss = measure(port, pid, load_seconds)
        stop.set()
        for thread in threads:
            thread.join(15)
        time.sleep(7)  # idle workers end after five seconds
        after_pace, after_rss = measure(port, pid, 5)
        subprocess.run(tmux + ["send-keys", "Escape"], check=True)
        time.sleep(1)
        subprocess.run(tmux + ["send-keys", "M-r", "x"], check=True)  # Run/eXit
        status_file = os.path.join(work, "status")
        for _ in range(200):
            if os.path.exists(status_file) and open(status_file).read().strip():
                break
            time.sleep(0.05)
        status = open(status_file).read().strip() if os.path.exists(status_file) else "none"

        print("records a second: alone %.1f, with %d clients %.1f, after %.1f (due %d)"
              % (alone_pace, CLIENTS, loaded_pace, after_pace, RECORDS_PER_SECOND))
        print("RSS: alone %d kB, peak with clients %d kB, after %d kB" % (alone_rss, loaded_rss, after_rss))
        print("responses: %s" % counts)
        failures = []
        for name, pace in (("alone", alone_pace), ("with clients", loaded_pace)):
            if pace < PACE * RECORDS_PER_SECOND:
                failures.append("the program fell behind %s: %.1f records a second" % (name, pace))
        if check_memory and loaded_rss - alone_rss > PEAK_SLACK_KB:
            failures.append("the clients took %d kB" % (loaded_rss - alone_rss))
        if check_memory and after_rss - alone_rss > AFTER_SLACK_KB:
            failures.append("memory grew by %d kB and stayed" % (after_rss - alone_rss))
        if status != "0":
            failures.append("the program did not end cleanly (status %s): %s" % (
                status, open(os.path.join(work, "serve.log")).read()[-3000:]))
        if counts.get("/screen.png", 0) < CLIENTS or counts.get("/values/stream", 0) < CLIENTS // 2:
            failures.append("the clients were not served")
        for failure in failures:
            print("FAILED: " + failure)
        print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
        return 1 if failures else 0
    finally:
        subprocess.run(tmux + ["kill-server"], stderr=subprocess.DEVNULL)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("examples")
    parser.add_argument("--seconds", type=int, default=30)
    parser.add_argument("--check-memory", action="store_true")
    arguments = parser.parse_args()
    sys.exit(main(os.path.abspath(arguments.program), os.path.abspath(arguments.examples),
                  arguments.seconds, arguments.check_memory))
