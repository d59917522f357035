#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Checks that each folder's code is in the folder's namespace: veltrane:: and the folder's path,
"::" for "/", platform/ left out (platform/format: veltrane::format, channels/limits:
veltrane::channels::limits); the programs' folders under app/ speak veltrane::app, their
subfolders nested below it (app/data_tool/cli: veltrane::app::cli). A library in a folder below
another's may speak the namespace of the folder above (the channel layout is veltrane::channels),
but a folder has one namespace for all of its files.

  check-namespaces.py [ROOT]     (the tree this script is in by default)

Every C++ file outside tests/ and build/ is read: each namespace block it opens at the start of a
line that names veltrane, other than one holding only forward declarations of another folder's
types. Prints each difference and exits 1 when there is one."""

import os
import re
import sys

from source_tree import cpp_files

SKIPPED_FOLDERS = ("tests", "build")
OPENING = re.compile(r"namespace (veltrane(?:::\w+)*) \{$")
FORWARD_DECLARATION = re.compile(r"(class|struct|union|enum(?: class| struct)?) \w+( : [\w:]+)?;$")


def tree_files(root):
    """The C++ files of the tree by folder (paths from the root)."""
    found = {}
    for path in cpp_files(root, SKIPPED_FOLDERS):
        found.setdefault(os.path.dirname(path), []).append(os.path.basename(path))
    return found


def folder_namespaces(folder):
    """The folder's own namespace, then those of the folders above it it may speak instead."""
    parts = folder.split("/")
    if parts[0] == "platform":
        parts = parts[1:]
    if parts[0] == "app":  # app/PROGRAM/...
        parts = ["app"] + parts[2:]
    return ["::".join(["veltrane"] + parts[:count]) for count in range(len(parts), 0, -1)]


def opened_namespaces(lines):
    """The veltrane namespaces a file's blocks open, as (name, line number), forward declarations
    left out."""
    found = []
    for number, line in enumerate(lines):
        match = OPENING.match(line)
        if not match:
            continue
        name = match.group(1)
        end = next((at for at in range(number + 1, len(lines)) if lines[at].startswith("}")),
                   len(lines))
        body = [text.strip() for text in lines[number + 1:end]]
        body = [text for text in body if text and not text.startswith("//")]
        if body and all(FORWARD_DECLARATION.match(text) for text in body):
            continue
        found.append((name, number + 1))
    return found


def differences(root):
    found = []
    for folder, names in sorted(tree_files(root).items()):
        if not folder:
            continue
        allowed = folder_namespaces(folder)
        used = {}  # namespace: the files opening it
        for name in names:
            path = os.path.join(folder, name)
            with open(os.path.join(root, path), encoding="utf-8") as file:
                lines = file.read().split("\n")
            for namespace, number in opened_namespaces(lines):
                if namespace not in allowed:
                    above = f" (or a folder's above: {', '.join(allowed[1:])})" if allowed[1:] \
                        else ""
                    found.append(f"{path}:{number}: namespace {namespace}, not the folder's "
                                 f"{allowed[0]}{above}")
                else:
                    used.setdefault(namespace, []).append(name)
        if len(used) > 1:
            spoken = "; ".join(f"{namespace} in {', '.join(files)}"
                               for namespace, files in sorted(used.items()))
            found.append(f"{folder}/: more than one namespace ({spoken})")
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = differences(root)
    for difference in found:
        print(difference)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
