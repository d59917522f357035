# SPDX-License-Identifier: MIT
"""The built program serving its live view from a tmux pane, for the Python tests: started in a rig
directory of its own, its address read from what it prints, driven by keys, and taken down."""
import os
import shutil
import socket
import subprocess
import tempfile
import time


def wait_for(condition, seconds=10, what="a condition"):
    """The first true value of `condition()`, asked every 50 ms; AssertionError after `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def reported(failures):
    """Prints each failure and the count, as CTest shows a script's test; the exit status."""
    for failure in failures:
        print("FAILED: " + failure)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def make_certificate(directory, name, serial=1):
    """A self-signed certificate for localhost and 127.0.0.1 with this serial number and its key,
    made by openssl in `directory` as NAME.crt and NAME.key: their paths."""
    certificate = os.path.join(directory, name + ".crt")
    key = os.path.join(directory, name + ".key")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                    "ec_paramgen_curve:P-256", "-nodes", "-days", "2", "-subj", "/CN=localhost",
                    "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
                    "-set_serial", str(serial), "-keyout", key, "-out", certificate],
                   check=True, capture_output=True, timeout=30)
    return certificate, key


def sample_rig(examples, name):
    """A new directory holding the sample rig's constants and data file."""
    work = tempfile.mkdtemp(prefix="veltrane-%s-" % name)
    for file in ("VTCONS.CON", "920601.dat"):
        shutil.copy(os.path.join(examples, file), work)
    return work


class ServedRig:
    """The program in a tmux pane in `work` with `--serve ADDRESS` and `options`, at its welcome
    box once started. restart() starts it again in the same pane, on the same address; each run
    writes its error output to serveN.log and its exit status to statusN."""

    def __init__(self, program, work, options, address="127.0.0.1:0"):
        self.program, self.work, self.options, self.address = program, work, options, address
        self.tmux = ["tmux", "-S", os.path.join(work, "tmux")]
        self.runs = 0
        self.port = 0
        subprocess.run(self.tmux + ["new-session", "-d", "-x", "80", "-y", "43", self._command()],
                       check=True)
        self._started()

    def _command(self):
        self.runs += 1
        return ("cd '%s' && '%s' --serve %s %s 2>serve%d.log; echo $? >status%d; sleep 600"
                % (self.work, self.program, self.address, self.options, self.runs, self.runs))

    def _started(self):
        self.port = wait_for(self._listening_port, 20, "the live view's address")
        wait_for(lambda: "Welcomes You!" in self.capture(), 20, "the welcome box")

    def _listening_port(self):
        for line in self.log().splitlines():
            if "live view at" in line:
                return int(line.rsplit(":", 1)[1].rstrip("/"))
        return 0

    def restart(self):
        subprocess.run(self.tmux + ["respawn-pane", "-k", self._command()], check=True)
        self._started()

    def log(self):
        """What this run wrote on its error output."""
        try:
            with open(os.path.join(self.work, "serve%d.log" % self.runs)) as log:
                return log.read()
        except OSError:
            return ""

    def capture(self):
        return subprocess.run(self.tmux + ["capture-pane", "-p"], capture_output=True,
                              text=True).stdout

    def keys(self, *keys):
        subprocess.run(self.tmux + ["send-keys"] + list(keys), check=True)

    def to_menu(self):
        """Past the welcome box to the menu bar."""
        self.keys("Enter")
        wait_for(lambda: "WorkSet" in self.capture(), 20, "the menu bar")

    def start_run(self):
        """From the menu bar, Run/Start Run, until the run display shows."""
        self.keys("M-r", "s")
        wait_for(lambda: "TREF" in self.capture(), 20, "the run display")

    def quit(self):
        """From the run display back to the menu bar and Run/eXit; the program's exit status."""
        self.keys("Escape")
        wait_for(lambda: "WorkSet" in self.capture(), 20, "the menu bar again")
        self.keys("M-r", "x")
        status = os.path.join(self.work, "status%d" % self.runs)

        def exited():
            try:
                with open(status) as text:
                    return text.read().strip()
            except OSError:
                return ""
        return wait_for(exited, 10, "the program to end")

    def pid(self):
        """The program, the child of the pane's shell."""
        shell = subprocess.run(self.tmux + ["display", "-p", "#{pane_pid}"], capture_output=True,
                               text=True, check=True).stdout.strip()

        def child():
            for task in os.listdir("/proc/%s/task" % shell):
                with open("/proc/%s/task/%s/children" % (shell, task)) as children:
                    found = children.read().split()
                if found:
                    return int(found[0])
            return 0
        return wait_for(child, 5, "the program to run")

    def close(self):
        subprocess.run(self.tmux + ["kill-server"], stderr=subprocess.DEVNULL)
