#!/usr/bin/env python3
"""The include-direction check: which includes it lets through and which it refuses."""

import importlib.machinery
import importlib.util
import pathlib
import subprocess
import sys
import tempfile
import unittest

REPO = pathlib.Path(__file__).resolve().parent.parent.parent
CHECK = REPO / "scripts" / "check_layers"
_loader = importlib.machinery.SourceFileLoader("check_layers", str(CHECK))
_spec = importlib.util.spec_from_loader("check_layers", _loader)
check_layers = importlib.util.module_from_spec(_spec)
_loader.exec_module(check_layers)


def tree(files):
    """A temporary folder holding src/ with the given files (path -> text)."""
    root = tempfile.TemporaryDirectory()
    for path, text in files.items():
        target = pathlib.Path(root.name) / "src" / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(text)
    return root


class CheckLayersTest(unittest.TestCase):
    def test_includes_are_judged_by_the_floors(self):
        # (including file, included header, allowed)
        cases = [
            ("geometry/a.h", "platform/math.h", True),
            ("geometry/a.cpp", "geometry/b.h", True),
            ("render/a.cpp", "geometry/b.h", True),
            ("app/a.h", "render/b.h", True),
            ("exercise/a.cpp", "app/b.h", True),
            ("screens/a.cpp", "exercise/b.h", True),
            ("screens/a.cpp", "minigames/b.h", True),
            ("minigames/a.cpp", "exercise/b.h", True),
            ("main.cpp", "screens/b.h", True),
            ("platform/sdl/a.cpp", "platform/b.h", True),
            ("platform/a.h", "geometry/b.h", False),
            ("platform/ui/a.h", "render/b.h", False),
            ("geometry/a.h", "render/b.h", False),
            ("geometry/a.h", "util/b.h", False),  # beside it
            ("util/a.cpp", "app/b.h", False),
            ("render/a.h", "app/b.h", False),
            ("app/a.h", "exercise/b.h", False),
            ("exercise/a.h", "screens/b.h", False),
            ("minigames/a.h", "screens/b.h", False),
            ("app/a.h", "nowhere/b.h", False),
        ]
        for source, header, allowed in cases:
            with self.subTest(source=source, header=header):
                with tree({source: f'#include <vector>\n#include "{header}"\n'}) as root:
                    problems = check_layers.check_tree(root)
                self.assertEqual(problems == [], allowed, problems)
                if not allowed:
                    self.assertIn(f"src/{source}:2:", problems[0])

    def test_a_bare_name_must_lie_beside_the_file(self):
        with tree({"render/a.cpp": '#include "a.h"\n', "render/a.h": ""}) as root:
            self.assertEqual(check_layers.check_tree(root), [])
        with tree({"render/a.cpp": '#include "b.h"\n'}) as root:
            self.assertEqual(len(check_layers.check_tree(root)), 1)

    def test_a_folder_or_file_without_a_floor_is_refused(self):
        with tree({"gadgets/a.h": "", "stray.cpp": ""}) as root:
            problems = check_layers.check_tree(root)
        self.assertEqual(len(problems), 2, problems)
        self.assertTrue(any("src/gadgets/ has no floor" in p for p in problems), problems)

    def test_the_script_fails_naming_every_wrong_way_include(self):
        files = {"geometry/a.h": '#include "render/b.h"\n', "util/c.cpp": '  # include "app/d.h"\n'}
        with tree(files) as root:
            run = subprocess.run([sys.executable, str(CHECK), "--root", root],
                                 capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("src/geometry/a.h:1", run.stdout)
        self.assertIn("src/util/c.cpp:1", run.stdout)
        self.assertIn("2 include(s) point the wrong way", run.stderr)

    def test_the_repository_keeps_its_floors(self):
        self.assertEqual(check_layers.check_tree(REPO), [])


if __name__ == "__main__":
    unittest.main()
