#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Checks that every include follows the link graph: a file of a library or program includes only
its own headers and those of the project's libraries it links, directly or through the libraries
it links. The CMake files say what links what and which files each target lists (see
cmake_tree.py); a header belongs to the target listing the source beside it, or else to the one
target of its folder or of the nearest folder above that has any.

  check-includes.py [ROOT]     (the tree this script is in by default)

Every C++ file outside tests/, bench/ and build/ is read. An include is followed when it names a
file of the tree, beside the including file or from the root (generated and system headers are
not); a file that belongs to no target is named too. Prints each stray include as
FILE:LINE: what includes what, and exits 1 when there is one."""

import os
import re
import sys

from cmake_tree import Project
from source_tree import cpp_files

SKIPPED_FOLDERS = ("tests", "bench", "build")
INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')


def included_file(root, including, name):
    """The file of the tree an include names, as a path from the root, or None."""
    for candidate in (os.path.join(os.path.dirname(including), name), name):
        candidate = os.path.normpath(candidate)
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def stray_includes(root):
    project = Project(root)
    found = []
    for path in cpp_files(root, SKIPPED_FOLDERS):
        owner = project.owner(path)
        if owner is None:
            found.append(f"{path}: belongs to no library or program of the CMake files")
            continue
        linked = project.linked(owner)
        with open(os.path.join(root, path), encoding="utf-8") as file:
            lines = file.read().split("\n")
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = included_file(root, path, match.group(1))
            if included is None:
                continue
            holder = project.owner(included)
            if holder is None:
                found.append(f"{path}:{number}: {owner} includes {included}, "
                             "which belongs to no library")
            elif holder != owner and holder not in linked:
                found.append(f"{path}:{number}: {owner} includes {included} of {holder}, "
                             "which it does not link")
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = stray_includes(root)
    for stray in found:
        print(stray)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
