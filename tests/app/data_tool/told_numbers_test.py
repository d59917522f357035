#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""veltrane-data's numbers as an analyst checks them: energies reckoned with the file's own step,
statistics whose every digit is right (against math.fsum and exact fractions), periods of a clock
that goes back, and the files it refuses rather than reads as data.

Usage: told_numbers_test.py VELTRANE-DATA CONSTANTS.CON
"""
import fractions
import io
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import unittest

import numpy as np
import pandas as pd

TOOL, CONSTANTS = sys.argv[1], sys.argv[2]


def run(directory, *arguments, check=True):
    result = subprocess.run([TOOL, *arguments], cwd=directory, capture_output=True, text=True)
    if check and result.returncode != 0:
        raise AssertionError(result.stderr)
    return result


class ToldNumbers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="veltrane-numbers-")
        shutil.copy(CONSTANTS, os.path.join(cls.dir, "VTCONS.CON"))
        run(cls.dir, "simulate", "TEN.DAT", "--records", "300", "--display-interval", "10")
        run(cls.dir, "simulate", "R.DAT", "--records", "300", "--seed", "4")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def replay(self, *arguments):
        return run(self.dir, "replay", *arguments, "--constants", "VTCONS.CON")

    def test_the_display_interval_is_the_files_step_unless_one_is_given(self):
        taken = self.replay("TEN.DAT")
        given = self.replay("TEN.DAT", "--display-interval", "10")
        self.assertEqual(taken.stdout, given.stdout)
        self.assertEqual(given.stderr, "")
        self.assertEqual(taken.stderr,
                         "veltrane-data: TEN.DAT: the records are 10 s apart: replayed with a "
                         "display interval of 10 s (--display-interval sets another)\n")
        other = self.replay("TEN.DAT", "--display-interval", "60")
        self.assertNotEqual(other.stdout, taken.stdout)
        self.assertEqual(other.stderr,
                         "veltrane-data: warning: TEN.DAT: the records are 10 s apart, replayed "
                         "with --display-interval 60: the energies are reckoned with 60 s a "
                         "record\n")
        # A file of the usual step says nothing; standard input is looked ahead into as well.
        self.assertEqual(self.replay("R.DAT").stderr, "")
        with open(os.path.join(self.dir, "TEN.DAT"), "rb") as data:
            piped = subprocess.run([TOOL, "replay", "-", "--constants", "VTCONS.CON"],
                                   cwd=self.dir, stdin=data, capture_output=True, text=True)
        self.assertEqual(piped.stdout, taken.stdout.replace("TEN.DAT", "standard input"))
        # stats and plot replay the same way.
        stats = [run(self.dir, "stats", "TEN.DAT", "--constants", "VTCONS.CON", "--channels",
                     "69", *more).stdout for more in ([], ["--display-interval", "10"])]
        self.assertEqual(stats[0], stats[1])


    def test_stats_print_every_digit_of_the_mean_and_the_deviation_right(self):
        channels = "13,64,0,33,66,69"
        stats = pd.read_csv(io.StringIO(run(self.dir, "stats", "R.DAT", "--constants",
                                            "VTCONS.CON", "--channels", channels).stdout),
                            dtype={"mean": str, "std": str})
        replay = pd.read_csv(io.StringIO(self.replay("R.DAT", "--csv", "-").stdout),
                             float_precision="round_trip")
        for row in stats.itertuples():
            with self.subTest(channel=row.channel):
                values = [float(v) for v in replay[row.channel].to_numpy(np.float32)]
                exact = sum(map(fractions.Fraction, values)) / len(values)
                # The shortest text of a double reads back as that double.
                self.assertEqual(float(row.mean), float(exact))
                self.assertEqual(float(row.mean), math.fsum(values) / len(values))
                self.assertEqual(float(row.std), statistics.stdev(values))

    def test_stats_of_the_energy_balance_and_of_values_not_finite(self):
        stats = pd.read_csv(io.StringIO(run(self.dir, "stats", "R.DAT", "--constants",
                                            "VTCONS.CON", "--channels", "13", "--energy").stdout),
                            keep_default_na=False, float_precision="round_trip").set_index("channel")
        self.assertEqual(list(stats.index), ["ch13", "joules_in", "joules_out", "joules_net",
                                             "ch69"])
        replay = pd.read_csv(io.StringIO(self.replay("R.DAT", "--csv", "-").stdout),
                             float_precision="round_trip")
        series = {name: replay[name].to_numpy(np.float32)
                  for name in ["ch13", "joules_in", "joules_out", "ch69"]}
        series["joules_net"] = series["joules_in"] - series["joules_out"]
        for name, values in series.items():
            with self.subTest(series=name):
                doubles = [float(v) for v in values]
                self.assertEqual(float(stats.loc[name, "sum"]), math.fsum(doubles))
                self.assertEqual(float(stats.loc[name, "mean"]), math.fsum(doubles) / len(doubles))
                self.assertEqual(np.float32(stats.loc[name, "min"]), values.min())
                self.assertEqual(int(stats.loc[name, "non_finite"]), 0)
        # Channel 13 of an offset that overflows a single: its infinities counted apart.
        constants = pd.read_csv(io.StringIO(run(self.dir, "constants", "export",
                                                "VTCONS.CON").stdout), keep_default_na=False)
        constants.loc[constants["channel"] == 13, ["offset_volts", "scale_factor"]] = ["-3e38", "3e38"]
        constants.to_csv(os.path.join(self.dir, "big.csv"), index=False)
        run(self.dir, "constants", "import", "big.csv", "BIG.CON")
        big = pd.read_csv(io.StringIO(run(self.dir, "stats", "R.DAT", "--constants", "BIG.CON",
                                          "--channels", "13").stdout), keep_default_na=False)
        values = pd.read_csv(io.StringIO(run(self.dir, "replay", "R.DAT", "--constants",
                                             "BIG.CON", "--csv", "-").stdout))["ch13"]
        infinite = int((~np.isfinite(values.to_numpy(np.float64))).sum())
        self.assertGreater(infinite, 0)
        self.assertEqual(list(big["non_finite"]), [infinite])
        self.assertEqual(list(big["count"]), [len(values) - infinite])

    def test_stats_every_says_where_the_clock_goes_back(self):
        with open(os.path.join(self.dir, "R.DAT"), "rb") as day:
            first = day.read(120 * 270)
        with open(os.path.join(self.dir, "BACK.DAT"), "wb") as back:
            back.write(first + first)
        every = run(self.dir, "stats", "BACK.DAT", "--constants", "VTCONS.CON", "--channels",
                    "13", "--every", "1h")
        self.assertEqual(every.stderr,
                         "veltrane-data: warning: BACK.DAT: the records' time goes back to an "
                         "earlier period at record 121: such a period has a row for each time "
                         "the records pass through it\n")
        rows = pd.read_csv(io.StringIO(every.stdout))
        self.assertEqual(list(rows["period_start"].str[11:16]), ["08:00", "09:00"] * 2)
        self.assertEqual(list(rows["count"]), [60] * 4)

    def test_strict_refuses_records_none_of_which_is_dated(self):
        noise = bytes((n * 7919 + 13) % 251 for n in range(2700))  # ten records of noise
        with open(os.path.join(self.dir, "NOISE.DAT"), "wb") as data:
            data.write(noise)
        with open(os.path.join(self.dir, "CUT.DAT"), "w") as data:
            data.write(self.replay("R.DAT", "--csv", "-").stdout[:2700])
        for name in ["NOISE.DAT", "CUT.DAT"]:
            for command in [["replay", name, "--constants", "VTCONS.CON"], ["dump", name],
                            ["info", name]]:
                with self.subTest(command=command):
                    self.assertEqual(run(self.dir, *command).returncode, 0)  # read leniently
                    strict = run(self.dir, *command, "--strict", check=False)
                    self.assertEqual(strict.returncode, 1)
                    self.assertEqual(strict.stdout, "")
                    self.assertEqual(strict.stderr,
                                     f"veltrane-data: {name}: no record has a real date and "
                                     "time: not a data file as the program writes\n")

    def test_two_outputs_of_one_name_are_refused_before_either_is_written(self):
        for outputs in (["--csv", "out.x", "--hdf5", "out.x"], ["--csv", "out.x", "--png",
                                                                "./out.x"]):
            with self.subTest(outputs=outputs):
                refused = run(self.dir, "replay", "R.DAT", "--constants", "VTCONS.CON",
                              *outputs, check=False)
                self.assertEqual(refused.returncode, 2)
                self.assertIn(f"{outputs[0]} and {outputs[2]} name one file", refused.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "out.x")))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
