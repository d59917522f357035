#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""veltrane-data plot draws the bytes it drew when it kept every point in memory: SVG and PNG of a
few channels, the balance, an overlay, a filter, a range, comments, a clock that goes back, one
record, values that are not finite, standard input; the longer of them spooled to a file that
leaves nothing behind. A spool that cannot be made or written is a failure that says so, with no
output written; a short run needs none.

The hashes come from the commit that added this test, on Debian 12: a new cairo, pixman, libpng,
zlib, freetype or fonts-dejavu-core may change the bytes, and the hashes are then taken again from
a build of that commit.

Usage: plot_bytes_test.py VELTRANE-DATA CONSTANTS.CON
"""
import csv
import hashlib
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOL, CONSTANTS = sys.argv[1], sys.argv[2]

# Input (a leading "-": through a pipe on standard input), format, options, the first 16 hex digits
# of the output's SHA-256.
CASES = [
    ("DAY.DAT", "svg", ["--channels", "13,64"],
     "45bbf4c5d6563f8e"),
    ("DAY.DAT", "png", ["--channels", "13,64", "--balance"],
     "de30ee68390d56a2"),
    ("DAY.DAT", "svg", ["--channels", "0-16", "--balance"],
     "0dce49cb1e68680a"),
    ("DAY.DAT", "png", ["--channels", "0-16", "--overlay"],
     "c508f2e7031f8680"),
    ("DAY.DAT", "svg", ["--channels", "13", "--where", "ch13 > 1.62"],
     "66b85298d682cc59"),
    ("DAY.DAT", "png", ["--channels", "13,64", "--elapsed", "--comments"],
     "e97997fb634571dd"),
    ("DAY.DAT", "svg", ["--channels", "13", "--from", "5000", "--count", "3000", "--comments"],
     "47ec241a23bb5bcd"),
    ("DAY.DAT", "png", ["--channels", "13,64", "--size", "3000x1200", "--scale", "2"],
     "9a62424bd0ed5495"),
    ("BACK.DAT", "svg", ["--channels", "13,64", "--balance"],
     "2092cac8353b35e5"),
    ("BACK.DAT", "png", ["--channels", "13", "--elapsed"],
     "f70e168b51f95f5d"),
    ("ONE.DAT", "svg", ["--channels", "13,64", "--balance"],
     "81d8eb5c64b4d56f"),
    ("ONE.DAT", "png", ["--channels", "13"],
     "c1d4cf13c744ce3b"),
    ("DAY.DAT", "svg", ["--channels", "13,69", "--balance", "--count", "2000",
                        "--constants", "HUGE.CON"],
     "c47e57754443f9cd"),
    ("-DAY.DAT", "svg", ["--channels", "0-16", "--balance"],
     "549c0fe08e8ecbd6"),
    ("-BACK.DAT", "png", ["--channels", "13,64", "--balance"],
     "59d96145d70e9ae1"),
]


def run(directory, *arguments, stdin=None, tmpdir=None):
    result = subprocess.run([TOOL, *arguments], cwd=directory, capture_output=True, stdin=stdin,
                            env=dict(os.environ, TMPDIR=tmpdir) if tmpdir else None)
    if result.returncode != 0:
        raise AssertionError(result.stderr.decode())
    return result.stdout


def file_size_limit(size):
    """For the child: writes to files past `size` bytes fail."""
    return lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (size, resource.RLIM_INFINITY))


class PlotBytes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="veltrane-plot-bytes-")
        shutil.copy(CONSTANTS, os.path.join(cls.dir, "VTCONS.CON"))
        shutil.copy(os.path.splitext(CONSTANTS)[0] + ".LIM", os.path.join(cls.dir, "VTCONS.LIM"))

        def simulate(name, *arguments):
            run(cls.dir, "simulate", name, "--constants", "VTCONS.CON", *arguments)

        simulate("DAY.DAT", "--records", "20000")
        # Channel 13 scaled past what a float holds: channel 69 and the first joules out are not
        # finite.
        exported = run(cls.dir, "constants", "export", "VTCONS.CON").decode().splitlines()
        rows = list(csv.reader(exported))
        rows[14][4] = "3e38"
        with open(os.path.join(cls.dir, "HUGE.csv"), "w", newline="") as huge:
            csv.writer(huge).writerows(rows)
        run(cls.dir, "constants", "import", "HUGE.csv", "HUGE.CON")
        simulate("ONE.DAT", "--records", "1")
        # Two runs, the second started two hours before the first: time and run clock go back.
        simulate("A.DAT", "--records", "300")
        simulate("B.DAT", "--records", "300", "--seed", "2", "--start", "1992-06-01T06:00")
        with open(os.path.join(cls.dir, "BACK.DAT"), "wb") as back:
            for part in ("A.DAT", "B.DAT"):
                with open(os.path.join(cls.dir, part), "rb") as run_file:
                    back.write(run_file.read())

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def plot(self, data_file, file_format, options, tmpdir=None):
        arguments = ["plot", "--format", file_format, *options]
        if "--constants" not in options:
            arguments += ["--constants", "VTCONS.CON"]
        if not data_file.startswith("-"):
            return run(self.dir, *arguments, data_file, tmpdir=tmpdir)
        with open(os.path.join(self.dir, data_file[1:]), "rb") as piped:
            return run(self.dir, *arguments, "-", stdin=piped, tmpdir=tmpdir)

    def test_the_bytes_are_those_of_every_point_kept(self):
        spool = tempfile.mkdtemp(dir=self.dir)
        for data_file, file_format, options, digest in CASES:
            with self.subTest(data_file=data_file, format=file_format, options=" ".join(options)):
                drawn = self.plot(data_file, file_format, options, tmpdir=spool)
                self.assertEqual(hashlib.sha256(drawn).hexdigest()[:16], digest)
                self.assertEqual(os.listdir(spool), [])

    def test_a_spool_that_fails_says_so_and_writes_nothing(self):
        spool = tempfile.mkdtemp(dir=self.dir)
        missing = os.path.join(self.dir, "missing")
        told = " (plot spools the points of a long run there; TMPDIR names another directory)\n"
        cases = [
            (missing, None, f"veltrane-data: {missing}: Path not found{told}"),
            (spool, file_size_limit(100000),
             f"veltrane-data: {spool}: the file size limit is reached{told}"),
        ]
        for tmpdir, limit, message in cases:
            with self.subTest(tmpdir=tmpdir):
                result = subprocess.run(
                    [TOOL, "plot", "DAY.DAT", "--constants", "VTCONS.CON", "--channels", "0-16",
                     "--balance", "-o", "out.png"], cwd=self.dir, capture_output=True,
                    env=dict(os.environ, TMPDIR=tmpdir), preexec_fn=limit)
                self.assertEqual((result.returncode, result.stderr.decode()), (1, message))
                self.assertFalse(os.path.exists(os.path.join(self.dir, "out.png")))
                self.assertEqual(os.listdir(spool), [])
        self.assertTrue(self.plot("ONE.DAT", "svg", ["--channels", "0-16"], tmpdir=missing))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
