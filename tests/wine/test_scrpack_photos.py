#!/usr/bin/env python3
"""scrpack.exe and the phone photo formats. The Windows build carries none of the HEIC/AVIF, WebP and
JPEG XL libraries, so it must say so for each such file: `init` names it with the reason and leaves
it out of the manifest, and `build` refuses an item of that format with the same reason, while the
JPEG beside them builds."""

import subprocess
import tempfile
from pathlib import Path

from harness import WineTestCase, main

# file, the Debian encoder that makes it from {in}, what scrpack.exe must say it lacks
PHOTOS = [
    ("IMG_0001.heic", ["heif-enc", "-q", "80", "-o", "{out}", "{in}"], "HEIC/AVIF"),
    ("IMG_0002.avif", ["convert", "{in}", "-quality", "80", "{out}"], "HEIC/AVIF"),
    ("IMG_0003.webp", ["cwebp", "-quiet", "{in}", "-o", "{out}"], "WebP"),
    ("IMG_0004.jxl", ["cjxl", "{in}", "{out}"], "JPEG XL"),
]


class ScrpackPhotoFormatsTest(WineTestCase):
    def setUp(self):
        super().setUp()
        self.s.state.scratch.mkdir(parents=True, exist_ok=True)
        self.folder = Path(tempfile.mkdtemp(prefix="phone-", dir=self.s.state.scratch))
        self.phone = self.folder / "phone"
        self.phone.mkdir()
        source = self.folder / "source.png"
        subprocess.run(["convert", "-size", "48x32", "gradient:orange-teal", str(source)], check=True)
        subprocess.run(["convert", str(source), str(self.phone / "IMG_0000.jpg")], check=True)
        for name, command, _ in PHOTOS:
            args = [str(source) if a == "{in}" else str(self.phone / name) if a == "{out}" else a for a in command]
            subprocess.run(args, check=True, capture_output=True)

    def scrpack(self, *args):
        return self.s.run(self.s.bin("scrpack"), list(args), timeout=120)

    def test_init_and_build_say_which_formats_this_build_lacks(self):
        manifest = self.folder / "screensaver.toml"
        init = self.scrpack("init", self.s.windows_path(self.phone), "-o", self.s.windows_path(manifest))
        self.assertEqual(init.returncode, 0, init.stdout + init.stderr)
        for name, _, lacking in PHOTOS:
            self.assertIn(f"passed over {name}: this scrpack was built without {lacking} support", init.stderr)
        text = manifest.read_text()
        self.assertIn('"phone/**/*.jpg"', text)
        for ext in ("heic", "avif", "webp", "jxl"):
            self.assertNotIn(f"*.{ext}", text)
        out = self.folder / "phone.scr"
        built = self.scrpack("build", self.s.windows_path(manifest), "-o", self.s.windows_path(out),
                             "--engine", self.s.windows_path(self.s.bin("saver")))
        self.assertEqual(built.returncode, 0, built.stdout + built.stderr)
        self.assertIn("1 items", built.stdout)

        for name, _, lacking in PHOTOS:
            one = self.folder / "one.toml"
            one.write_text(f'[saver]\ntitle = "One"\n[[item]]\nfile = "phone/{name}"\n')
            refused = self.scrpack("build", self.s.windows_path(one), "-o", self.s.windows_path(self.folder / "one.scr"),
                                   "--engine", self.s.windows_path(self.s.bin("saver")))
            self.assertNotEqual(refused.returncode, 0, refused.stdout)
            self.assertIn(f"built without {lacking} support", refused.stderr)


if __name__ == "__main__":
    main()
