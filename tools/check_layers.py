#!/usr/bin/env python3
"""Checks that the includes between the folders of src/ point one way, top to bottom:

    app -> ui -> game -> services -> online -> config -> platform

A folder may include its own folder and any folder below it, never one above. Each
platform/X is a library of its own: the platform folders include no game folder and form no
circle among themselves. Prints one line per wrong arrow and per circle, and exits 1 when
there is any; `--table` prints how many includes run between each pair of folders.

Usage: check_layers.py [--table] [SRC_DIR]   (SRC_DIR defaults to the src/ beside tools/)
Only the standard library is used.
"""
import os
import re
import sys

# Top to bottom.
LAYERS = ["app", "ui", "game", "services", "online", "config", "platform"]

# Headers every game folder may include although they live in a higher one, with why. Each
# is a leaf: it includes only the standard library and platform/, so it hides no arrow.
VOCABULARY = {
    # Config: the game's constants, texts and shared enumerations. The layout keeps it with
    # the sand engine in game/, yet every subsystem speaks in its terms.
    "game/Config.h",
}

# Upward arrows of online/ that are still to be folded away, as exact (file, include) pairs.
# Each must still exist: take a pair off the list when its include goes.
STILL_TO_FOLD = set()

# Made by the build from src/build_settings.h.in; it includes nothing.
GENERATED = {"build_settings.h"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".in")


def folder_of(path):
    """The folder of a path under src/: its first part, or platform/X for the platform."""
    parts = path.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]


def layer_of(folder):
    """The folder's place in LAYERS (0 at the top), or None for a folder outside them."""
    top = folder.split("/")[0]
    return LAYERS.index(top) if top in LAYERS else None


def read_includes(src_dir):
    """Every quoted include under src_dir: (file relative to src_dir, line, include)."""
    found = []
    for root, dirs, files in os.walk(src_dir):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src_dir).replace(os.sep, "/")
            with open(full, encoding="utf-8", errors="replace") as f:
                for number, text in enumerate(f, 1):
                    m = INCLUDE.match(text)
                    if m:
                        found.append((rel, number, m.group(1)))
    return found


def resolve(src_dir, rel, include):
    """The included file relative to src_dir, as the compiler finds it: beside the including
    file first, then from src/. None for a file that is not under src/."""
    beside = os.path.normpath(os.path.join(os.path.dirname(rel), include)).replace(os.sep, "/")
    for candidate in (beside, include):
        if not candidate.startswith("..") and os.path.isfile(os.path.join(src_dir, candidate)):
            return candidate
    return None


def circles(graph):
    """One circle through each group of folders that reach each other, as a list of folders
    with the first repeated at the end."""
    found = []
    done = set()
    for start in sorted(graph):
        if start in done:
            continue
        group = {n for n in reachable(graph, start) if start in reachable(graph, n)}
        done |= group | {start}
        if len(group) > 1:
            found.append(path_back(graph, start, group))
    return found


def reachable(graph, start):
    seen, todo = set(), [start]
    while todo:
        for nxt in graph.get(todo.pop(), ()):
            if nxt not in seen:
                seen.add(nxt)
                todo.append(nxt)
    return seen


def path_back(graph, start, group):
    """The shortest way from start round to start within group."""
    previous, todo = {}, [start]
    while todo:
        node = todo.pop(0)
        for nxt in sorted(graph.get(node, ())):
            if nxt == start:
                path = [node]
                while path[-1] != start:
                    path.append(previous[path[-1]])
                return list(reversed(path)) + [start]
            if nxt in group and nxt not in previous:
                previous[nxt] = node
                todo.append(nxt)
    return [start, start]


def check(src_dir, vocabulary=VOCABULARY, still_to_fold=STILL_TO_FOLD):
    """(problems, counts): the lines to print, and the include count per pair of folders."""
    problems = []
    counts = {}
    graph = {}
    seen_to_fold = set()
    for rel, number, include in read_includes(src_dir):
        where = "src/" + rel
        target = resolve(src_dir, rel, include)
        if target is None:
            if include not in GENERATED:
                problems.append(f"{where}:{number} includes {include}, which is not under src/")
            continue
        src, dst = folder_of(rel), folder_of(target)
        if src is None or dst is None or src == dst:
            continue
        counts[(src, dst)] = counts.get((src, dst), 0) + 1
        if (where, include) in still_to_fold:
            seen_to_fold.add((where, include))
            continue
        src_layer, dst_layer = layer_of(src), layer_of(dst)
        if src_layer is None or dst_layer is None:
            problems.append(f"{where} includes {include}: {src} or {dst} is not a known layer")
            continue
        if target in vocabulary and src.split("/")[0] != "platform":
            continue
        graph.setdefault(src, set()).add(dst)
        if dst_layer < src_layer:
            problems.append(f"{where} includes {include}: {src} may not include {dst.split('/')[0]}")
    problems += vocabulary_problems(src_dir, vocabulary)
    for where, include in sorted(still_to_fold - seen_to_fold):
        problems.append(f"{where} no longer includes {include}: take it off STILL_TO_FOLD")
    for circle in circles(graph):
        problems.append("circle between folders: " + " -> ".join(circle))
    return problems, counts


def vocabulary_problems(src_dir, vocabulary):
    """A vocabulary header that includes anything but the standard library and platform/."""
    problems = []
    for header in sorted(vocabulary):
        path = os.path.join(src_dir, header)
        if not os.path.isfile(path):
            problems.append(f"src/{header} is on the vocabulary list but does not exist")
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            for text in f:
                m = INCLUDE.match(text)
                if m and not m.group(1).startswith("platform/"):
                    problems.append(f"src/{header} includes {m.group(1)}: a vocabulary header "
                                    "may include only the standard library and platform/")
    return problems


def main(argv):
    table = "--table" in argv
    args = [a for a in argv if a != "--table"]
    here = os.path.dirname(os.path.abspath(__file__))
    src_dir = args[0] if args else os.path.join(here, "..", "src")
    if not os.path.isdir(src_dir):
        print(f"check_layers: {src_dir} is not a folder", file=sys.stderr)
        return 2
    problems, counts = check(src_dir)
    if table:
        for (src, dst), n in sorted(counts.items()):
            print(f"{src:18} -> {dst:18} {n:4}")
    for line in problems:
        print(line)
    if problems:
        return 1
    print(f"layers: {sum(counts.values())} includes between folders, all pointing down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
