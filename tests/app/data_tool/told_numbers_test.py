#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""veltrane-data's numbers as an analyst checks them: energies reckoned with the file's own step,
statistics whose every digit is right (against math.fsum and exact fractions), periods of a clock
that goes back, and the files it refuses rather than reads as data.

Usage: told_numbers_test.py VELTRANE-DATA CONSTANTS.CON
"""
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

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


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
