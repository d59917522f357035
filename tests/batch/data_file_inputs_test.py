#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""veltrane-data on the inputs an archive holds: `info` against the records read independently
(numpy over the raw bytes), gzip-compressed files read through zlib, and damaged files (cut short,
empty, compressed) warned of, or refused under --strict by every command that reads data.

Usage: data_file_inputs_test.py VELTRANE-DATA CONSTANTS.CON
"""
import gzip
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

TOOL, CONSTANTS = sys.argv[1], sys.argv[2]
RECORDS = 1500
RECORD = 270
UNDATED = [7, 700]          # records whose date is blanked
CLOCK_JUMP = 900            # the run clock steps 600 s more before this record


def run(directory, *arguments, stdin=None):
    return subprocess.run([TOOL, *arguments], cwd=directory, capture_output=True, stdin=stdin)


def raw_records(path):
    """The header fields of every record, read straight from the bytes."""
    data = np.fromfile(path, dtype=np.uint8)
    whole = len(data) // RECORD * RECORD
    records = data[:whole].reshape(-1, RECORD)
    text = lambda start, end: [bytes(r[start:end]).decode("cp437") for r in records]
    return {
        "date": text(0, 10), "time": text(10, 18), "comment": text(18, 98),
        "clock": records[:, 98:102].copy().view("<i4").ravel(),
    }


def iso(date, time):
    return f"{date[6:10]}-{date[0:2]}-{date[3:5]}T{time}"


class DataFileInputs(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="veltrane-inputs-")
        shutil.copy(CONSTANTS, cls.path("VTCONS.CON"))
        made = run(cls.dir, "simulate", "SIM.DAT", "--records", str(RECORDS), "--seed", "5",
                   "--constants", "VTCONS.CON")
        assert made.returncode == 0, made.stderr
        data = bytearray(open(cls.path("SIM.DAT"), "rb").read())
        for record in UNDATED:
            data[(record - 1) * RECORD:(record - 1) * RECORD + 10] = b" " * 10
        for record in range(CLOCK_JUMP, RECORDS + 1):
            at = (record - 1) * RECORD + 98
            clock = int.from_bytes(data[at:at + 4], "little", signed=True) + 600
            data[at:at + 4] = clock.to_bytes(4, "little", signed=True)
        cls.write("R.DAT", bytes(data))
        cls.write("R.DAT.gz", gzip.compress(bytes(data)))
        cls.write("CUT.DAT", bytes(data[:RECORD * 10 + 100]))
        cls.write("EMPTY.DAT", b"")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    @classmethod
    def path(cls, name):
        return os.path.join(cls.dir, name)

    @classmethod
    def write(cls, name, data):
        with open(cls.path(name), "wb") as file:
            file.write(data)

    def info(self, *arguments):
        result = run(self.dir, "info", "--json", *arguments)
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout)

    def test_info_tells_what_the_records_hold(self):
        raw = raw_records(self.path("R.DAT"))
        [info] = self.info("R.DAT")
        dated = [n for n in range(RECORDS) if n + 1 not in UNDATED]
        self.assertEqual(info["file"], "R.DAT")
        self.assertEqual(info["records"], RECORDS)
        self.assertEqual(info["first"], {"record": 1, "timestamp": iso(raw["date"][0], raw["time"][0])})
        last = dated[-1]
        self.assertEqual(info["last"], {"record": last + 1,
                                        "timestamp": iso(raw["date"][last], raw["time"][last])})
        self.assertEqual(info["undated"], len(UNDATED))
        self.assertEqual(info["first_undated"], UNDATED[0])
        self.assertEqual(info["first_elapsed_seconds"], int(raw["clock"][0]))
        self.assertEqual(info["last_elapsed_seconds"], int(raw["clock"][-1]))
        steps, counts = np.unique(np.diff(raw["clock"]), return_counts=True)
        self.assertEqual(info["elapsed_step"], int(steps[np.argmax(counts)]))
        self.assertEqual(info["other_steps"], RECORDS - 1 - int(counts.max()))
        self.assertEqual(info["other_steps"], 1)
        comments = [c.rstrip(" \0") for c in raw["comment"]]
        starts = [{"record": n + 1, "text": comments[n]} for n in range(RECORDS)
                  if n == 0 or raw["comment"][n] != raw["comment"][n - 1]]
        self.assertGreater(len(starts), 3)
        self.assertEqual(info["comments"], starts)
        self.assertEqual((info["partial_bytes"], info["compressed"]), (0, False))

    def test_info_of_several_files_and_as_text(self):
        infos = self.info("R.DAT", "CUT.DAT", "EMPTY.DAT", "R.DAT.gz")
        self.assertEqual([i["records"] for i in infos], [RECORDS, 11, 0, RECORDS])
        self.assertEqual([i["partial_bytes"] for i in infos], [0, 100, 0, 0])
        self.assertEqual([i["compressed"] for i in infos], [False, False, False, True])
        self.assertEqual(infos[3]["comments"], infos[0]["comments"])
        text = run(self.dir, "info", "R.DAT", "CUT.DAT")
        self.assertEqual(text.returncode, 0)
        self.assertEqual(text.stderr, b"")
        out = text.stdout.decode()
        self.assertIn("R.DAT: 1500 records\n", out)
        self.assertIn("CUT.DAT: 11 records\n", out)
        self.assertIn("partial bytes: 100\n", out)

    def test_info_goes_on_past_a_file_that_fails_and_says_so(self):
        result = run(self.dir, "info", "NONE.DAT", "R.DAT")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, b"veltrane-data: NONE.DAT: File not found\n")
        self.assertIn(b"R.DAT: 1500 records", result.stdout)

    def test_compressed_files_and_streams_read_as_the_plain_file(self):
        for command in (["dump"], ["replay", "--constants", "VTCONS.CON", "--csv", "-"]):
            with self.subTest(command=command[0]):
                plain = run(self.dir, command[0], "R.DAT", *command[1:])
                self.assertEqual(plain.returncode, 0)
                packed = run(self.dir, command[0], "R.DAT.gz", *command[1:])
                self.assertEqual((packed.returncode, packed.stderr), (0, b""))
                self.assertEqual(packed.stdout, plain.stdout)
                with open(self.path("R.DAT.gz"), "rb") as stdin:
                    piped = run(self.dir, command[0], "-", *command[1:], stdin=stdin)
                self.assertEqual((piped.returncode, piped.stderr), (0, b""))
                self.assertEqual(piped.stdout, plain.stdout)

    def test_a_compressed_file_cut_short_is_refused(self):
        packed = open(self.path("R.DAT.gz"), "rb").read()
        self.write("HALF.DAT.gz", packed[:len(packed) // 2])
        result = run(self.dir, "replay", "HALF.DAT.gz", "--constants", "VTCONS.CON",
                     "--csv", "half.csv")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr,
                         b"veltrane-data: HALF.DAT.gz: the compressed data ends too soon\n")
        self.assertFalse(os.path.exists(self.path("half.csv")))

    def test_bytes_after_the_compressed_data_are_told_and_damage_names_only_the_input(self):
        packed = open(self.path("R.DAT.gz"), "rb").read()
        self.write("TAIL.DAT.gz", packed + b"junk!")
        tail = run(self.dir, "dump", "TAIL.DAT.gz")
        self.assertEqual(tail.returncode, 0, tail.stderr)
        self.assertEqual(tail.stderr, b"veltrane-data: warning: TAIL.DAT.gz: 5 bytes after the "
                                      b"compressed data are no gzip data and are not read\n")
        self.assertEqual(tail.stdout, run(self.dir, "dump", "R.DAT.gz").stdout)
        damaged = bytearray(packed)
        damaged[len(damaged) // 2] ^= 0xFF
        self.write("BAD.DAT.gz", bytes(damaged))
        with open(self.path("BAD.DAT.gz"), "rb") as stdin:
            for result in (run(self.dir, "dump", "BAD.DAT.gz"), run(self.dir, "dump", "-", stdin=stdin)):
                self.assertEqual(result.returncode, 1)
                self.assertIn(b": the compressed data is damaged (", result.stderr)
                self.assertNotIn(b"<fd:", result.stderr)

    def test_damaged_inputs_warn_and_strict_refuses_them(self):
        commands = {
            "dump": ["dump", "{}", "-o", "out.csv"],
            "replay": ["replay", "{}", "--constants", "VTCONS.CON", "--csv", "out.csv"],
            "plot": ["plot", "{}", "--constants", "VTCONS.CON", "--channels", "13",
                     "--elapsed", "-o", "out.svg"],
            "stats": ["stats", "{}", "--constants", "VTCONS.CON", "-o", "out.csv"],
            "info": ["info", "{}", "-o", "out.txt"],
        }
        damaged = {
            "CUT.DAT": (b"veltrane-data: warning: CUT.DAT: 2800 bytes is not a whole number of "
                        b"270-byte records; the last record is read with zeros\n",
                        b"veltrane-data: CUT.DAT: 2800 bytes is not a whole number of "
                        b"270-byte records\n"),
            "EMPTY.DAT": (b"veltrane-data: warning: EMPTY.DAT: holds no records\n",
                          b"veltrane-data: EMPTY.DAT: holds no records\n"),
            "R.DAT.gz": (b"", b"veltrane-data: R.DAT.gz: the file is gzip-compressed, not a "
                              b"data file as the program writes\n"),
        }
        for name, (warning, refusal) in damaged.items():
            for command, arguments in commands.items():
                with self.subTest(file=name, command=command):
                    arguments = [a.replace("{}", name) for a in arguments]
                    lenient = run(self.dir, *arguments)
                    # An empty file plots nothing: refused with or without --strict.
                    if not (command == "plot" and name == "EMPTY.DAT"):
                        self.assertEqual(lenient.returncode, 0, lenient.stderr)
                        if command != "info":
                            self.assertEqual(lenient.stderr, warning)
                    for output in ("out.csv", "out.svg", "out.txt"):
                        if os.path.exists(self.path(output)):
                            os.remove(self.path(output))
                    strict = run(self.dir, *arguments, "--strict")
                    self.assertEqual(strict.returncode, 1)
                    self.assertEqual(strict.stderr, refusal)
                    self.assertEqual(sorted(set(os.listdir(self.dir)) & {"out.csv", "out.svg",
                                                                         "out.txt"}), [])

    def test_strict_refuses_a_compressed_stream(self):
        with open(self.path("R.DAT.gz"), "rb") as stdin:
            result = run(self.dir, "dump", "-", "--strict", stdin=stdin)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, b"veltrane-data: standard input: the input is "
                                        b"gzip-compressed, not a data file as the program writes\n")

    def test_times_select_records_in_info(self):
        raw = raw_records(self.path("R.DAT"))
        since, until = iso(raw["date"][99], raw["time"][99]), iso(raw["date"][199], raw["time"][199])
        [info] = self.info("R.DAT", "--since", since, "--until", until)
        self.assertEqual(info["records"], 101)
        self.assertEqual(info["first"], {"record": 100, "timestamp": since})
        self.assertEqual(info["last"], {"record": 200, "timestamp": until})


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
