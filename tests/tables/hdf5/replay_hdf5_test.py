#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""veltrane-data replay --hdf5, read back as an analyst would (h5py, pandas, xarray): the same
numbers as the CSV of the same replay, the channels' names, constants and (with --units) units as
attributes, no file on failure.

Usage: replay_hdf5_test.py VELTRANE-DATA CONSTANTS.CON
"""
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import h5py
import numpy as np
import pandas as pd
import xarray as xr

TOOL, CONSTANTS = sys.argv[1], sys.argv[2]
RECORDS = 20000  # two whole blocks of rows and a part of a third
CHANNELS = "0-7,13,33,64-71"


def run(directory, *arguments, check=True):
    return subprocess.run([TOOL, *arguments], cwd=directory, capture_output=True, text=True,
                          check=check)


class ReplayHdf5(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="veltrane-hdf5-")
        shutil.copy(CONSTANTS, os.path.join(cls.dir, "VTCONS.CON"))
        run(cls.dir, "simulate", "R.DAT", "--records", str(RECORDS), "--seed", "3",
            "--constants", "VTCONS.CON")
        replay = run(cls.dir, "replay", "R.DAT", "--constants", "VTCONS.CON", "--channels",
                     CHANNELS, "--csv", "r.csv", "--hdf5", "r.h5")
        cls.replay_output = replay.stdout + replay.stderr
        shutil.copy(os.path.join(os.path.dirname(CONSTANTS), "VTCONS.LIM"), cls.dir)
        run(cls.dir, "replay", "R.DAT", "--constants", "VTCONS.CON", "--channels", CHANNELS,
            "--hdf5", "units.h5", "--units")
        run(cls.dir, "replay", "R.DAT", "--constants", "VTCONS.CON", "--channels", "13",
            "--hdf5", "one.h5", "--units", "--comments")
        run(cls.dir, "dump", "R.DAT", "-o", "dump.csv")
        run(cls.dir, "constants", "export", "VTCONS.CON", "-o", "constants.csv")
        cls.csv = pd.read_csv(os.path.join(cls.dir, "r.csv"))
        cls.h5 = h5py.File(os.path.join(cls.dir, "r.h5"), "r")

    @classmethod
    def tearDownClass(cls):
        cls.h5.close()
        shutil.rmtree(cls.dir)

    def test_the_replay_writes_its_files_quietly(self):
        self.assertEqual(self.replay_output, "")

    def test_values_are_the_csvs_channel_columns_in_single_precision(self):
        values = self.h5["values"]
        self.assertEqual(values.dtype, np.float32)
        self.assertEqual(values.shape, (RECORDS, 18))
        self.assertIsNotNone(values.chunks)
        self.assertEqual(values.compression, "gzip")
        channels = list(values.attrs["channels"])
        self.assertEqual(channels, [*range(8), 13, 33, *range(64, 72)])
        data = values[:]
        for column, channel in enumerate(channels):
            np.testing.assert_array_equal(data[:, column],
                                          self.csv[f"ch{channel}"].to_numpy(np.float32))

    def test_the_other_columns_are_the_csvs(self):
        for name in ["gas", "joules_in", "joules_out", "ch80"]:
            self.assertEqual(self.h5[name].dtype, np.float32, name)
            np.testing.assert_array_equal(self.h5[name][:], self.csv[name].to_numpy(np.float32))
        np.testing.assert_array_equal(self.h5["record"][:], self.csv["record"].to_numpy())
        np.testing.assert_array_equal(self.h5["elapsed_seconds"][:],
                                      self.csv["elapsed_seconds"].to_numpy())

    def test_units_come_from_the_limits_file_with_the_units_option(self):
        self.assertNotIn("channel_units", self.h5["values"].attrs)
        with h5py.File(os.path.join(self.dir, "units.h5"), "r") as units:
            texts = [text.decode() if isinstance(text, bytes) else text
                     for text in units["values"].attrs["channel_units"]]
            self.assertEqual(len(texts), 18)
            by_channel = dict(zip(units["values"].attrs["channels"], texts))
            self.assertEqual(by_channel[13], "K")
            self.assertEqual(by_channel[64], "W")
            self.assertEqual(by_channel[33], "A")
            self.assertEqual(by_channel[70], "")  # GAS: no unit in the sample rig
            unit80 = units["ch80"].attrs["unit"]
            self.assertEqual(unit80.decode() if isinstance(unit80, bytes) else unit80, "W")

    def test_timestamps_are_the_records_date_and_time_in_iso_form(self):
        dump = pd.read_csv(os.path.join(self.dir, "dump.csv"), dtype=str)
        date = dump["date"].str
        expected = date[6:10] + "-" + date[0:2] + "-" + date[3:5] + "T" + dump["time"]
        stamps = pd.Series(self.h5["timestamp"][:]).str.decode("ascii")
        self.assertEqual(list(stamps), list(expected))
        pd.to_datetime(stamps, format="%Y-%m-%dT%H:%M:%S")  # every one parses

    def test_attributes_name_the_channels_their_constants_and_the_files(self):
        constants = pd.read_csv(os.path.join(self.dir, "constants.csv"), keep_default_na=False)
        values = self.h5["values"]
        rows = constants.set_index("channel").loc[list(values.attrs["channels"])]
        self.assertEqual(list(values.attrs["short_names"]), list(rows["short_name"]))
        self.assertEqual(list(values.attrs["long_names"]), list(rows["long_name"]))
        np.testing.assert_array_equal(values.attrs["offset_volts"],
                                      rows["offset_volts"].to_numpy(np.float32))
        np.testing.assert_array_equal(values.attrs["scale_factors"],
                                      rows["scale_factor"].to_numpy(np.float32))
        row_80 = constants.set_index("channel").loc[80]
        self.assertEqual(self.h5["ch80"].attrs["short_name"], row_80["short_name"])
        self.assertEqual(self.h5["ch80"].attrs["long_name"], row_80["long_name"])
        self.assertEqual(self.h5.attrs["constants_file"], "VTCONS.CON")
        self.assertEqual(self.h5.attrs["data_file"], "R.DAT")

    def test_pandas_makes_the_csvs_frame_of_it(self):
        channels = self.h5["values"].attrs["channels"]
        frame = pd.DataFrame(self.h5["values"][:], columns=[f"ch{c}" for c in channels])
        frame.insert(0, "record", self.h5["record"][:])
        frame.insert(1, "elapsed_seconds", self.h5["elapsed_seconds"][:])
        frame.insert(2, "gas", self.h5["gas"][:])
        for name in ["joules_in", "joules_out", "ch80"]:
            frame[name] = self.h5[name][:]
        expected = self.csv.drop(columns=["timestamp", "date", "time"])
        pd.testing.assert_frame_equal(frame, expected.astype(frame.dtypes.to_dict()))

    def test_any_jobs_write_the_same_bytes_through_the_same_filters(self):
        files = []
        for jobs in ("1", "4"):
            name = f"jobs{jobs}.h5"
            run(self.dir, "replay", "R.DAT", "--constants", "VTCONS.CON", "--hdf5", name,
                "--comments", "--jobs", jobs)
            files.append(open(os.path.join(self.dir, name), "rb").read())
            time.sleep(1.1)  # no clock in the file: a second later, the same bytes
        self.assertEqual(files[0], files[1])
        with h5py.File(os.path.join(self.dir, "jobs4.h5")) as f:
            for name, dataset in f.items():
                if name == "channel":
                    continue
                self.assertTrue(dataset.shuffle, name)
                self.assertEqual(dataset.compression, "gzip", name)
                self.assertEqual(dataset.shape[0], RECORDS, name)
            every = f["values"][:]
            for column, channel in enumerate(self.h5["values"].attrs["channels"]):
                np.testing.assert_array_equal(every[:, channel], self.h5["values"][:, column])

    def test_xarray_reads_every_file_as_h5py_does(self):
        # No attribute netCDF readers act on: values as stored, along named dimensions.
        for name in ["r.h5", "units.h5", "one.h5"]:
            path = os.path.join(self.dir, name)
            with self.subTest(file=name), h5py.File(path, "r") as stored, \
                    xr.open_dataset(path, engine="h5netcdf") as dataset:
                self.assertEqual(dataset["values"].dims, ("record", "channel"))
                np.testing.assert_array_equal(dataset["channel"], stored["values"].attrs["channels"])
                np.testing.assert_array_equal(dataset["record"], stored["record"][:])
                for column in ["values", "gas", "joules_in", "joules_out", "ch80",
                               "elapsed_seconds"]:
                    np.testing.assert_array_equal(dataset[column].values, stored[column][:])

    def test_one_channel_is_a_column_of_values_as_many_are(self):
        with h5py.File(os.path.join(self.dir, "one.h5"), "r") as one, \
                xr.open_dataset(os.path.join(self.dir, "one.h5"), engine="h5netcdf") as dataset:
            self.assertEqual(one["values"].shape, (RECORDS, 1))
            np.testing.assert_array_equal(one["values"][:, 0], self.csv["ch13"].to_numpy(np.float32))
            np.testing.assert_array_equal(dataset["values"].sel(channel=13).values,
                                          self.csv["ch13"].to_numpy(np.float32))

    def test_all_channels_by_default_and_a_failure_leaves_no_file(self):
        alone = run(self.dir, "replay", "R.DAT", "--constants", "VTCONS.CON", "--count", "3",
                    "--hdf5", "all.h5")
        self.assertEqual(alone.stdout, "")
        with h5py.File(os.path.join(self.dir, "all.h5"), "r") as all_channels:
            self.assertEqual(all_channels["values"].shape, (3, 72))
        before = sorted(os.listdir(self.dir))
        failed = run(self.dir, "replay", "NONE.DAT", "--constants", "VTCONS.CON", "--hdf5",
                     "all.h5", check=False)
        self.assertEqual(failed.returncode, 1)
        self.assertEqual(failed.stderr, "veltrane-data: NONE.DAT: File not found\n")
        failed = run(self.dir, "replay", "R.DAT", "--constants", "VTCONS.CON", "--hdf5",
                     "no/such/dir.h5", check=False)
        self.assertEqual(failed.returncode, 1)
        self.assertIn("Path not found", failed.stderr)
        failed = run(self.dir, "replay", "R.DAT", "--constants", "VTCONS.CON", "--hdf5",
                     "late.h5", "--csv", "no/such/dir.csv", check=False)
        self.assertEqual(failed.returncode, 1)
        self.assertEqual(sorted(os.listdir(self.dir)), before)  # all.h5 kept, no temporaries

    def writing_unnamed(self, pid):
        """Whether the process holds a file of the directory that has no name."""
        fds = f"/proc/{pid}/fd"
        for fd in os.listdir(fds):
            try:
                target = os.readlink(os.path.join(fds, fd))
            except OSError:
                continue
            if target.startswith(self.dir) and target.endswith("(deleted)"):
                return True
        return False

    def test_a_signal_mid_way_leaves_neither_the_file_nor_a_temporary(self):
        run(self.dir, "simulate", "LONG.DAT", "--records", "200000", "--seed", "5")
        for ending in (signal.SIGTERM, signal.SIGINT, signal.SIGKILL):
            with self.subTest(signal=ending.name):
                replay = subprocess.Popen([TOOL, "replay", "LONG.DAT", "--constants",
                                           "VTCONS.CON", "--hdf5", "long.h5"], cwd=self.dir)
                deadline = time.monotonic() + 30
                while not self.writing_unnamed(replay.pid):
                    self.assertIsNone(replay.poll(), "the replay ended before it was interrupted")
                    self.assertLess(time.monotonic(), deadline)
                    time.sleep(0.001)
                time.sleep(0.2)  # well into the rows
                replay.send_signal(ending)
                self.assertEqual(replay.wait(timeout=30), -ending)
                self.assertEqual([n for n in os.listdir(self.dir) if "long" in n.lower()
                                  and n != "LONG.DAT"], [])
        os.remove(os.path.join(self.dir, "LONG.DAT"))

    def test_a_file_size_limit_ends_the_replay_with_status_1_and_no_file(self):
        # The tool starts with SIGXFSZ at its default action, which would end it: it is the
        # write that must fail, as on a full disk.
        def limited():
            resource.setrlimit(resource.RLIMIT_FSIZE, (1 << 20, 1 << 20))

        run(self.dir, "simulate", "FULL.DAT", "--records", "100000", "--seed", "5")
        before = sorted(os.listdir(self.dir))
        full = subprocess.run([TOOL, "replay", "FULL.DAT", "--constants", "VTCONS.CON",
                               "--hdf5", "full.h5"], cwd=self.dir, capture_output=True, text=True,
                              preexec_fn=limited)
        self.assertEqual(full.returncode, 1, full.stderr)
        self.assertEqual(full.stderr, "veltrane-data: full.h5: the file size limit is reached\n")
        self.assertEqual(sorted(os.listdir(self.dir)), before)
        os.remove(os.path.join(self.dir, "FULL.DAT"))

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
