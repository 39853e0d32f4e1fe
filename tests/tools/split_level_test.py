#!/usr/bin/env python3
"""scripts/split-level on copies of the data folder: the committed parts are exactly
what the tool makes of the joined monolithic scene, and a later monolithic file
with new roots splits without losing any of them."""
import filecmp
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
TOOL = os.path.join(ROOT, "scripts", "split-level")


def run(*args, data):
    return subprocess.run([sys.executable, TOOL, *args, "--data", data], capture_output=True, text=True, check=True)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


class SplitLevelTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp()
        self.data = os.path.join(self.work, "data")
        shutil.copytree(os.path.join(ROOT, "data"), self.data)
        self.mono = run("join", data=self.data).stdout

    def tearDown(self):
        shutil.rmtree(self.work)

    def write_monolithic(self, text):
        with open(os.path.join(self.data, "scenes", "Camp.json"), "w", encoding="utf-8") as f:
            f.write(text)
        shutil.rmtree(os.path.join(self.data, "level"))

    def assert_same_tree(self, a, b):
        compared = filecmp.dircmp(a, b)
        self.assertEqual((compared.left_only, compared.right_only, compared.diff_files), ([], [], []), a)
        for sub in compared.common_dirs:
            self.assert_same_tree(os.path.join(a, sub), os.path.join(b, sub))

    def test_splitting_the_joined_scene_gives_the_committed_files_byte_for_byte_and_again_when_rerun(self):
        self.assertNotIn('"include"', self.mono)
        self.write_monolithic(self.mono)
        run("split", data=self.data)
        self.assert_same_tree(os.path.join(self.data, "level"), os.path.join(ROOT, "data", "level"))
        self.assertEqual(read(os.path.join(self.data, "scenes", "Camp.json")),
                         read(os.path.join(ROOT, "data", "scenes", "Camp.json")))
        run("split", data=self.data)  # on the scene in parts: joins first, same result
        self.assert_same_tree(os.path.join(self.data, "level"), os.path.join(ROOT, "data", "level"))

    def test_new_roots_go_to_the_part_their_name_or_neighbour_gives_with_a_warning_and_keep_their_place(self):
        scene = json.loads(self.mono)
        names = [o.get("name") for o in scene["objects"]]
        first = '{"name": "Splash", "components": []}'
        menu = '{"name": "HintsUI", "active": false, "children": [{"name": "Resume"}]}'
        text = self.mono.replace('"objects": [\n    ', '"objects": [\n    ' + first + ",\n    ", 1)
        ui = text.index('    {\n      "name": "UI"')
        text = text[:ui] + "    " + menu + ",\n" + text[ui:]
        self.write_monolithic(text)
        warnings = subprocess.run([sys.executable, TOOL, "split", "--data", self.data], capture_output=True,
                                  text=True, check=True).stderr
        self.assertIn('"Splash" is in no part; it goes to Services', warnings)
        self.assertIn('"HintsUI" is in no part; it goes to Interface', warnings)  # by its name
        self.assertIn(menu, read(os.path.join(self.data, "level", "Camp", "Interface.json")))
        joined = json.loads(run("join", data=self.data).stdout)
        expected = ["Splash"] + names[:names.index("UI")] + ["HintsUI"] + names[names.index("UI"):]
        self.assertEqual([o.get("name", "WorldEdge") for o in joined["objects"]],
                         [n or "WorldEdge" for n in expected])
        self.assertEqual(run("join", data=self.data).stdout, text.replace(
            '{"instance": "Level/WorldEdge"}', '{"instance": "Level/WorldEdge", "name": "WorldEdge"}'))

    def test_a_part_left_without_roots_loses_its_file(self):
        scene = self.mono.replace('"name": "Sound"', '"name": "Campfire"')
        self.write_monolithic(scene)
        os.makedirs(os.path.join(self.data, "level", "Camp"))
        with open(os.path.join(self.data, "level", "Camp", "Sound.json"), "w") as f:
            f.write('{"objects": []}\n')
        run("split", data=self.data)
        self.assertFalse(os.path.exists(os.path.join(self.data, "level", "Camp", "Sound.json")))
        self.assertIn('"name": "Campfire"', read(os.path.join(self.data, "level", "Camp", "Interface.json")))


if __name__ == "__main__":
    unittest.main()
