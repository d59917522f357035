# SPDX-License-Identifier: MIT
"""The built program on a Modbus TCP module, in tmux, recording with --time-scale 60:
  modbus_board_test.py CASE VELTRANE VELTRANE_DATA EXAMPLES
CASE is one of
  registers   Debian's pymodbus serving fixed registers: F1 names the board; the counts recorded
              are the registers of the map, the outputs and the gas pulses land in the map's
              holding registers
  exception   pymodbus serving too few input registers: its exception is named in the alert
  killed      pymodbus killed mid-recording: the alert, every record written kept; served again,
              Run/Continue goes on recording
  served-rig  veltrane-data serve-rig killed mid-recording, likewise; and its records agree with
              the same run on --board sim where the rig does not depend on the moment read
Every server listens on a free loopback port; every wait has a deadline."""
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

from served_rig import free_port, wait_for

PYTHON = "/usr/bin/python3"  # Debian's, which sees python3-pymodbus
RECORD = 270

FIXED_SERVER = r'''
import sys
from pymodbus.server import StartTcpServer
from pymodbus.datastore import ModbusSequentialDataBlock, ModbusSlaveContext, ModbusServerContext
port, first_input, inputs, holding = (int(a) for a in sys.argv[1:5])
counts = [(k * 517 - 16000) & 0xFFFF for k in range(inputs)]
ir = ModbusSequentialDataBlock(0, [0] * first_input + counts)
hr = ModbusSequentialDataBlock(0, [0] * holding)
context = ModbusServerContext(slaves=ModbusSlaveContext(ir=ir, hr=hr, zero_mode=True), single=True)
StartTcpServer(context=context, address=("127.0.0.1", port))
'''


def fixed_count(k):
    """The signed count the fixed server serves for its k-th input register."""
    return struct.unpack("<h", struct.pack("<H", (k * 517 - 16000) & 0xFFFF))[0]


def answers(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=0.2):
            return True
    except OSError:
        return False


def records(path):
    try:
        with open(path, "rb") as data:
            data = data.read()
    except OSError:
        return []
    return [data[at:at + RECORD] for at in range(0, len(data) - RECORD + 1, RECORD)]


def counts_of(record):
    return list(struct.unpack_from("<64h", record, 142))


def clock_of(record):
    return struct.unpack_from("<i", record, 98)[0]


class Server:
    """A process serving Modbus TCP on a free loopback port, stopped by its PID."""

    def __init__(self, command, port):
        self.command, self.port = command, port
        self.start()

    def start(self):
        self.process = subprocess.Popen(self.command, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
        wait_for(lambda: answers(self.port) or self.process.poll() is not None, 20,
                 "the server to listen")
        assert self.process.poll() is None, self.process.stderr.read()

    def kill(self):
        self.process.kill()
        self.process.wait(10)


class Program:
    """veltrane in a tmux pane of its own, in a rig directory with the sample constants."""

    def __init__(self, program, examples, options):
        self.work = tempfile.mkdtemp(prefix="veltrane-modbus-")
        shutil.copy(os.path.join(examples, "VTCONS.CON"), self.work)
        self.tmux = ["tmux", "-S", os.path.join(self.work, "tmux")]
        command = ("cd '%s' && '%s' --record --time-scale 60 %s 2>err.log; sleep 600"
                   % (self.work, program, options))
        subprocess.run(self.tmux + ["new-session", "-d", "-x", "80", "-y", "43", command],
                       check=True)
        wait_for(lambda: "Welcomes You!" in self.screen(), 20, "the welcome box")
        self.keys("Enter")
        wait_for(lambda: "WorkSet" in self.screen(), 20, "the menu bar")

    def screen(self):
        return subprocess.run(self.tmux + ["capture-pane", "-p"], capture_output=True,
                              text=True).stdout

    def alert(self):
        """The alert box's text on one line, or ""."""
        shown = self.screen()
        if "[ OK ]" not in shown:
            return ""
        return " ".join(" ".join(line.strip(" │").split()) for line in shown.splitlines()
                        if line.strip().startswith("│"))

    def keys(self, *keys):
        subprocess.run(self.tmux + ["send-keys"] + list(keys), check=True)

    def choose(self, title, item, answer=None):
        self.keys("M-" + title, item)
        if answer is not None:
            wait_for(lambda: "OK" in self.screen(), 10, "the entry window")
            self.keys(answer, "Tab", "Enter")
            wait_for(lambda: "WorkSet" in self.screen(), 10, "the menu bar")

    def records(self):
        return records(os.path.join(self.work, "920601.dat"))

    def close(self):
        subprocess.run(self.tmux + ["kill-server"], stderr=subprocess.DEVNULL)
        shutil.rmtree(self.work, ignore_errors=True)


def set_counts(examples):
    """The counts the program loads the eight outputs with from the sample rig's set voltages."""
    import numpy
    with open(os.path.join(examples, "VTCONS.CON"), encoding="latin-1", newline="") as constants:
        lines = constants.read().split("\r\n")
    counts = []
    for channel in range(72, 80):
        volts = numpy.float32(float(lines[channel * 10 + 2]))
        x = min(max(volts * numpy.float32(3276.8), numpy.float32(-32768)), numpy.float32(32767))
        counts.append(int(numpy.rint(x)))
    return counts


def holding(port, first, count):
    from pymodbus.client import ModbusTcpClient
    client = ModbusTcpClient("127.0.0.1", port=port)
    assert client.connect()
    try:
        answer = client.read_holding_registers(first, count)
        return [struct.unpack("<h", struct.pack("<H", word))[0] for word in answer.registers]
    finally:
        client.close()


def fixed_server(port, first_input, inputs, holding_count):
    return Server([PYTHON, "-c", FIXED_SERVER, str(port), str(first_input), str(inputs),
                   str(holding_count)], port)


def case_registers(program, tool, examples):
    port = free_port()
    server = fixed_server(port, 10, 64, 130)
    work_map = tempfile.NamedTemporaryFile("w", suffix=".json", delete=False)
    json.dump({"unit": 3, "inputs": {"first": 10}, "outputs": {"first": 100},
               "gas_stepper": {"register": 120}}, work_map)
    work_map.close()
    run = Program(program, examples,
                  "--board modbus:127.0.0.1:%d --board-map %s" % (port, work_map.name))
    try:
        run.keys("F1")
        line = "board modbus:127.0.0.1:%d (a real rig): a Modbus TCP I/O module" % port
        wait_for(lambda: line in run.screen(), 10, "F1's window naming the board")
        run.keys("Escape")
        wait_for(lambda: line not in run.screen(), 10, "F1's window to close")
        run.choose("W", "n", "3")
        run.choose("r", "s")
        wait_for(lambda: len(run.records()) >= 2, 20, "two records")
        assert run.alert() == "", run.alert()
        for record in run.records():
            assert counts_of(record) == [fixed_count(k) for k in range(64)], counts_of(record)
        assert holding(port, 100, 8) == set_counts(examples), holding(port, 100, 8)
        # Input 63 reads high above the band: GasReset gives single up pulses, one burst each.
        run.keys("Escape")
        wait_for(lambda: "WorkSet" in run.screen(), 10, "the menu bar")
        run.choose("j", "g")
        wait_for(lambda: "Gas =" in run.screen(), 10, "gas tracking")
        assert holding(port, 120, 1) == [1], holding(port, 120, 1)
        run.keys("Escape")
        assert run.alert() == "", run.alert()
    finally:
        run.close()
        server.kill()
        os.unlink(work_map.name)


def case_exception(program, tool, examples):
    port = free_port()
    server = fixed_server(port, 0, 10, 16)
    run = Program(program, examples, "--board modbus:127.0.0.1:%d" % port)
    try:
        run.choose("r", "s")
        alert = wait_for(run.alert, 20, "the alert")
        assert ("board modbus:127.0.0.1:%d: reading input registers 0-63: the module answered: "
                "Illegal data address" % port) in alert, alert
        assert "recording stopped; the 0 records written before are kept" in alert, alert
        assert run.records() == []
    finally:
        run.close()
        server.kill()


def stops_and_goes_on(run, server, port):
    """Kills the server mid-recording, checks the alert and the file, serves again, continues."""
    run.choose("r", "s")
    wait_for(lambda: len(run.records()) >= 3, 30, "three records")
    server.kill()
    alert = wait_for(run.alert, 20, "the alert")
    kept = run.records()
    assert "board modbus:127.0.0.1:%d: reading input registers 0-63: no answer" % port in alert, \
        alert
    assert ("920601.dat: " in alert and "recording stopped; the %d records written before are "
            "kept" % len(kept)) in alert, alert
    clocks = [clock_of(record) for record in kept]
    assert clocks == list(range(60, 60 * len(kept) + 1, 60)), clocks
    time.sleep(1.5)
    assert run.records() == kept, "nothing is made up while the module is away"
    run.keys("Enter")
    wait_for(lambda: "WorkSet" in run.screen(), 10, "the menu bar")
    server.start()
    run.choose("r", "c")
    wait_for(lambda: len(run.records()) >= len(kept) + 2, 30, "records after Continue")
    assert run.records()[:len(kept)] == kept
    assert run.alert() == "", run.alert()


def case_killed(program, tool, examples):
    port = free_port()
    server = fixed_server(port, 0, 64, 16)
    run = Program(program, examples, "--board modbus:127.0.0.1:%d" % port)
    try:
        stops_and_goes_on(run, server, port)
    finally:
        run.close()
        server.kill()


def case_served_rig(program, tool, examples):
    port = free_port()
    server = Server([tool, "serve-rig", "--modbus", "127.0.0.1:%d" % port, "--time-scale", "60"],
                    port)
    run = Program(program, examples, "--board modbus:127.0.0.1:%d" % port)
    sim = Program(program, examples, "--board sim")
    try:
        sim.choose("r", "s")
        stops_and_goes_on(run, server, port)
        wait_for(lambda: len(sim.records()) >= 3, 30, "three records on sim")
        # The heaters' and the cell current's inputs follow the outputs alone: the same counts.
        for on_modbus, on_sim in zip(run.records()[:3], sim.records()[:3]):
            for channel in (8, 16, 18, 33, 41, 43, 44, 55):
                assert counts_of(on_modbus)[channel] == counts_of(on_sim)[channel], channel
            assert clock_of(on_modbus) == clock_of(on_sim)
    finally:
        run.close()
        sim.close()
        server.kill()


CASES = {"registers": case_registers, "exception": case_exception, "killed": case_killed,
         "served-rig": case_served_rig}

if __name__ == "__main__":
    if shutil.which("tmux") is None:
        print("SKIPPED: tmux is not installed")
        sys.exit(0)
    if subprocess.run([PYTHON, "-c", "import pymodbus"]).returncode != 0:
        print("SKIPPED: python3-pymodbus is not installed")
        sys.exit(0)
    CASES[sys.argv[1]](*sys.argv[2:5])
    print("ok")
