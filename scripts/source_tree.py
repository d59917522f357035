#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The C++ files of the tree, which the checks of the includes and of the namespaces both read."""

import os


def cpp_files(root, skipped_folders):
    """The .cpp and .h files as sorted paths from the root, outside the skipped top folders and
    hidden ones."""
    found = []
    for folder, subfolders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        if relative == ".":
            subfolders[:] = [name for name in subfolders
                             if name not in skipped_folders and not name.startswith(".")]
            relative = ""
        found += [os.path.join(relative, name) for name in files
                  if name.endswith((".cpp", ".h"))]
    return sorted(found)
