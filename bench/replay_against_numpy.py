#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A measured run: `veltrane-data replay` (no output, one job) against the numpy peer
(numpy_pandas_replay.py, its energy balance alone) on the same files, on one core, best of a few
runs taken in turns. The replay is timed as a whole process, start-up included; the peer by its own
clock, which leaves out Python's start and the imports (about 0.3 s), so the ratio favours numpy.

Usage: replay_against_numpy.py VELTRANE-DATA [--records N] [--core N] [--runs N]
  --records  records in each file (default 1 000 000)
  --core     the core both run on (default 3)
  --runs     runs of each, the best counts (default 3)
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
PEER = os.path.join(HERE, "numpy_pandas_replay.py")
CONSTANTS = os.path.join(HERE, "..", "examples", "VTCONS.CON")
RECORD = np.dtype([("text", "S98"), ("elapsed", "<i4"), ("gas", "<f4"), ("ch33", "<f4"),
                   ("reserved", "S32"), ("counts", "<i2", (64,))])


def write_varying(path, records):
    """Every count anywhere in its range at every record, with a real run's dates."""
    random = np.random.default_rng(12)
    data = np.zeros(records, dtype=RECORD)
    data["text"] = b"06-01-199212:34:56" + b"varying counts".ljust(80)
    data["elapsed"] = np.arange(records) * 60
    data["gas"] = random.uniform(0, 100, records)
    data["ch33"] = random.uniform(-50, 50, records)
    data["counts"] = random.integers(-32768, 32768, (records, 64), dtype=np.int16)
    data.tofile(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("--records", type=int, default=1000000)
    parser.add_argument("--core", type=int, default=3)
    parser.add_argument("--runs", type=int, default=3)
    arguments = parser.parse_args()
    pinned = ["taskset", "-c", str(arguments.core)]

    def replay(data):
        start = time.perf_counter()
        subprocess.run([*pinned, arguments.tool, "replay", data, "--constants", CONSTANTS,
                        "--jobs", "1"], check=True, stdout=subprocess.DEVNULL)
        return time.perf_counter() - start

    def peer(data):
        told = subprocess.run([*pinned, PEER, data, CONSTANTS], check=True, capture_output=True,
                              text=True).stdout
        return float(re.search(r"energy balance: ([0-9.]+) s", told).group(1))

    with tempfile.TemporaryDirectory(prefix="veltrane-against-numpy-") as directory:
        day = os.path.join(directory, "DAY.DAT")
        varying = os.path.join(directory, "VARYING.DAT")
        subprocess.run([arguments.tool, "simulate", day, "--records", str(arguments.records)],
                       check=True)
        write_varying(varying, arguments.records)
        print(f"{arguments.records} records, core {arguments.core}, best of {arguments.runs}; "
              f"load {os.getloadavg()[0]:.1f}")
        for name, data in (("simulated day", day), ("varying", varying)):
            replays, peers = [], []
            for _ in range(arguments.runs):  # in turns, so that a change of load hits both
                replays.append(replay(data))
                peers.append(peer(data))
            print(f"{name}: replay {min(replays):.3f} s, numpy {min(peers):.3f} s: "
                  f"{min(peers) / min(replays):.1f} times")
        print(f"load {os.getloadavg()[0]:.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
