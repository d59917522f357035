#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""veltrane-data's choices of what to write: the operator's comments (replay CSV and HDF5, plot
markers), records chosen by their own time (replay, dump, plot) and by an expression over their
values (--where), channels in the order given and by short name.

Usage: record_selection_test.py VELTRANE-DATA CONSTANTS.CON
"""
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import h5py
import numpy as np
import pandas as pd
import xarray as xr

TOOL, CONSTANTS = sys.argv[1], sys.argv[2]
RECORDS = 2000


def run(directory, *arguments, check=True):
    result = subprocess.run([TOOL, *arguments], cwd=directory, capture_output=True, text=True)
    if check and result.returncode != 0:
        raise AssertionError(result.stderr)
    return result


def csv(text):
    return pd.read_csv(io.StringIO(text), dtype={"timestamp": str, "comment": str, "date": str,
                                                 "time": str}, keep_default_na=False)


class RecordSelection(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="veltrane-selection-")
        shutil.copy(CONSTANTS, os.path.join(cls.dir, "VTCONS.CON"))
        run(cls.dir, "simulate", "R.DAT", "--records", str(RECORDS), "--seed", "2",
            "--constants", "VTCONS.CON")
        cls.dump = csv(run(cls.dir, "dump", "R.DAT").stdout)
        cls.replay = csv(run(cls.dir, "replay", "R.DAT", "--constants", "VTCONS.CON",
                             "--csv", "-").stdout)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def replay_csv(self, *arguments):
        return csv(run(self.dir, "replay", "R.DAT", "--constants", "VTCONS.CON", "--csv", "-",
                       *arguments).stdout)

    def test_comments_in_the_replay_csv_and_hdf5(self):
        rows = self.replay_csv("--comments")
        self.assertEqual(list(rows.columns[:6]),
                         ["record", "timestamp", "date", "time", "comment", "elapsed_seconds"])
        self.assertEqual(list(rows["comment"]), list(self.dump["comment"]))
        pd.testing.assert_frame_equal(rows.drop(columns="comment"), self.replay)
        run(self.dir, "replay", "R.DAT", "--constants", "VTCONS.CON", "--hdf5", "c.h5",
            "--comments")
        with h5py.File(os.path.join(self.dir, "c.h5")) as f:
            comments = [c.decode("utf-8") for c in f["comment"][:]]
        self.assertEqual(comments, list(self.dump["comment"]))
        with xr.open_dataset(os.path.join(self.dir, "c.h5"), engine="h5netcdf") as dataset:
            self.assertEqual([c.decode("utf-8") for c in dataset["comment"].values], comments)

    def test_comments_on_the_plot(self):
        run(self.dir, "plot", "R.DAT", "--constants", "VTCONS.CON", "--channels", "13",
            "--comments", "-o", "c.svg")
        svg = open(os.path.join(self.dir, "c.svg"), encoding="utf-8").read()
        starts = self.dump["comment"][self.dump["comment"] != self.dump["comment"].shift()]
        self.assertGreater(len(starts), 3)
        shown = [c for c in starts if f">{c}<" in svg]
        self.assertGreater(len(shown), 0)

    def test_times_select_the_records_and_keep_their_numbers(self):
        since, until = self.replay["timestamp"].iloc[[300, 799]]
        for command in ("dump", "replay"):
            with self.subTest(command=command):
                if command == "dump":
                    rows = csv(run(self.dir, "dump", "R.DAT", "--since", since, "--until",
                                   until).stdout)
                    expected = self.dump.iloc[300:800].reset_index(drop=True)
                    pd.testing.assert_frame_equal(rows, expected)
                else:
                    rows = self.replay_csv("--since", since, "--until", until)
                    from_300 = self.replay_csv("--from", "301", "--count", "500")
                    pd.testing.assert_frame_equal(rows, from_300)
                self.assertEqual(list(rows["record"]), list(range(301, 801)))
        plot = run(self.dir, "plot", "R.DAT", "--constants", "VTCONS.CON", "--channels", "13",
                   "--since", since, "--until", until, "-o", "t.svg")
        svg = open(os.path.join(self.dir, "t.svg"), encoding="utf-8").read()
        self.assertIn("500 records, " + since.replace("T", " ") + " to " + until.replace("T", " "),
                      svg)

    def test_times_are_iso_8601(self):
        for bad in ("1992-13-01T00:00:00", "yesterday", "1992-06-01T25:00"):
            with self.subTest(time=bad):
                result = run(self.dir, "dump", "R.DAT", "--since", bad, check=False)
                self.assertEqual(result.returncode, 2)
                self.assertIn("--since", result.stderr)
        # A time of less precision stands for its whole span, as in pandas' .loc["1992-06-01"].
        day = self.replay["timestamp"].iloc[0][:10]
        rows = csv(run(self.dir, "dump", "R.DAT", "--until", day).stdout)
        on_the_day = self.replay["timestamp"].str.startswith(day)
        self.assertEqual(list(rows["record"]), list(self.replay["record"][on_the_day]))
        rows = csv(run(self.dir, "dump", "R.DAT", "--since", day + " 12:00", "--until",
                       day + "T12:09").stdout)
        self.assertEqual(list(rows["time"]), [f"12:0{m}:00" for m in range(10)])

    def test_channels_in_the_order_given_and_by_short_name(self):
        rows = self.replay_csv("--channels", "64,13,0-2", "--names")
        channel_columns = [c for c in rows.columns if c.startswith("ch")][:5]
        self.assertEqual(channel_columns,
                         ["ch64:PIN", "ch13:TCELL", "ch0:TREF", "ch1:RFLOW", "ch2:TINLET"])
        named = self.replay_csv("--channels", "PIN,tcell,0-2")
        numbered = self.replay_csv("--channels", "64,13,0-2")
        pd.testing.assert_frame_equal(named, numbered)
        np.testing.assert_array_equal(numbered["ch13"], self.replay["ch13"])
        run(self.dir, "replay", "R.DAT", "--constants", "VTCONS.CON", "--hdf5", "o.h5",
            "--channels", "TCELL,PIN")
        with h5py.File(os.path.join(self.dir, "o.h5")) as f, \
                xr.open_dataset(os.path.join(self.dir, "o.h5"), engine="h5netcdf") as dataset:
            self.assertEqual(list(f["values"].attrs["channels"]), [13, 64])
            np.testing.assert_array_equal(dataset["values"].sel(channel=[13, 64]).values,
                                          f["values"][:])
        again = self.replay_csv("--channels", "13,TCELL,12-14")
        self.assertEqual([c for c in again.columns if c.startswith("ch")],
                         ["ch13", "ch12", "ch14", "ch80"])
        result = run(self.dir, "replay", "R.DAT", "--constants", "VTCONS.CON", "--csv", "x.csv",
                     "--channels", "13,NOSUCH", check=False)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr,
                         'veltrane-data: VTCONS.CON: no channel is named "NOSUCH"\n')
        self.assertFalse(os.path.exists(os.path.join(self.dir, "x.csv")))

    def test_where_keeps_the_rows_pandas_query_keeps(self):
        expression = "ch13 > 1.62 and (PIN < 3.1 or gas >= 5) and record != 700"
        kept = self.replay_csv("--where", expression)
        # The tool compares the singles themselves, not the decimals the CSV writes for them.
        single = {name: self.replay[name].to_numpy(np.float32).astype(np.float64)
                  for name in ["ch13", "ch64", "gas"]}
        keep = (single["ch13"] > 1.62) & ((single["ch64"] < 3.1) | (single["gas"] >= 5)) & \
            (self.replay["record"] != 700)
        expected = self.replay[keep].reset_index(drop=True)
        self.assertGreater(len(expected), 10)
        self.assertLess(len(expected), RECORDS - 10)
        pd.testing.assert_frame_equal(kept, expected)
        self.assertEqual(list(self.replay_csv("--where", "!(tcell > 1.62) || ch13 > 1.62")
                              ["record"]), list(self.replay["record"]))
        stats = csv(run(self.dir, "stats", "R.DAT", "--constants", "VTCONS.CON", "--channels",
                        "13", "--where", expression).stdout)
        self.assertEqual(list(stats["count"]), [len(expected)])
        self.assertEqual(np.float32(stats["min"][0]), np.float32(expected["ch13"].min()))
        dumped = csv(run(self.dir, "dump", "R.DAT", "--where",
                         "count13 > 1600 && gas < 6 or record == 1").stdout)
        pd.testing.assert_frame_equal(
            dumped, self.dump.query("count13 > 1600 and gas < 6 or record == 1")
            .reset_index(drop=True))
        refused = run(self.dir, "replay", "R.DAT", "--constants", "VTCONS.CON", "--csv", "x.csv",
                      "--where", "ch13 > NOSUCH", check=False)
        self.assertEqual(refused.returncode, 1)
        self.assertEqual(refused.stderr, 'veltrane-data: --where: Unexpected token "NOSUCH" '
                                         "found at position 7.\n")
        self.assertFalse(os.path.exists(os.path.join(self.dir, "x.csv")))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
