#!/usr/bin/env python3
"""The harness itself: what programs see of the session (screen, sound, fonts, pointer, command
line, working folder, exit code), registry access, screen capture and run() time limits."""

import json
import subprocess
import tempfile
from pathlib import Path

from harness import Image, WineTestCase, main

TEST_KEY = r"HKCU\Software\SaverHarnessTest"


class HarnessTest(WineTestCase):
    def probe(self, args=(), **kwargs):
        result = self.s.run(self.s.bin("sysprobe"), args, **kwargs)
        self.assertEqual(result.stderr.strip(), "", "sysprobe wrote to stderr")
        return result, json.loads(result.stdout)

    def test_programs_see_the_configured_session(self):
        _, probe = self.probe()
        self.assertEqual(probe["screen"], [1024, 768])
        self.assertEqual(probe["monitors"], 1)
        self.assertEqual([(m["rect"], m["primary"]) for m in probe["monitor_rects"]], [([0, 0, 1024, 768], True)])
        # The private asoundrc's null device: without it Wine reports no sound output at all.
        self.assertGreaterEqual(probe["wave_out_devices"], 1)
        # Tahoma and Marlett come from the fonts path set in the registry, the rest from the
        # replacements; unset, all of them fall back to another face.
        self.assertEqual(probe["fonts"], {face: face for face in probe["fonts"]})
        self.assertEqual(set(probe["fonts"]), {"Tahoma", "Marlett", "Arial", "Times New Roman", "Courier New"})

    def test_arguments_working_folder_and_exit_code_pass_through(self):
        args = ["plain", "with space", 'quote"inside', "back\\slash\\", "\u00fcn\u00efc\u00f6d\u00e9 \u6f22\u5b57", "",
                "--exit", "42"]
        result, probe = self.probe(args, cwd=self.s.drive_c / "users")
        self.assertEqual(probe["args"], args)
        self.assertEqual(result.returncode, 42)
        self.assertEqual(probe["cwd"], "C:\\users")
        self.assertEqual(self.s.posix_path(probe["cwd"]), self.s.drive_c / "users")

        with tempfile.TemporaryDirectory(dir=self.s.state.scratch) as folder:
            _, probe = self.probe(cwd=folder)
            self.assertEqual(probe["cwd"], self.s.windows_path(folder))

    def test_pointer_follows_xdotool(self):
        for x, y in [(321, 234), (1000, 10)]:
            self.s.mouse_move(x, y)
            self.assertEqual(self.probe()[1]["cursor"], [x, y])

    def test_registry_round_trip(self):
        values = [
            ("", "REG_SZ", "default value"),
            ("text", "REG_SZ", 'quote " back \\ \u00fc \U0001F600 line\nbreak'),
            ('name "with" \\ odd', "REG_SZ", ""),
            ("expand", "REG_EXPAND_SZ", "%TEMP%\\x"),
            ("count", "REG_DWORD", 0xFFFFFFFE),
            ("big", "REG_QWORD", 2**40 + 5),
            ("blob", "REG_BINARY", bytes(range(0, 256, 3))),
            ("list", "REG_MULTI_SZ", ["one", "two words", "\u6f22"]),
        ]
        self.s.reg_delete_key(TEST_KEY)
        self.addCleanup(self.s.reg_delete_key, TEST_KEY)
        self.assertIsNone(self.s.reg_values(TEST_KEY))
        self.assertIsNone(self.s.reg_read(TEST_KEY, "count"))

        for name, type_name, data in values:
            self.s.reg_write(TEST_KEY, name, type_name, data)
        self.s.reg_write(TEST_KEY + r"\Sub", "inner", "REG_SZ", "not a value of the parent")
        self.assertEqual(self.s.reg_values(TEST_KEY), {name: (type_name, data) for name, type_name, data in values})
        self.assertEqual(self.s.reg_read(TEST_KEY + r"\Sub", "inner"), "not a value of the parent")

        # Wine's own reg.exe sees the same value.
        query = self.s.run("reg", ["query", TEST_KEY, "/v", "count"])
        self.assertIn("0xfffffffe", query.stdout.lower())

        self.s.reg_delete_value(TEST_KEY, "count")
        self.assertIsNone(self.s.reg_read(TEST_KEY, "count"))
        self.assertEqual(self.s.reg_read(TEST_KEY, "big"), 2**40 + 5)
        self.s.reg_delete_key(TEST_KEY)
        self.assertIsNone(self.s.reg_values(TEST_KEY + r"\Sub"))

    def test_screenshot_and_grab_show_the_same_screen(self):
        png = Path(self.s.state.scratch) / "harness-screen.png"
        self.s.screenshot(png)
        self.addCleanup(png.unlink, missing_ok=True)
        from_file = Image.load(png)
        self.assertEqual((from_file.width, from_file.height), (1024, 768))
        self.assertEqual(from_file.data, self.s.grab().data)

    def test_run_kills_a_program_that_overruns(self):
        with self.assertRaises(subprocess.TimeoutExpired):
            self.s.run(self.s.bin("hello_window"), timeout=3)
        self.assertTrue(self.s.window_gone(title="Hello Window", hidden=True, timeout=10))


if __name__ == "__main__":
    main()
