#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Checks the architecture guide's "What the tree holds" against the CMake files: its table has a
row for the folder of every library, and only for folders there are; its link graph has a line for
every library, and each line names exactly the project's libraries the CMake files link to it,
every one of them on a line above.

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

from cmake_tree import Project

GUIDE = os.path.join("doc", "architecture.md")
SECTION = "## What the tree holds"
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
