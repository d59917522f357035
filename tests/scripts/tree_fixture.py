# SPDX-License-Identifier: MIT
"""The house checks' fixture: a small tree of files written to a temporary folder, and one of the
checks run on it as the tests run it, by path with the tree's root as its argument."""

import os
import subprocess
import sys
import tempfile


def run_on_tree(script, files):
    """Writes `files` (path under the root -> text) and runs `script` on them: its status and
    the lines of its standard output."""
    with tempfile.TemporaryDirectory() as root:
        for name, content in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(root, name), "w", encoding="utf-8") as file:
                file.write(content)
        run = subprocess.run([sys.executable, script, root], capture_output=True, text=True,
                             check=False)
    return run.returncode, run.stdout.splitlines()
