#!/usr/bin/env python3
"""The installer's link label under Wine: a web address reaches the shell's http handler (a bare
"www." host with its scheme put in front, so no program named like it runs), and a record text that
names a program on the machine is never handed to the shell. A recording program (urlrecord) is the
http handler."""

import tempfile
import time
from pathlib import Path

from browser_recorder import Recorder, register_address_handler
from harness import WineTestCase, main, wait_for
from setup_fixture import control, make_installer, patch_installer

# Written by scrpack, then replaced in the installer's record by a text scrpack would refuse.
PLACEHOLDER = "https://placeholder.example/" + "x" * 70


class SetupLink(WineTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        folder = Path(tempfile.mkdtemp(prefix="setup-link-", dir=cls.s.state.scratch))
        cls.handler = Recorder(cls.s.bin("urlrecord"), folder / "handler" / "urlrecord.exe")
        cls.restore_handler = register_address_handler(cls.s, cls.handler)

    @classmethod
    def tearDownClass(cls):
        cls.restore_handler()
        super().tearDownClass()

    def setUp(self):
        super().setUp()
        self.handler.log.unlink(missing_ok=True)

    def click_link(self, installer: Path, title: str):
        """Starts the installer in its own folder and clicks the wizard's link label."""
        process = self.s.start(installer, cwd=installer.parent)
        wizard = self.s.inspect(title=f"{title} Setup", timeout=30)
        self.s.click_control(control(wizard, "Link"))
        return process

    def test_web_addresses_reach_the_http_handler(self):
        for n, (link, opened) in enumerate([("https://example.org/setup", "https://example.org/setup"),
                                            ("www.example.org/setup", "http://www.example.org/setup")]):
            with self.subTest(link=link):
                self.handler.log.unlink(missing_ok=True)
                title = f"Link Test {n}"
                installer = make_installer(self.s, title, {"link": link})
                # Programs named like the address in the current folder: a bare host handed to the
                # shell is looked up as a file first.
                decoys = [Recorder(self.s.bin("urlrecord"), installer.parent / "www.example.org" / name)
                          for name in ("setup.exe", "setup")]
                process = self.click_link(installer, title)
                wait_for(lambda: self.handler.calls() or any(d.calls() for d in decoys), timeout=20,
                         what="the address handed on")
                time.sleep(1.0)
                self.assertEqual([d.calls() for d in decoys], [[], []], "a program named like the address ran")
                self.assertEqual(self.handler.calls(), [[opened]])
                process.kill()

    def test_a_text_naming_a_program_is_never_handed_on(self):
        program = self.s.windows_path(self.handler.path)
        self.assertLessEqual(len(program), len(PLACEHOLDER), "the scratch folder's path is too long for the record")
        installer = make_installer(self.s, "Link Danger", {"link": PLACEHOLDER})
        raw = program.encode("cp1252")
        patch_installer(installer, PLACEHOLDER.encode(), raw + b"\0" * (len(PLACEHOLDER) - len(raw)), 1)
        process = self.click_link(installer, "Link Danger")
        time.sleep(2.0)
        self.assertEqual(self.handler.calls(), [], "the recorder's own path was run")
        self.assertTrue(process.running, "the wizard stays")
        process.kill()


if __name__ == "__main__":
    main()
