#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""scripts/check-includes.py on a small tree of its own: silent while every include follows the
link graph, and naming the file, the line and the two libraries of an include that does not."""

import os
import sys
import unittest

from tree_fixture import run_on_tree

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "scripts", "check-includes.py")

TREE = {
    "CMakeLists.txt": "add_subdirectory(base)\nadd_subdirectory(top)\nadd_subdirectory(side)\n"
                      "add_subdirectory(tests)\n",
    "base/CMakeLists.txt": "add_library(veltrane_base base.cpp)\n",
    "base/base.h": "#pragma once\n",
    "base/base.cpp": '#include "base/base.h"\n',
    "base/base_test_only.h": "#pragma once\n",  # no source beside it: the folder's
    "top/CMakeLists.txt": "if(UNIX)\n  set(HOST unix_part.cpp)\nelse()\n  set(HOST other_part.cpp)\n"
                          "endif()\nadd_library(veltrane_top top.cpp ${HOST})\n"
                          "target_link_libraries(veltrane_top PUBLIC veltrane_base)\n"
                          "add_executable(tool main.cpp)\n"
                          "target_link_libraries(tool PRIVATE veltrane_top)\n",
    "top/top.h": '#pragma once\n#include "base/base.h"\n',
    "top/top.cpp": '#include "top/top.h"\n\n#include <vector>\n#include "generated.h"\n',
    "top/unix_part.cpp": '#include "top.h"\n',
    "top/other_part.cpp": '#include "base/base_test_only.h"\n',
    "top/main.cpp": '#include "base/base.h"\n#include "top/top.h"\n',  # base through top
    "side/CMakeLists.txt": "add_library(veltrane_side side.cpp)\n",
    "side/side.cpp": "// links nothing\n",
    "tests/CMakeLists.txt": "add_executable(base_test base_test.cpp)\n",
    "tests/base_test.cpp": '#include "side/side.h"\n',  # tests are not read
}


class CheckIncludes(unittest.TestCase):
    def check(self, changed):
        return run_on_tree(SCRIPT, {**TREE, **changed})

    def test_includes_along_the_links_pass(self):
        self.assertEqual(self.check({}), (0, []))

    def test_each_stray_include_is_named(self):
        cases = [
            ("a library includes one that links it",
             {"base/base.cpp": '#include "base/base.h"\n#include "top/top.h"\n'},
             ["base/base.cpp:2: veltrane_base includes top/top.h of veltrane_top, "
              "which it does not link"]),
            ("a header includes a library beside its own",
             {"top/top.h": '#pragma once\n#include "side/side.h"\n', "side/side.h": ""},
             ["top/top.h:2: veltrane_top includes side/side.h of veltrane_side, "
              "which it does not link"]),
            ("a source a variable lists",
             {"top/other_part.cpp": '#include "side/side.h"\n', "side/side.h": ""},
             ["top/other_part.cpp:1: veltrane_top includes side/side.h of veltrane_side, "
              "which it does not link"]),
            ("a file no target holds",
             {"loose/loose.h": "#pragma once\n",
              "side/side.cpp": '#include "loose/loose.h"\n'},
             ["loose/loose.h: belongs to no library or program of the CMake files",
              "side/side.cpp:1: veltrane_side includes loose/loose.h, which belongs to no "
              "library"]),
        ]
        for what, changed, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.check(changed), (1, expected))


if __name__ == "__main__":
    unittest.main()
