#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Checks the architecture guide's "What the tree holds" against the CMake files: its table has a row for the
folder of every library, and only for folders there are; its link graph has a line for every
library, and each line names exactly the project's libraries the CMake files link to it, every one
of them on a line above.

  check-link-graph.py [ROOT]     (the tree this script is in by default)

The CMake files are those the root's add_subdirectory reaches, outside tests/ and bench/. In the
graph a line is "NAMES  LINKS": names separated by commas, two spaces or more, then the libraries
they link, "nothing", or either followed by a note in parentheses (external libraries, what the
link is for); an indented line goes on with the links of the line above. A library is written as
its CMake name without "veltrane_", each "_" as a space or "/" ("channel layout", "tables/hdf5"),
"the " in front allowed; a program by its own name.
Prints each difference and exits 1 when there is one."""

import os
import re
import sys

GUIDE = os.path.join("doc", "architecture.md")
SECTION = "## What the tree holds"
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


def guide_section(guide):
    lines = guide.split("\n")
    if SECTION not in lines:
        return None
    start = lines.index(SECTION) + 1
    end = next((n for n in range(start, len(lines)) if lines[n].startswith("## ")), len(lines))
    return lines[start:end]


def tree_folders(section):
    """The folders the table's rows name in their first cell."""
    folders = []
    for line in section:
        if line.startswith("| `"):
            first_cell = line.split("|")[1]
            folders += [name.rstrip("/") for name in re.findall(r"`([^`]+)`", first_cell)]
    return folders


def graph_lines(section):
    """The graph's lines as (names, links): the first block of the section between ``` lines."""
    fences = [n for n, line in enumerate(section) if line.startswith("```")]
    if len(fences) < 2:
        return None
    lines = []
    for line in section[fences[0] + 1:fences[1]]:
        if not line.strip():
            continue
        if line[0].isspace() and lines:  # more of the line above's links
            names, links = "", line.strip()
        else:
            parts = re.split(r"\s{2,}", line.strip(), maxsplit=1)
            names, links = parts[0], parts[1] if len(parts) > 1 else ""
        links = re.sub(r"\([^)]*\)", "", links).strip()
        linked = [] if links == "nothing" else [name.strip() for name in links.split(",")]
        linked = [name for name in linked if name]
        if names:
            lines.append(([name.strip() for name in names.split(",")], linked))
        else:
            lines[-1][1].extend(linked)
    return lines


def target_of(name, project):
    if name.startswith("the "):
        name = name[len("the "):]
    if name in project.programs:
        return name
    return "veltrane_" + re.sub(r"[ /]", "_", name)


def differences(root):
    project = Project(root)
    with open(os.path.join(root, GUIDE), encoding="utf-8") as file:
        section = guide_section(file.read())
    if section is None:
        return [f'no section "{SECTION}"']
    found = []

    folders = tree_folders(section)
    for folder in folders:
        if not os.path.isdir(os.path.join(root, folder)):
            found.append(f"the tree: a row for {folder}/, which is no folder")
    for library, folder in sorted(project.libraries.items()):
        if folder not in folders:
            found.append(f"the tree: no row for {folder}/, the folder of {library}")

    lines = graph_lines(section)
    if lines is None:
        return found + ["the link graph: no block between ``` lines in the section"]
    line_of = {}
    for number, (names, _) in enumerate(lines):
        for name in names:
            target = target_of(name, project)
            if target not in project.libraries and target not in project.programs:
                found.append(f'the link graph: "{name}" is no library or program of the CMake files')
            elif target in line_of:
                found.append(f'the link graph: "{name}" stands on two lines')
            else:
                line_of[target] = number
    for library in sorted(project.libraries):
        if library not in line_of:
            found.append(f"the link graph: no line for {library} "
                         f"({project.libraries[library] or '.'}/CMakeLists.txt)")

    for names, linked in lines:
        for name in names:
            target = target_of(name, project)
            if target not in line_of:
                continue
            said = {target_of(link, project): link for link in linked}
            made = dict(project.links.get(target, []))
            for link, listfile in sorted(made.items()):
                if link not in said:
                    found.append(f'the link graph: "{name}" links {link} in {listfile}; '
                                 "its line does not say so")
            for link, written in sorted(said.items()):
                if link not in made:
                    found.append(f'the link graph: "{name}" links "{written}" on its line; '
                                 "the CMake files do not link it")
                elif link in line_of and line_of[link] >= line_of[target]:
                    found.append(f'the link graph: "{name}" links "{written}", '
                                 "which does not stand above it")
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = differences(root)
    for difference in found:
        print(f"{GUIDE}, {difference}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
