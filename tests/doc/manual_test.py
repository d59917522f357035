#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The manual against the tree. The program's messages it quotes are the program's own: each quote
of the table is in the manual, and each fixed piece of it is in the programs' sources. In a quote,
{braces} mark what the program fills in (a file name, a number), and | the joints of pieces it
makes in different places; the manual has the quote without them. And every file or folder of the
tree the manual names is there."""

import glob
import os
import re
import sys
import unittest

ROOT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
MANUAL = ["README.md", "CONTRIBUTING.md", "doc/*.md", "doc/*.scd"]
SOURCES = ["app", "batch", "board", "channels", "core", "dialogs", "display", "platform", "plot",
           "recording", "records", "replay", "settings", "simulate", "tables"]

QUOTES = [
    # The notice line and the status.
    "wrote {LEV.DAT} ({15 912} numbers)",
    "joule sum reset",
    "run ended|; {920601.dat}| closed at record {212}",
    "opened {RUN1.DAT} ({500}| records|)",
    "display interval {0 s}: no record is read",
    "outputs loaded:| {72 HTR1SET 4 V  73 ICSET 1E+30 V}| loaded as +10 V",
    "PlotChannel| does nothing in this program",
    "display interval {60 s} kept",
    "nothing stored: Tab to OK, then Enter",
    "{VTCONS.CON}, edited",
    "{920601.dat}  record {12} of {500}  {06-01-1992 08:12:00}  {Heater 1 set to 3.00 V}  constants "
    "{VTCONS.CON}",
    "past its last record ({500}): the values are zeros",
    "{920601.dat}: past its last record ({500}); values read as zero",
    "Esc or F9 ends gas tracking",
    "replaced {MYRIG.CON}; the old one is {MYRIG.BAK}",
    "ALARM |ch{13} {TCELL} = {1.72} {K}| (high {1.7})",
    "recording {RUN7.DAT}  {57} records written, {50} synced|  constants {VTCONS.CON}",
    "Lpt switched off; |the printer (|CUPS default queue|) answered: {lp: Error - No default "
    "destination.}",
    # Alerts and the questions of Change DisK.
    "{BAD.CON}:{101}: |Input past end of file",
    "{RIG1.LIM}:{7}: |channel {13} comes twice",
    "{RUN7.DAT}: |Disk full|: recording stopped; the {57} records written before are kept",
    # The Modbus board's alerts.
    "board {modbus:10.0.0.7:502}: |reading |input registers |{0-63}|: the module answered: "
    "|{Illegal data address}",
    "no answer within {1}| s|, {3}| tries| ({Connection refused})",
    "{VTCONS.CON}: |channel {13}: plot colour {1E+09}: Overflow",
    "New File Name",
    "Enter Y if OK",
    "Hit enter after replacing disk",
    "Power Change-Seconds",
    # The recording and the files behind the alerts.
    "{920601.dat}: |another program is recording into it; nothing is recorded here",
    "{RUN7.DAT}: |the file size limit is reached|: recording stopped; ",
    "{PART.DAT}: |is a directory|; |no data file is open: Output/Floppy On/Off or Run/Start Run "
    "opens one",
    "Overflow|: the |{display interval}| must lie within |-32768 to 32767|; |{display interval 60 s}| "
    "kept",
    " bytes is not a whole number of |270|-byte records; the last record is read with zeros",
    # veltrane-data.
    "{5} bytes after the compressed data are no gzip data and are not read",
    "veltrane-data: |{X.DAT}: |is the input {X.DAT} itself; an output must not replace what it "
    "reads",
    "veltrane-data: |{RUN4.DAT}: |File not found",
    "veltrane-data: {RUN5.DAT}: {290} bytes is not a whole number of {270}-byte records",
    "a page of {360} x {300} is too small for its {3} panel(s) with their titles and legends: it "
    "needs at least {360} x {380}",
    "{/tmp}: |Disk full| (plot spools the points of a long run there; TMPDIR names |another "
    "directory)",
    "the compressed data ends too soon",
    '"{abc}" is read as {0}',
    "is a directory",
    "a loop of symbolic links",
]


def flat(text):
    return re.sub(r"\s+", " ", text)


# A raw string, a string, a character, a line comment, a block comment.
TOKEN = re.compile(r'R"([^(\s]*)\((.*?)\)\1"' r'|"((?:\\.|[^"\\\n])*)"' r"|'(?:\\.|[^'\\\n])*'"
                   r"|//[^\n]*|/\*.*?\*/", re.S)


def literals(code):
    """The string literals of C++ code, each on a line of its own: what the program can say, not
    what its comments say."""
    found = []
    for match in TOKEN.finditer(code):
        if match.group(2) is not None:
            found.append(match.group(2))
        elif match.group(3) is not None:
            found.append(match.group(3).replace('\\"', '"'))
    return "\n".join(found)


def read(patterns, root):
    texts = []
    for pattern in patterns:
        for name in sorted(glob.glob(os.path.join(root, pattern), recursive=True)):
            with open(name, encoding="utf-8") as file:
                texts.append(file.read())
    return "\n".join(texts)


class QuotedMessages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.manual = flat(read(MANUAL, ROOT))
        cls.sources = literals(read([f"{folder}/**/*.cpp" for folder in SOURCES] +
                                    [f"{folder}/**/*.h" for folder in SOURCES], ROOT))

    def test_each_quote_is_in_the_manual_and_its_fixed_pieces_in_the_sources(self):
        for quote in QUOTES:
            with self.subTest(quote):
                self.assertTrue(flat(re.sub(r"[{}|]", "", quote)) in self.manual,
                                "the manual no longer quotes it: mend the table")
                for piece in re.split(r"\{[^}]*\}|\|", quote):
                    if len(piece.strip()) >= 3:
                        self.assertTrue(piece in self.sources,
                                        f'the program does not say "{piece}": mend the manual')


class TreePaths(unittest.TestCase):
    def test_every_path_the_manual_names_in_the_tree_is_there(self):
        folders = {name for name in os.listdir(ROOT) if os.path.isdir(os.path.join(ROOT, name))}
        for pattern in MANUAL:
            for name in sorted(glob.glob(os.path.join(ROOT, pattern))):
                with open(name, encoding="utf-8") as file:
                    text = file.read()
                for path in re.findall(r"`([A-Za-z0-9_.-]+/[A-Za-z0-9_./-]*)`", text):
                    if path.split("/")[0] not in folders or path.startswith("build/"):
                        continue
                    with self.subTest(f"{os.path.relpath(name, ROOT)}: {path}"):
                        self.assertTrue(os.path.exists(os.path.join(ROOT, path)),
                                        "no such file or folder: mend the manual")


if __name__ == "__main__":
    unittest.main()
