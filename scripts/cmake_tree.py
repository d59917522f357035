#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What the CMake files say of the project, read from their text: the libraries and programs they
define, the source files each lists and the project's libraries each links. The CMake files are
those the root's add_subdirectory reaches, outside tests/ and bench/. The checks of the link graph
and of the includes share it."""

import os
import re

LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "LINK_PUBLIC", "LINK_PRIVATE",
                 "LINK_INTERFACE_LIBRARIES", "debug", "optimized", "general"}
TARGET_KEYWORDS = {"STATIC", "SHARED", "MODULE", "OBJECT", "INTERFACE", "EXCLUDE_FROM_ALL",
                   "WIN32", "MACOSX_BUNDLE", "PUBLIC", "PRIVATE"}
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
    """The libraries and programs the CMake files define, their sources and what each links."""

    def __init__(self, root):
        self.root = root
        self.libraries = {}  # name: the folder of its CMakeLists.txt
        self.programs = {}
        self.links = {}  # target: [(item, the CMakeLists.txt naming it)]
        self.sources = {}  # path from the root: the target listing it
        self._read("")
        for target in self.links:
            self.links[target] = [(item, where) for item, where in self.links[target]
                                  if item in self.libraries]

    def linked(self, target):
        """The project's libraries a target links, directly or through the libraries it links."""
        found = set()
        waiting = [target]
        while waiting:
            for item, _ in self.links.get(waiting.pop(), []):
                if item not in found:
                    found.add(item)
                    waiting.append(item)
        return found

    def owner(self, path):
        """The target a file (a path from the root) belongs to, or None: the target listing it, the
        one listing the source beside a header, or else the one target defined in its folder or
        the nearest folder above it that defines any."""
        stem, _ = os.path.splitext(path)
        for candidate in (path, stem + ".cpp"):
            if candidate in self.sources:
                return self.sources[candidate]
        folder = os.path.dirname(path)
        while True:
            defined = [target for kind in (self.libraries, self.programs)
                       for target, where in kind.items() if where == folder]
            if defined:
                return defined[0] if len(defined) == 1 else None
            if not folder:
                return None
            folder = os.path.dirname(folder)

    def _read(self, folder):
        listfile = os.path.join(folder, "CMakeLists.txt")
        with open(os.path.join(self.root, listfile), encoding="utf-8") as file:
            text = file.read()
        found = commands(text)
        # A variable stands for every value any set() of this file gives it (each branch's).
        values = {}
        for name, arguments in found:
            if name == "set" and arguments:
                values.setdefault(arguments[0], []).extend(arguments[1:])
        for name, arguments in found:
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
                self._list_sources(first, folder, arguments[1:], values)
            elif name == "target_sources":
                self._list_sources(first, folder, arguments[1:], values)
            elif name == "target_link_libraries":
                items = [item for item in arguments[1:] if item not in LINK_KEYWORDS]
                self.links.setdefault(first, []).extend((item, listfile) for item in items)


    def _list_sources(self, target, folder, arguments, values):
        for argument in arguments:
            for source in values.get(argument[2:-1], []) if re.fullmatch(r"\$\{\w+\}", argument) \
                    else [argument]:
                if source in TARGET_KEYWORDS or "$" in source:
                    continue
                if source.startswith("${PROJECT_SOURCE_DIR}/"):
                    path = source[len("${PROJECT_SOURCE_DIR}/"):]
                else:
                    path = os.path.join(folder, source.replace("${CMAKE_CURRENT_SOURCE_DIR}/", ""))
                self.sources.setdefault(os.path.normpath(path), target)
