#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""veltrane-data stats against numpy and pandas over the replay's own CSV: every figure of every
chosen channel, for the whole run and for each hour of it.

Usage: channel_stats_test.py VELTRANE-DATA CONSTANTS.CON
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
RECORDS = 3000
CHANNELS = ["ch64", "ch13", "ch0", "ch69", "ch71"]


def run(directory, *arguments):
    result = subprocess.run([TOOL, *arguments], cwd=directory, capture_output=True, text=True)
    if result.returncode != 0:
        raise AssertionError(result.stderr)
    return result


class ChannelStats(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="veltrane-stats-")
        shutil.copy(CONSTANTS, os.path.join(cls.dir, "VTCONS.CON"))
        run(cls.dir, "simulate", "R.DAT", "--records", str(RECORDS), "--seed", "11",
            "--constants", "VTCONS.CON")
        replay = run(cls.dir, "replay", "R.DAT", "--constants", "VTCONS.CON", "--csv", "-")
        cls.replay = pd.read_csv(io.StringIO(replay.stdout), dtype={"timestamp": str})
        cls.replay["moment"] = pd.to_datetime(cls.replay["timestamp"])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def stats(self, *arguments):
        result = run(self.dir, "stats", "R.DAT", "--constants", "VTCONS.CON",
                     "--channels", ",".join(c[2:] for c in CHANNELS), *arguments)
        self.assertEqual(result.stderr, "")
        return pd.read_csv(io.StringIO(result.stdout), dtype={"min_timestamp": str,
                                                               "max_timestamp": str,
                                                               "period_start": str})

    def check(self, row, rows):
        values = rows[row["channel"]].to_numpy(np.float32).astype(np.float64)
        self.assertEqual(row["count"], len(values))
        np.testing.assert_allclose(row["mean"], values.mean(), rtol=1e-12, atol=1e-300)
        if len(values) > 1:
            np.testing.assert_allclose(row["std"], values.std(ddof=1), rtol=1e-9, atol=1e-12)
        for figure, at in (("min", int(values.argmin())), ("max", int(values.argmax()))):
            self.assertEqual(np.float32(row[figure]), np.float32(values[at]), figure)
            self.assertEqual(row[f"{figure}_record"], rows["record"].iloc[at], figure)
            self.assertEqual(row[f"{figure}_timestamp"], rows["timestamp"].iloc[at], figure)
        self.assertEqual(np.float32(row["first"]), np.float32(values[0]))
        self.assertEqual(np.float32(row["last"]), np.float32(values[-1]))

    def test_the_whole_run(self):
        stats = self.stats()
        self.assertEqual(list(stats["channel"]), CHANNELS)
        self.assertEqual(list(stats["short_name"]), ["PIN", "TCELL", "TREF", "JSUM", "PINSD"])
        for _, row in stats.iterrows():
            with self.subTest(channel=row["channel"]):
                self.check(row, self.replay)

    def test_each_hour(self):
        stats = self.stats("--every", "1h")
        hours = self.replay.groupby(self.replay["moment"].dt.floor("1h"))
        self.assertEqual(len(stats), len(hours) * len(CHANNELS))
        for (hour, rows), start in zip(hours, range(0, len(stats), len(CHANNELS))):
            block = stats.iloc[start:start + len(CHANNELS)]
            self.assertEqual(set(block["period_start"]), {hour.strftime("%Y-%m-%dT%H:%M:%S")})
            for _, row in block.iterrows():
                with self.subTest(hour=str(hour), channel=row["channel"]):
                    self.check(row, rows)

    def test_a_selection_by_time(self):
        # The replay of the selection starts at its first record, as --from does.
        since, until = self.replay["timestamp"].iloc[[500, 1499]]
        selected = run(self.dir, "replay", "R.DAT", "--constants", "VTCONS.CON", "--csv", "-",
                       "--since", since, "--until", until)
        rows = pd.read_csv(io.StringIO(selected.stdout), dtype={"timestamp": str})
        self.assertEqual(list(rows["record"]), list(range(501, 1501)))
        stats = self.stats("--since", since, "--until", until)
        for _, row in stats.iterrows():
            with self.subTest(channel=row["channel"]):
                self.check(row, rows)

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
