#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""scripts/check-namespaces.py on a small tree of its own: silent while each folder speaks its
namespace, and naming each file and folder that does not."""

import os
import sys
import unittest

from tree_fixture import run_on_tree

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "scripts", "check-namespaces.py")


def source(namespace, body="int F();"):
    return f"// x\nnamespace {namespace} {{\n\n{body}\n\n}}  // namespace {namespace}\n"


TREE = {
    "platform/format/number_text.h": source("veltrane::format"),
    "platform/format/number_text.cpp": '#include "x"\n\nnamespace {\n}\n' +
                                       source("veltrane::format"),
    "channels/limits/limits.h": source("veltrane::channels::limits"),
    "channels/layout/layout.h": source("veltrane::channels"),  # the folder above's
    "platform/machine/machine.h": source("veltrane::ui", "class Toolkit;\nstruct Theme;") +
                                  source("veltrane::machine"),  # a forward declaration
    "app/veltrane/main.cpp": "int main() {}\n",
    "app/veltrane/rig.h": source("veltrane::app"),
    "app/data_tool/cli/command.h": source("veltrane::app::cli"),
    "tests/format/number_text_test.cpp": source("veltrane::testing"),  # tests are not read
}


class CheckNamespaces(unittest.TestCase):
    def check(self, changed):
        return run_on_tree(SCRIPT, {**TREE, **changed})

    def test_folders_in_their_namespaces_pass(self):
        self.assertEqual(self.check({}), (0, []))

    def test_each_difference_is_named(self):
        cases = [
            ("another folder's namespace",
             {"platform/printer/printer.h": source("veltrane::io")},
             ["platform/printer/printer.h:2: namespace veltrane::io, not the folder's "
              "veltrane::printer"]),
            ("a subfolder's name without its folder's",
             {"platform/frontend/terminal/colors.h": source("veltrane::terminal")},
             ["platform/frontend/terminal/colors.h:2: namespace veltrane::terminal, not the "
              "folder's veltrane::frontend::terminal (or a folder's above: veltrane::frontend)"]),
            ("a program's code outside veltrane::app",
             {"app/veltrane/rig.h": source("veltrane::files")},
             ["app/veltrane/rig.h:2: namespace veltrane::files, not the folder's veltrane::app"]),
            ("more than forward declarations in another namespace",
             {"platform/machine/machine.h": source("veltrane::ui", "class Toolkit;\nint G();")},
             ["platform/machine/machine.h:2: namespace veltrane::ui, not the folder's "
              "veltrane::machine"]),
            ("two namespaces in one folder",
             {"channels/limits/alarms.h": source("veltrane::channels")},
             ["channels/limits/: more than one namespace (veltrane::channels in alarms.h; "
              "veltrane::channels::limits in limits.h)"]),
        ]
        for what, changed, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.check(changed), (1, expected))


if __name__ == "__main__":
    unittest.main()
