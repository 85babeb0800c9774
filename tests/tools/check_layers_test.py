#!/usr/bin/env python3
"""The layer check on small trees: what it must refuse, and what it must let through."""
import importlib.util
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no cache files in the source tree

HERE = os.path.dirname(os.path.abspath(__file__))
LOADER = importlib.util.spec_from_file_location(
    "check_layers", os.path.join(HERE, "..", "..", "tools", "check_layers.py"))
check_layers = importlib.util.module_from_spec(LOADER)
LOADER.loader.exec_module(check_layers)

# A sound tree: every arrow points down, the vocabulary header is used from below.
SOUND = {
    "app/Main.cpp": ["ui/View.h", "game/Loop.h", "platform/engine/Scene.h"],
    "ui/View.h": ["game/Loop.h", "services/Save.h", "online/Account.h"],
    "game/Config.h": ["platform/engine/Math.h"],
    "game/Loop.h": ["game/Config.h", "services/Save.h"],
    "services/Save.h": ["game/Config.h", "online/Account.h", "build_settings.h"],
    "online/Account.h": ["game/Config.h", "config/Table.h"],
    "config/Table.h": [],
    "platform/engine/Math.h": [],
    "platform/engine/Scene.h": ["platform/engine/Math.h", "Helper.h"],
    "platform/engine/Helper.h": [],
    "platform/uikit/Root.h": ["platform/engine/Scene.h"],
}


def run(extra, still_to_fold=frozenset()):
    """The problems the check finds in SOUND changed by `extra` (path -> its includes)."""
    tree = dict(SOUND, **extra)
    with tempfile.TemporaryDirectory() as src:
        for path, includes in tree.items():
            os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
            with open(os.path.join(src, path), "w", encoding="utf-8") as f:
                f.write("".join(f'#include "{i}"\n' for i in includes))
        problems, _ = check_layers.check(src, {"game/Config.h"}, set(still_to_fold))
        return problems


class CheckLayersTest(unittest.TestCase):
    def test_a_sound_tree_passes(self):
        self.assertEqual(run({}), [])

    def test_refused_trees(self):
        cases = [
            ("an arrow up", {"services/Save.cpp": ["ui/View.h"]},
             ["src/services/Save.cpp includes ui/View.h: services may not include ui",
              "circle between folders: game -> services -> ui -> game"]),
            ("the platform using the vocabulary", {"platform/engine/Log.h": ["game/Config.h"]},
             ["src/platform/engine/Log.h includes game/Config.h: platform/engine may not include game",
              "circle between folders: game -> platform/engine -> game"]),
            ("a vocabulary header that is not a leaf",
             {"game/Config.h": ["platform/engine/Math.h", "services/Save.h"]},
             ["src/game/Config.h includes services/Save.h: a vocabulary header may include "
              "only the standard library and platform/"]),
            ("a circle among the platform's folders", {"platform/engine/Math.h": ["platform/uikit/Root.h"]},
             ["circle between folders: platform/engine -> platform/uikit -> platform/engine"]),
            ("an include from outside src", {"ui/Other.cpp": ["vendor/sdk.h"]},
             ["src/ui/Other.cpp:1 includes vendor/sdk.h, which is not under src/"]),
        ]
        for name, extra, want in cases:
            with self.subTest(name):
                self.assertEqual(run(extra), want)

    def test_arrows_still_to_fold_pass_while_they_exist(self):
        up = ("src/online/Account.cpp", "ui/View.h")
        self.assertEqual(run({"online/Account.cpp": ["ui/View.h"]}, {up}), [])
        self.assertEqual(run({}, {up}),
                         ["src/online/Account.cpp no longer includes ui/View.h: take it off STILL_TO_FOLD"])

    def test_the_game_tree_passes(self):
        problems, _ = check_layers.check(os.path.join(HERE, "..", "..", "src"))
        self.assertEqual(problems, [])


if __name__ == "__main__":
    sys.exit(unittest.main())
