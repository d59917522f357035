#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""veltrane-data alarms against pandas over the replay's own CSV: every stretch of records outside
a limit, with its first and last record, its length and its extreme value; the table a terminal
gets; the refusal without limits.

Usage: limits_report_test.py VELTRANE-DATA CONSTANTS.CON
"""
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np
import pandas as pd

TOOL, CONSTANTS = sys.argv[1], sys.argv[2]
LIMITS = {"ch13": (1.65, 1.9), "ch64": (None, 4.5), "ch33": (0.125, None), "ch5": (1.96, 2.04)}


def run(directory, *arguments, check=True):
    result = subprocess.run([TOOL, *arguments], cwd=directory, capture_output=True, text=True)
    if check and result.returncode != 0:
        raise AssertionError(result.stderr)
    return result


def stretches(values, low, high):
    """(first, last, records, side, extreme) of each run of values outside, numbered from 1."""
    side = np.where(values > high if high is not None else False, "high",
                    np.where(values < low if low is not None else False, "low", ""))
    found = []
    start = None
    for index in range(len(values) + 1):
        here = side[index] if index < len(values) else ""
        if start is not None and here != side[start]:
            part = values[start:index]
            extreme = part.max() if side[start] == "high" else part.min()
            found.append((start + 1, index, index - start, side[start], np.float32(extreme)))
            start = None
        if start is None and here:
            start = index
    return found


class LimitsReport(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="veltrane-alarms-")
        shutil.copy(CONSTANTS, os.path.join(cls.dir, "VTCONS.CON"))
        with open(os.path.join(cls.dir, "VTCONS.LIM"), "w") as limits:
            limits.write("channel,unit,low,high\n")
            for channel, (low, high) in LIMITS.items():
                limits.write(f"{channel[2:]},U{channel[2:]},{low or ''},{high or ''}\n")
        run(cls.dir, "simulate", "R.DAT", "--records", "1500", "--seed", "6",
            "--constants", "VTCONS.CON")
        replay = run(cls.dir, "replay", "R.DAT", "--constants", "VTCONS.CON", "--csv", "-")
        cls.replay = pd.read_csv(io.StringIO(replay.stdout), float_precision="round_trip")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def report(self, *arguments):
        result = run(self.dir, "alarms", "R.DAT", "--constants", "VTCONS.CON", *arguments)
        self.assertEqual(result.stderr, "")
        return result.stdout

    def test_every_stretch_outside_a_limit_as_pandas_finds_it(self):
        report = pd.read_csv(io.StringIO(self.report()), dtype={"unit": str},
                             float_precision="round_trip")
        for channel, (low, high) in LIMITS.items():
            with self.subTest(channel=channel):
                values = self.replay[channel].to_numpy(np.float32)
                expected = stretches(values, low, high)
                self.assertGreater(len(expected), 0)
                rows = report[report["channel"] == channel].sort_values("first_record")
                got = [(r.first_record, r.last_record, r.records, r.limit, np.float32(r.extreme))
                       for r in rows.itertuples()]
                self.assertEqual(got, expected)
                self.assertTrue((rows["unit"] == f"U{channel[2:]}").all())
                for r in rows.itertuples():
                    self.assertEqual(r.limit_value, high if r.limit == "high" else low)
                    at = self.replay.iloc[r.extreme_record - 1]
                    self.assertEqual(np.float32(at[channel]), np.float32(r.extreme))
                    self.assertEqual(r.extreme_timestamp, at["timestamp"])
                    self.assertEqual(r.first_timestamp,
                                     self.replay.iloc[r.first_record - 1]["timestamp"])
        # In the order the stretches end.
        ends = list(report["last_record"])
        self.assertEqual(ends, sorted(ends))

    def test_a_table_for_a_terminal_holds_the_csvs_fields(self):
        csv = pd.read_csv(io.StringIO(self.report("--channels", "TCELL")), dtype=str,
                          keep_default_na=False)
        table = self.report("--channels", "TCELL", "--format", "table").splitlines()
        self.assertEqual(table[0].split(), list(csv.columns))
        self.assertEqual([line.split() for line in table[1:]], csv.values.tolist())
        self.assertEqual(len({line.index("high") for line in table[1:] if "high" in line}), 1)

    def test_no_limits_is_refused(self):
        without = run(self.dir, "alarms", "R.DAT", "--constants", "VTCONS.CON", "--channels",
                      "0-4", check=False)
        self.assertEqual(without.returncode, 1)
        self.assertEqual(without.stdout, "")
        self.assertEqual(without.stderr,
                         "veltrane-data: VTCONS.LIM: no limits for the channels chosen (a .LIM "
                         "file beside the constants file gives them)\n")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
