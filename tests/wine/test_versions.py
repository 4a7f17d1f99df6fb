#!/usr/bin/env python3
"""One version everywhere: `scrpack --version`, the version resources of the shipped Windows
programs as the system reads them, the engine and installer versions `scrpack inspect` reads on its
own, and the About window's engine line (a screenshot of it is kept in the artifacts folder)."""

import json
import subprocess

from harness import WineTestCase, main
from saver_fixture import control, make_saver
from setup_fixture import inspect_json, make_installer

PRODUCT = "Picture Slideshow Screen Saver"
# Program -> the file description its version resource carries.
PROGRAMS = {
    "saver": "Picture slideshow screen saver",
    "setup": "Screensaver Setup",
    "scrpack": "Screen saver builder",
}


class VersionTest(WineTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        result = cls.s.run(cls.s.bin("scrpack"), ["--version"], timeout=60)
        assert result.returncode == 0, result.stderr
        name, _, cls.version = result.stdout.strip().partition(" ")
        assert name == "scrpack" and cls.version, result.stdout

    def test_version_is_semantic(self):
        parts = self.version.split(".")
        self.assertEqual(len(parts), 3, self.version)
        self.assertTrue(all(p.isdigit() for p in parts), self.version)

    def test_system_reads_the_same_version_from_every_program(self):
        for program, description in PROGRAMS.items():
            with self.subTest(program=program):
                result = self.s.run(self.s.bin("verinfo"), [self.s.windows_path(self.s.bin(program))], timeout=60)
                self.assertEqual(result.returncode, 0, result.stderr)
                info = json.loads(result.stdout)
                self.assertEqual(info["fileVersion"], self.version + ".0")
                self.assertEqual(info["productVersion"], self.version + ".0")
                self.assertEqual(info["strings"], {
                    "FileDescription": description, "FileVersion": self.version, "ProductVersion": self.version,
                    "ProductName": PRODUCT, "InternalName": program + ".exe",
                    "OriginalFilename": program + ".exe"})

    def test_inspect_names_the_engine_and_installer_versions(self):
        installer = make_installer(self.s, "Version Test", {"file_name": "Version Test.scr"})
        layout = inspect_json(self.s, installer)
        expected = {"version": self.version, "product": PRODUCT, "description": PROGRAMS["setup"]}
        self.assertEqual(layout["program"], expected)
        expected["description"] = PROGRAMS["saver"]
        self.assertEqual(layout["embedded_saver"]["engine"], expected)

        saver = make_saver(self.s, Title="Version Test")
        result = self.s.run(self.s.bin("scrpack"), ["inspect", self.s.windows_path(saver)], timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = [line.split(None, 2) for line in result.stdout.splitlines() if line.startswith("engine version")]
        self.assertEqual(lines, [["engine", "version", self.version]])

    def test_about_window_shows_the_engine_version(self):
        saver = make_saver(self.s, Title="Version Test", AboutText="Photographs of the coast")
        process = self.s.start(saver, ["/c"])
        window = self.s.inspect(title="Version Test", timeout=20)
        self.s.click_control(control(window, "btnAbout"))
        about = self.s.inspect(title="About", timeout=10)
        line = control(about, "AboutVersion")
        self.assertEqual((line["text"], line["visible"]), (f"Engine version {self.version}", True))
        # The package's own texts keep their places above it.
        self.assertEqual(control(about, "Text")["text"], "Photographs of the coast")

        folder = self.s.state.artifacts
        folder.mkdir(parents=True, exist_ok=True)
        full = self.s.screenshot(folder / "about-window-screen.png")
        r = about["rect"]
        subprocess.run(["convert", str(full), "-crop", f"{r['width']}x{r['height']}+{r['left']}+{r['top']}",
                        "+repage", str(folder / "about-window.png")], check=True)

        self.s.key("Escape")
        self.assertTrue(self.s.window_gone(title="About", timeout=10))
        self.s.close_window(title="Version Test")
        self.assertEqual(process.wait(timeout=15), 0)


if __name__ == "__main__":
    main()
