#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""veltrane-data plot's pages checked on the pictures: every word inside the page and no two
traces of a panel alike (more than it can tell apart refused), joules in seen under joules out,
every legend entry in the SVG's text layer, a page too small refused with the size it needs (which
then draws), text scaled for large pages, PNG to standard output.

Usage: plot_layout_test.py VELTRANE-DATA CONSTANTS.CON
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

TOOL, CONSTANTS = sys.argv[1], sys.argv[2]
SVG = "{http://www.w3.org/2000/svg}"
FOURTEEN = "0,1,2,3,4,5,6,7,8,9,10,11,12,13"


def run(directory, *arguments, check=True):
    result = subprocess.run([TOOL, *arguments], cwd=directory, capture_output=True)
    if check and result.returncode != 0:
        raise AssertionError(result.stderr.decode())
    return result


class Page:
    """An SVG page as its text layer and its traces' strokes."""

    def __init__(self, path):
        root = ElementTree.parse(path).getroot()
        self.width = float(root.get("width").removesuffix("pt"))
        self.height = float(root.get("height").removesuffix("pt"))
        self.texts = []
        # The text layer is laid out as the drawing is, scaled up with it to the page.
        scale = 1.0
        for group in root.iter(SVG + "g"):
            found = re.fullmatch(r"scale\(([0-9.]+)\)", group.get("transform") or "")
            if found and group.get("fill-opacity") == "0":
                scale = float(found[1])
        for text in root.iter(SVG + "text"):
            self.texts.append({"text": text.text or "", "x": float(text.get("x")) * scale,
                               "y": float(text.get("y")) * scale,
                               "size": float(text.get("font-size")) * scale,
                               "length": float(text.get("textLength")) * scale,
                               "vertical": text.get("transform") is not None})
        self.strokes = [path.get("style") for path in root.iter(SVG + "path")
                        if "stroke-linejoin:round" in (path.get("style") or "")]

    def words(self):
        return [t["text"] for t in self.texts]

    def outside(self):
        """The texts that leave the page."""
        out = []
        for t in self.texts:
            if t["vertical"]:
                box = (t["x"] - t["size"], t["y"] - t["length"], t["x"] + t["size"] * 0.3, t["y"])
            else:
                box = (t["x"], t["y"] - t["size"], t["x"] + t["length"], t["y"] + t["size"] * 0.3)
            if box[0] < 0 or box[1] < 0 or box[2] > self.width or box[3] > self.height:
                out.append(t)
        return out


class PlotLayout(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="veltrane-plot-layout-")
        shutil.copy(CONSTANTS, os.path.join(cls.dir, "VTCONS.CON"))
        run(cls.dir, "simulate", "R.DAT", "--records", "600", "--seed", "4", "--constants",
            "VTCONS.CON")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def plot(self, name, *arguments):
        run(self.dir, "plot", "R.DAT", "--constants", "VTCONS.CON", *arguments, "-o", name)
        return Page(os.path.join(self.dir, name))

    def test_every_word_is_inside_the_page(self):
        cases = [
            ("--channels", FOURTEEN, "--overlay"),
            ("--channels", FOURTEEN, "--overlay", "--size", "640x400"),
            ("--channels", "13,64", "--balance", "--size", "640x560"),
            ("--channels", "13", "--balance", "--comments", "--size", "400x520"),
            ("--channels", "13,64,1", "--elapsed", "--size", "360x640"),
        ]
        for arguments in cases:
            with self.subTest(arguments=" ".join(arguments)):
                page = self.plot("p.svg", *arguments)
                self.assertEqual(page.outside(), [])

    def test_every_legend_entry_is_in_the_text_layer(self):
        for size in ("1000x400", "640x480"):
            with self.subTest(size=size):
                page = self.plot("o.svg", "--channels", FOURTEEN, "--overlay", "--size", size)
                words = page.words()
                for channel in range(14):
                    self.assertTrue(any(re.search(rf"\bch{channel}\b", w) for w in words),
                                    f"no legend entry for ch{channel}")
        page = self.plot("b.svg", "--channels", "13,64", "--balance", "--size", "640x560")
        for entry in ("joules in", "joules out", "in - out"):
            self.assertIn(entry, page.words())

    def test_each_trace_of_a_panel_is_drawn_its_own_way(self):
        page = self.plot("d.svg", "--channels", "0-20", "--overlay", "--size", "1000x600")
        traces = [s for s in page.strokes if "stroke-width:1;" in s]
        self.assertEqual(len(traces), 21)
        self.assertEqual(len(set(traces)), 21)
        page = self.plot("d.svg", "--channels", "0-43", "--overlay", "--size", "1000x600")
        traces = [s for s in page.strokes if "stroke-width:1;" in s]
        self.assertEqual(len(set(traces)), 44)
        refused = run(self.dir, "plot", "R.DAT", "--constants", "VTCONS.CON", "--channels",
                      "0-44", "--overlay", "-o", "r.svg", check=False)
        self.assertEqual(refused.returncode, 1)
        self.assertEqual(refused.stderr.decode(),
                         "veltrane-data: --overlay: one panel tells 44 traces apart, not 45: "
                         "draw them without --overlay, or in more plots\n")
        self.assertFalse(os.path.exists(os.path.join(self.dir, "r.svg")))

    def test_joules_in_shows_where_joules_out_lies_on_it(self):
        page = self.plot("b.svg", "--channels", "13", "--balance")
        joules_in = "stroke:rgb(75.294118%,12.54902%,12.54902%)"
        joules_out = "stroke:rgb(12.54902%,25.098039%,75.294118%)"
        styles = {colour: [s for s in page.strokes if colour in s and "stroke-width:1;" in s]
                  for colour in (joules_in, joules_out)}
        self.assertTrue(styles[joules_out])
        self.assertTrue(all("stroke-dasharray" in s for s in styles[joules_out]))
        self.assertTrue(styles[joules_in])
        self.assertFalse(any("stroke-dasharray" in s for s in styles[joules_in]))

    def test_text_scales_with_a_large_page(self):
        small = self.plot("small.svg", "--channels", "13,64", "--size", "1000x600")
        large = self.plot("large.svg", "--channels", "13,64", "--size", "3000x1800", "--scale",
                          "3")
        self.assertEqual((large.width, large.height), (3000, 1800))
        self.assertEqual(large.outside(), [])
        self.assertEqual(large.words(), small.words())
        for a, b in zip(small.texts, large.texts):
            self.assertAlmostEqual(b["size"], 3 * a["size"], places=1)

    def test_value_axes_are_named_with_their_units(self):
        def named(*arguments):
            page = self.plot("y.svg", *arguments)
            return [t["text"] for t in page.texts if t["vertical"]]
        limits = os.path.join(self.dir, "VTCONS.LIM")
        shutil.copy(os.path.splitext(CONSTANTS)[0] + ".LIM", limits)
        try:
            self.assertEqual(named("--channels", "13,64"), ["TCELL [K]", "PIN [W]"])
            self.assertEqual(named("--channels", "13,11", "--overlay"), ["[K]"])
            self.assertEqual(named("--channels", "13,64", "--overlay"), [])
        finally:
            os.remove(limits)
        self.assertEqual(named("--channels", "13,64", "--balance"), ["TCELL", "PIN", "J"])

    def test_a_page_too_small_is_refused_with_the_size_it_needs(self):
        result = run(self.dir, "plot", "R.DAT", "--constants", "VTCONS.CON", "--channels",
                     "13,64", "--balance", "--size", "360x300", "-o", "s.pdf", check=False)
        self.assertEqual(result.returncode, 1)
        message = result.stderr.decode()
        needed = re.search(r"it needs at least (\d+) x (\d+)", message)
        self.assertIsNotNone(needed, message)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "s.pdf")))
        size = f"{needed[1]}x{needed[2]}"
        page = self.plot("s.svg", "--channels", "13,64", "--balance", "--size", size)
        self.assertEqual(page.outside(), [])
        for entry in ("joules in", "joules out", "in - out"):
            self.assertIn(entry, page.words())

    def test_png_to_standard_output(self):
        for arguments in (["--format", "png"], ["--format", "png", "-o", "-"]):
            with self.subTest(arguments=arguments):
                result = run(self.dir, "plot", "R.DAT", "--constants", "VTCONS.CON",
                             "--channels", "13", *arguments)
                self.assertEqual(result.stdout[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual(result.stderr, b"")
        self.assertFalse(os.path.exists(os.path.join(self.dir, "-")))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
