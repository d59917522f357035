#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The live view under load and under hostile requests, on loopback only, bounded in clients and time.

The built program replays the sample rig in tmux at --time-scale 600 (ten records a second) with
--serve. First it runs alone. Then come the requests meant to hurt it: floods of small headers,
pictures asked for in a thousand ranges by clients that never read, a Host that is not loopback's,
and more event streams at once than it keeps open; each must get its short answer (431, the whole
picture, 421, a prompt 503 with Retry-After) while the program keeps its pace and its memory; a
burst of 100 event streams opened at once must all have their first bytes within seconds, and 220
streams that resume 64 records back and never read must leave the program's memory within a few
MB. A main thread stopped in its wait (as a debugger stops it) must end the "alive" events. Then
200 clients (half on /values/stream, half fetching /screen.png over and over, a quarter of each
vanishing in the middle of a response) for 30 seconds. The program must keep its pace, serve them
all, end cleanly afterwards (a sanitizer build finds any leak then), and — for a build without
sanitizers, whose memory figures mean something — its memory must stay within a few MB of what it
used alone, and come back once they have gone. A second run with a token takes header floods that
carry no token, and the Bearer scheme in lower case, and 300 clients that send their heads a byte
every two seconds while a client with the token must have each answer within a second; option
errors of --serve exit with 2.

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

from served_rig import ServedRig, reported, sample_rig, wait_for

CLIENTS = 200
RECORDS_PER_SECOND = 10  # --time-scale 600 with the 60-second display interval
PACE = 0.9               # of the records due that must be shown, with and without clients
PEAK_SLACK_KB = 16 * 1024   # 200 clients served at once
AFTER_SLACK_KB = 4 * 1024   # once they have gone
# While the hostile requests come: a few MB, or more where a sanitizer keeps freed memory a while.
HOSTILE_SLACK_KB = 4 * 1024
HOSTILE_SLACK_SANITIZED_KB = 64 * 1024
FLOOD = b"".join(b"X-%d: v\r\n" % (n % 1000) for n in range(2000000))  # 2 million headers, 18 MB
RANGES = "bytes=" + ",".join("%d-%d" % (n, n) for n in range(1000))
STREAMS = 224            # the program's limit of open event streams
BURST = 100              # event streams opened at once
RESUMERS = 220           # event streams resuming 64 records back that never read
SLOW_HEADS = 300         # clients sending their heads a byte every two seconds
AUTHORISED_WAIT = 1.0    # seconds an authorised client may wait under the slow heads


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS")


def latest_record(port, token=None):
    request = urllib.request.Request("http://127.0.0.1:%d/values" % port)
    if token:
        request.add_header("Authorization", "Bearer " + token)
    with urllib.request.urlopen(request, timeout=5) as response:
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


def exchange(port, head, body=b"", timeout=10):
    """Sends a request head (and then `body`, from a thread) and reads the answer's status and
    headers; the status is 0 when the connection ended without one."""
    connection = socket.create_connection(("127.0.0.1", port), timeout=timeout)
    sender = None
    try:
        connection.sendall(head)
        if body:
            def send():
                try:
                    connection.sendall(body)
                except OSError:
                    pass  # refused in the middle: the answer is already on its way
            sender = threading.Thread(target=send, daemon=True)
            sender.start()
        answer = b""
        while b"\r\n\r\n" not in answer:
            chunk = connection.recv(65536)
            if not chunk:
                break
            answer += chunk
        head_text, _, rest = answer.partition(b"\r\n\r\n")
        lines = head_text.decode("latin-1").split("\r\n")
        status = int(lines[0].split()[1]) if lines[0].startswith("HTTP/") else 0
        headers = {k.strip().lower(): v.strip() for k, v in
                   (line.split(":", 1) for line in lines[1:] if ":" in line)}
        return status, headers, rest, connection
    except OSError:
        connection.close()
        return 0, {}, b"", None


def answer(port, head, body=b"", timeout=10):
    status, headers, rest, connection = exchange(port, head, body, timeout)
    if connection:
        connection.close()
    return status, headers


def get(path, host="127.0.0.1", extra=""):
    return ("GET %s HTTP/1.1\r\nHost: %s\r\n%s\r\n" % (path, host, extra)).encode()


def in_parallel(count, work):
    results, threads = [None] * count, []
    for number in range(count):
        def run(number=number):
            results[number] = work(number)
        thread = threading.Thread(target=run, daemon=True)
        thread.start()
        threads.append(thread)
    for thread in threads:
        thread.join(60)
    return results


def header_floods(port, count, path):
    """`count` requests of two million small headers at once: each must be refused with 431."""
    head = ("GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\n" % path).encode()
    statuses = in_parallel(count, lambda _: answer(port, head, FLOOD)[0])
    return ["a header flood on %s was answered %d, not 431" % (path, status)
            for status in statuses if status != 431]


def hostile_requests(port):
    """The requests meant to hurt the loopback view without a token; the faults found."""
    failures = header_floods(port, 8, "/values")

    # Fifty clients ask for the picture in a thousand ranges and never read the answer.
    idle = [exchange(port, get("/screen.png", extra="Range: %s\r\n" % RANGES), timeout=10)[3]
            for _ in range(50)]
    status, headers, rest, connection = exchange(port, get("/screen.png", extra="Range: %s\r\n" % RANGES))
    if status != 200 or headers.get("content-type") != "image/png":
        failures.append("a picture asked for in ranges was answered %d, %s" % (
            status, headers.get("content-type")))
    for client in idle + [connection]:
        if client:
            client.close()

    # A page elsewhere reaching the loopback view under a name of its own.
    for host, wanted in (("evil.example:8080", 421), ("evil.example", 421), ("localhost:1", 200),
                         ("LOCALHOST", 200), ("127.0.0.1:1", 200), ("[::1]:8080", 200)):
        status = answer(port, get("/values", host=host))[0]
        if status != wanted:
            failures.append("Host %s was answered %d, not %d" % (host, status, wanted))

    return failures


def stream_crowd(port):
    """More event streams asked for at once than the program keeps open: every client has its
    answer at once."""
    failures = []

    def open_stream(_):
        start = time.monotonic()
        status, headers, _, connection = exchange(port, get("/values/stream"), timeout=15)
        return status, headers.get("retry-after"), time.monotonic() - start, connection
    streams = in_parallel(STREAMS + 100, open_stream)
    refused = [s for s in streams if s[0] == 503]
    slow = max(s[2] for s in streams)
    if (len([s for s in streams if s[0] == 200]) != STREAMS or len(refused) != 100 or
            any(not s[1] for s in refused) or slow > 3):
        failures.append("of %d streams asked for at once: %s (slowest answer %.1f s)" % (
            len(streams), sorted(set((s[0], s[1]) for s in streams)), slow))
    for stream in streams:
        if stream[3]:
            stream[3].close()
    return failures


def first_bytes(port, path, extra="", timeout=15):
    """Opens `path` and waits for the answer's first bytes; (seconds taken or None, connection)."""
    start = time.monotonic()
    try:
        connection = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        connection.sendall(get(path, extra=extra))
        return (time.monotonic() - start if connection.recv(1) else None), connection
    except OSError:
        return None, None


def stream_burst(port):
    """BURST event streams opened at once (half of each kind), then a plain request: every one
    answered within a few seconds."""
    failures = []
    paths = ["/values/stream", "/screen/stream"]
    opened = in_parallel(BURST, lambda number: first_bytes(port, paths[number % 2]))
    late = [seconds for seconds, _ in opened if seconds is None or seconds > 3]
    if late:
        failures.append("%d of %d streams opened at once were not answered within 3 s"
                        % (len(late), BURST))
    start = time.monotonic()
    try:
        latest_record(port)
        waited = time.monotonic() - start
        if waited > 1:
            failures.append("/values took %.1f s after a burst of streams" % waited)
    except OSError as error:
        failures.append("/values after a burst of streams: %s" % error)
    for _, connection in opened:
        if connection:
            connection.close()
    return failures


def run_id(port):
    """The run named in the event ids, and the latest record's event number."""
    _, headers, rest, connection = exchange(port, get("/values/stream"))
    try:
        while b"\nid: " not in rest or b"\n\n" not in rest.split(b"\nid: ", 1)[1]:
            rest += connection.recv(4096)
    finally:
        connection.close()
    run, number = rest.split(b"\nid: ", 1)[1].split(b"\n", 1)[0].decode().rsplit("-", 1)
    return run, int(number)


def never_reading_resumers(port):
    """RESUMERS streams resuming 64 records back that never read, held open for a while."""
    run, number = run_id(port)
    resume = "Last-Event-ID: %s-%d\r\n" % (run, max(number - 64, 1))
    connections = in_parallel(RESUMERS, lambda _: first_bytes(port, "/values/stream", resume)[1])
    for connection in connections:
        if connection:
            connection.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    time.sleep(8)
    for connection in connections:
        if connection:
            connection.close()
    return [] if all(connections) else ["not every resuming stream was opened"]


def main_thread_stopped(run):
    """The program's main thread stopped alone (as a debugger stops it) while it waits: the
    screen stream must stop saying "alive", and speak again once the thread goes on."""
    import ctypes
    libc = ctypes.CDLL(None, use_errno=True)
    libc.ptrace.restype = ctypes.c_long
    libc.ptrace.argtypes = [ctypes.c_long, ctypes.c_long, ctypes.c_void_p, ctypes.c_void_p]
    seize, interrupt, detach = 0x4206, 0x4207, 17
    tid = run.program_pid
    if libc.ptrace(seize, tid, None, None) != 0:
        return ["cannot stop the main thread: ptrace says %s" % os.strerror(ctypes.get_errno())]
    failures = []
    try:
        libc.ptrace(interrupt, tid, None, None)

        def state():
            with open("/proc/%d/task/%d/stat" % (tid, tid)) as stat:
                return stat.read().rsplit(")", 1)[1].split()[0]
        wait_for(lambda: state() == "t", 5, "the main thread to stop")
        time.sleep(0.5)
        _, _, rest, connection = exchange(run.port, get("/screen/stream"))
        connection.settimeout(0.2)
        heard, deadline = rest, time.monotonic() + 3
        while time.monotonic() < deadline:
            try:
                heard += connection.recv(4096)
            except socket.timeout:
                pass
        connection.close()
        if b"event: alive" in heard:
            failures.append("the screen stream said alive while the main thread was stopped")
    finally:
        libc.ptrace(detach, tid, None, None)
    _, _, rest, connection = exchange(run.port, get("/screen/stream"))
    connection.settimeout(0.2)
    deadline = time.monotonic() + 5
    while rest.count(b"event: ") < 2:  # the screen there is, then a newer one or "alive"
        if time.monotonic() > deadline:
            failures.append("the screen stream said nothing once the main thread went on")
            break
        try:
            rest += connection.recv(4096)
        except socket.timeout:
            pass
    connection.close()
    return failures


def slow_heads_and_an_authorised_client(port, token, seconds=8):
    """SLOW_HEADS clients send their heads a byte every two seconds (opening anew when refused)
    while a client with the token asks every quarter second; the longest it waited."""
    head = b"GET /values HTTP/1.1\r\nHost: 127.0.0.1\r\n"
    stop, waits = threading.Event(), []

    def slow_heads():
        connections = [None] * SLOW_HEADS
        sent = [0] * SLOW_HEADS
        while not stop.is_set():
            for number in range(SLOW_HEADS):
                try:
                    if connections[number] is None:
                        connections[number] = socket.create_connection(("127.0.0.1", port), timeout=2)
                        sent[number] = 0
                    connections[number].send(head[sent[number] % len(head):][:1])
                    sent[number] += 1
                except OSError:
                    if connections[number]:
                        connections[number].close()
                    connections[number] = None
            stop.wait(2)
        for connection in connections:
            if connection:
                connection.close()

    attacker = threading.Thread(target=slow_heads, daemon=True)
    attacker.start()
    time.sleep(2)  # every slow head has begun
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        start = time.monotonic()
        try:
            latest_record(port, token)
            waits.append(time.monotonic() - start)
        except OSError:
            waits.append(float("inf"))
        time.sleep(0.25)
    stop.set()
    attacker.join(30)
    worst = max(waits)
    print("under %d slow heads an authorised client waited at most %.3f s (%d requests)"
          % (SLOW_HEADS, worst, len(waits)))
    if worst > AUTHORISED_WAIT:
        return ["under %d slow heads an authorised client waited %.1f s" % (SLOW_HEADS, worst)]
    return []


def hostile_requests_with_token(port, token):
    failures = header_floods(port, 4, "/values")  # no token given: refused before it is asked for
    for scheme in ("Bearer", "bearer", "BEARER"):
        status = answer(port, get("/values", extra="Authorization: %s %s\r\n" % (scheme, token)))[0]
        if status != 200:
            failures.append("Authorization: %s TOKEN was answered %d" % (scheme, status))
    if answer(port, get("/values", host="evil.example"))[0] != 401:
        failures.append("a request without the token was not refused")
    return failures


def usage_errors(program, work):
    failures = []
    for arguments in (["--serve", "nonsense"], ["--serve", "127.0.0.1:99999"],
                      ["--serve", "example.org:80"], ["--serve-token", "token"],
                      ["--serve", "127.0.0.1:0", "--serve-token", os.path.join(work, "missing")]):
        result = subprocess.run([program] + arguments, cwd=work, stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=30)
        if result.returncode != 2 or "--serve" not in result.stderr:
            failures.append("%s exited %d: %s" % (" ".join(arguments), result.returncode,
                                                   result.stderr.strip()))
    return failures


def measure(port, pid, seconds):
    first, start = latest_record(port), time.monotonic()
    peak = 0
    while time.monotonic() - start < seconds:
        peak = max(peak, rss_kb(pid))
        time.sleep(0.5)
    shown = latest_record(port) - first
    return shown / (time.monotonic() - start), peak


class Run(ServedRig):
    """The program replaying the sample rig at ten records a second (with the token file, if
    given) in a rig directory of its own, its first record shown."""

    def __init__(self, program, examples, name, token_file=None, token=None, address="127.0.0.1:0"):
        self.token = token
        options = "--serve-token '%s' " % token_file if token_file else ""
        super().__init__(program, sample_rig(examples, name), options + "--time-scale 600", address)
        self.to_menu()
        self.start_run()
        wait_for(self.shows_a_record, what="the first record")
        self.program_pid = self.pid()

    def shows_a_record(self):
        try:
            return latest_record(self.port, self.token) is not None
        except OSError:  # 503 until the first record
            return False

    def close(self):
        super().close()
        shutil.rmtree(self.work, ignore_errors=True)


def measure_during(run, work):
    """Runs `work` while measuring the pace and the peak memory; its result and theirs."""
    result = []
    thread = threading.Thread(target=lambda: result.append(work()), daemon=True)
    first, start, peak = latest_record(run.port, run.token), time.monotonic(), 0
    thread.start()
    while thread.is_alive() or time.monotonic() - start < 3:
        peak = max(peak, rss_kb(run.program_pid))
        thread.join(0.2)
    shown = latest_record(run.port, run.token) - first
    return (result[0] if result else ["the requests did not end"]), shown / (time.monotonic() - start), peak


def hostile_phase(run, work, name, alone_rss, hostile_slack):
    failures, pace, peak = measure_during(run, work)
    print("%s: records a second %.1f, RSS peak %d kB (alone %d kB)" % (name, pace, peak, alone_rss))
    if pace < PACE * RECORDS_PER_SECOND:
        failures.append("the program fell behind under %s: %.1f records a second" % (name, pace))
    if hostile_slack is not None and peak - alone_rss > hostile_slack:
        failures.append("%s took %d kB" % (name, peak - alone_rss))
    return failures


def main(program, examples, load_seconds, check_memory):
    hostile_slack = HOSTILE_SLACK_KB if check_memory else HOSTILE_SLACK_SANITIZED_KB
    failures = []
    run = Run(program, examples, "load")
    try:
        port, pid = run.port, run.program_pid
        alone_pace, alone_rss = measure(port, pid, 10)
        failures += hostile_phase(run, lambda: hostile_requests(port), "hostile requests",
                                  alone_rss, hostile_slack)
        # Threads for a crowd of streams cost what they cost (a sanitizer's far more): their memory
        # is checked as the clients' below.
        failures += hostile_phase(run, lambda: stream_crowd(port), "a crowd of streams", alone_rss,
                                  PEAK_SLACK_KB if check_memory else None)
        failures += hostile_phase(run, lambda: stream_burst(port), "a burst of streams", alone_rss,
                                  PEAK_SLACK_KB if check_memory else None)
        failures += hostile_phase(run, lambda: never_reading_resumers(port),
                                  "streams that resume and never read", alone_rss,
                                  PEAK_SLACK_KB if check_memory else None)
        failures += main_thread_stopped(run)
        time.sleep(6)  # the crowd's workers end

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
        status = run.quit()

        print("records a second: alone %.1f, with %d clients %.1f, after %.1f (due %d)"
              % (alone_pace, CLIENTS, loaded_pace, after_pace, RECORDS_PER_SECOND))
        print("RSS: alone %d kB, peak with clients %d kB, after %d kB" % (alone_rss, loaded_rss, after_rss))
        print("responses: %s" % counts)
        for name, pace in (("alone", alone_pace), ("with clients", loaded_pace)):
            if pace < PACE * RECORDS_PER_SECOND:
                failures.append("the program fell behind %s: %.1f records a second" % (name, pace))
        if check_memory and loaded_rss - alone_rss > PEAK_SLACK_KB:
            failures.append("the clients took %d kB" % (loaded_rss - alone_rss))
        if check_memory and after_rss - alone_rss > AFTER_SLACK_KB:
            failures.append("memory grew by %d kB and stayed" % (after_rss - alone_rss))
        if status != "0":
            failures.append("the program did not end cleanly (status %s): %s" % (
                status, run.log()[-3000:]))
        if counts.get("/screen.png", 0) < CLIENTS or counts.get("/values/stream", 0) < CLIENTS // 2:
            failures.append("the clients were not served")
        failures += usage_errors(program, run.work)
        if "warning" in run.log():
            failures.append("a loopback view warned: " + run.log())
    finally:
        run.close()

    token = "%032x" % random.getrandbits(128)
    token_directory = tempfile.mkdtemp(prefix="veltrane-token-")
    token_file = os.path.join(token_directory, "token")
    with open(os.open(token_file, os.O_WRONLY | os.O_CREAT, 0o600), "w") as out:
        out.write(token + "\n")
    # On every address, loopback among them: the operator is told the token travels unencrypted.
    run = Run(program, examples, "token", token_file, token, "0.0.0.0:0")
    try:
        if "warning: the live view's token travels unencrypted" not in run.log():
            failures.append("no warning of the token in the clear: " + run.log())
        alone_rss = rss_kb(run.program_pid)
        failures += hostile_phase(run, lambda: hostile_requests_with_token(run.port, token),
                                  "hostile requests to a view with a token", alone_rss, hostile_slack)
        failures += hostile_phase(run, lambda: slow_heads_and_an_authorised_client(run.port, token),
                                  "slow heads", alone_rss, hostile_slack)
    finally:
        run.close()
        shutil.rmtree(token_directory, ignore_errors=True)

    return reported(failures)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("examples")
    parser.add_argument("--seconds", type=int, default=30)
    parser.add_argument("--check-memory", action="store_true")
    arguments = parser.parse_args()
    sys.exit(main(os.path.abspath(arguments.program), os.path.abspath(arguments.examples),
                  arguments.seconds, arguments.check_memory))
