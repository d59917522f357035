#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""scripts/check-link-graph.py on a small tree of its own: silent where the architecture guide agrees with the
CMake files, and naming each difference where it does not."""

import os
import sys
import unittest

from tree_fixture import run_on_tree

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "scripts", "check-link-graph.py")

CMAKE = {
    "CMakeLists.txt": "add_subdirectory(base)\nadd_subdirectory(top)\nadd_subdirectory(tests)\n",
    "base/CMakeLists.txt": "# the bottom (a comment with add_library(veltrane_fake) in it)\n"
                           "add_library(veltrane_base base.cpp)\n"
                           "add_subdirectory(layout)\n",
    "base/layout/CMakeLists.txt": "add_library(veltrane_base_layout INTERFACE)\n",
    "top/CMakeLists.txt": "add_library(veltrane_top\n  top.cpp \"odd )name.cpp\")\n"
                          "target_link_libraries(veltrane_top PUBLIC veltrane_base\n"
                          "  PRIVATE veltrane_base_layout ZLIB::ZLIB)\n"
                          "add_executable(tool main.cpp)\n"
                          "target_link_libraries(tool PRIVATE veltrane_top)\n",
    "tests/CMakeLists.txt": "add_library(veltrane_test_support INTERFACE)\n",
}

TABLE = """| folder | what it holds |
| --- | --- |
| `base/` | the bottom |
| `base/layout/` | a header |
| `top/` | the top |
| `tests/`, `doc/` | tests, documents |
"""

GRAPH = """base, base/layout      nothing (a header)
top                    base,
                       the base layout (zlib)
tool                   top
"""


def guide(table=TABLE, graph=GRAPH):
    return f"# t\n\n## What the tree holds\n\n{table}\nLinked one way:\n\n```\n{graph}```\n\n## Next\n"


class CheckLinkGraph(unittest.TestCase):
    def check(self, text):
        return run_on_tree(SCRIPT, {**CMAKE, "doc/architecture.md": text})

    def test_a_guide_that_agrees_passes(self):
        self.assertEqual(self.check(guide()), (0, []))

    def test_each_difference_is_named(self):
        cases = [
            ("a library without its line",
             GRAPH.replace("base, base/layout ", "base              "),
             TABLE,
             ["doc/architecture.md, the link graph: no line for veltrane_base_layout "
              "(base/layout/CMakeLists.txt)"]),
            ("a link CMake does not make",
             GRAPH.replace("tool                   top", "tool                   top, base"),
             TABLE,
             ['doc/architecture.md, the link graph: "tool" links "base" on its line; the CMake files do '
              "not link it"]),
            ("a link CMake makes left out",
             GRAPH.replace(",\n                       the base layout", ""),
             TABLE,
             ['doc/architecture.md, the link graph: "top" links veltrane_base_layout in '
              "top/CMakeLists.txt; its line does not say so"]),
            ("a library below one that links it",
             "top                    base, the base layout\n"
             "base, base/layout      nothing\ntool                   top\n",
             TABLE,
             ['doc/architecture.md, the link graph: "top" links "base", which does not stand above it',
              'doc/architecture.md, the link graph: "top" links "the base layout", which does not stand '
              "above it"]),
            ("a name that is no library",
             GRAPH + "gone                   nothing\n",
             TABLE,
             ['doc/architecture.md, the link graph: "gone" is no library or program of the CMake files']),
            ("a library's folder without its row",
             GRAPH,
             TABLE.replace("| `base/layout/` | a header |\n", ""),
             ["doc/architecture.md, the tree: no row for base/layout/, the folder of veltrane_base_layout"]),
            ("a row for a folder there is not",
             GRAPH,
             TABLE + "| `old/` | moved away |\n",
             ["doc/architecture.md, the tree: a row for old/, which is no folder"]),
        ]
        for what, graph, table, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.check(guide(table, graph)), (1, expected))

    def test_a_guide_without_the_section_fails(self):
        self.assertEqual(self.check("# t\n"),
                         (1, ['doc/architecture.md, no section "## What the tree holds"']))


if __name__ == "__main__":
    unittest.main()
