#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What the CMake files say of the project, read from their text: the libraries and programs they
define and the project's libraries each links. The CMake files are those the root's
add_subdirectory reaches, outside tests/ and bench/."""

import os
import re

LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "LINK_PUBLIC", "LINK_PRIVATE",
                 "LINK_INTERFACE_LIBRARIES", "debug", "optimized", "general"}
SKIPPED_FOLDERS = ("tests", "bench")


def commands(text):
    """The commands of a CMake file as (name, arguments), comments left out, quotes taken off."""
    found = []
    at = 0
    while True:
        start = re.compile(r"#\[(=*)\[|#[^\n]*|\"(?:\\.|[^\"\\])*\"|([A-Za-z_]\w*)\s*\(").search(
            text, at)
        if start is None:
            return found
        if start.group(0).startswith("#["):
            end = text.find("]" + start.group(1) + "]", start.end())
            at = len(text) if end < 0 else end
            continue
        if start.group(2) is None:  # a line comment or a stray string
            at = start.end()
            continue
        arguments, at = _arguments(text, start.end())
        found.append((start.group(2).lower(), arguments))


def _arguments(text, at):
    arguments = []
    depth = 0
    token = re.compile(r"\s+|#[^\n]*|\"((?:\\.|[^\"\\])*)\"|\(|\)|[^\s()#\"]+")
    while at < len(text):
        match = token.match(text, at)
        at = match.end()
        piece = match.group(0)
        if piece == "(":
            depth += 1
        elif piece == ")":
            if depth == 0:
                return arguments, at
            depth -= 1
        elif match.group(1) is not None:
            arguments.append(match.group(1))
        elif not piece.isspace() and not piece.startswith("#"):
            arguments.append(piece)
    return arguments, at


class Project:
    """The libraries and programs the CMake files define, and what each links."""

    def __init__(self, root):
        self.root = root
        self.libraries = {}  # name: the folder of its CMakeLists.txt
        self.programs = {}
        self.links = {}  # target: [(item, the CMakeLists.txt naming it)]
        self._read("")
        for target in self.links:
            self.links[target] = [(item, where) for item, where in self.links[target]
                                  if item in self.libraries]

    def _read(self, folder):
        listfile = os.path.join(folder, "CMakeLists.txt")
        with open(os.path.join(self.root, listfile), encoding="utf-8") as file:
            text = file.read()
        for name, arguments in commands(text):
            if not arguments:
                continue
            first = arguments[0]
            if name == "add_subdirectory":
                if first.startswith("${PROJECT_SOURCE_DIR}/"):
                    sub = os.path.normpath(first[len("${PROJECT_SOURCE_DIR}/"):])
                else:
                    sub = os.path.normpath(os.path.join(
                        folder, first.replace("${CMAKE_CURRENT_SOURCE_DIR}/", "")))
                if sub.split(os.sep)[0] not in SKIPPED_FOLDERS:
                    self._read(sub)
            elif name in ("add_library", "add_executable"):
                if "IMPORTED" in arguments or "ALIAS" in arguments:
                    continue
                kind = self.libraries if name == "add_library" else self.programs
                kind[first] = folder
            elif name == "target_link_libraries":
                items = [item for item in arguments[1:] if item not in LINK_KEYWORDS]
                self.links.setdefault(first, []).extend((item, listfile) for item in items)
