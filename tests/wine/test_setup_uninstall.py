#!/usr/bin/env python3
"""The uninstaller under Wine: after an installation, Yes removes the saver file, readme, shortcuts,
group folder, uninstall entry and that title's settings (not another title's), and the cleanup copy
deletes the uninstaller and says so; No removes nothing; "-delfile" with a missing file ends; a
title with a double quote gets no success message; flags that are off leave same-named entries of
others alone."""

import shutil

from harness import WineTestCase, find_control, main, wait_for
from setup_fixture import APPLICATION_TITLE, UNINSTALL_KEY, make_installer, user_folder

SETTINGS = r"HKCU\Software\Lumivista"


class Uninstaller(WineTestCase):
    def install(self, title, exe_name, setup=None, record_title=None):
        """Installs silently to C:\\<title>; `setup` changes [setup] keys (None drops one);
        `record_title` replaces the title in the installer's record afterwards (same length), for
        titles that scrpack refuses as a file name."""
        keys = {"file_name": exe_name + ".scr", "base_directory": "C:\\" + title, "sub_directory": "",
                "readme": "readme.txt", "desktop_shortcut": True, **(setup or {})}
        installer = make_installer(self.s, title, {k: v for k, v in keys.items() if v is not None},
                                   texts={"readme.txt": b"Read me\n"})
        if record_title is not None:
            data = installer.read_bytes()
            tail = len(data) - 930
            at = data.index(title.encode("latin-1"), tail)
            installer.write_bytes(data[:at] + record_title.encode("latin-1") + data[at + len(title):])
        result = self.s.run(installer, ["/S"], timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)
        folder = self.s.drive_c / title
        self.assertTrue((folder / (exe_name + ".scr")).is_file())
        return folder, folder / ("uninstall " + exe_name + ".exe")

    def test_yes_removes_everything_of_that_title(self):
        folder, uninstaller = self.install("Gone Test", "GoneTest")
        self.s.reg_write(SETTINGS + "\\Gone Test", "Seconds", "REG_DWORD", 5)
        self.s.reg_write(SETTINGS + "\\Gone Test\\PlayList", "Count", "REG_DWORD", 1)
        self.s.reg_write(SETTINGS + "\\Other Title", "Seconds", "REG_DWORD", 7)
        programs = user_folder(self.s, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs")
        self.assertTrue((programs / "Gone Test" / "Readme.lnk").exists())

        process = self.s.start(uninstaller)
        question = self.s.inspect(title="Gone Test Uninstall", cls="#32770", timeout=30)
        self.assertIn("Are you sure you want to remove Gone Test and it's components?",
                      [c["text"] for c in question["controls"]])
        self.s.click_control(find_control(question, text="&Yes"))
        self.assertEqual(process.wait(timeout=30), 0)

        done = self.s.inspect(title=APPLICATION_TITLE, cls="#32770", timeout=60)
        self.assertIn("Gone Test has been successfully removed from your computer.",
                      [c["text"] for c in done["controls"]])
        self.assertTrue(wait_for(lambda: not uninstaller.exists(), timeout=30, what="the uninstaller deleted"))
        self.s.click_control(find_control(done, text="OK"))

        self.assertEqual(sorted(p.name for p in folder.iterdir()), [])  # the folder itself stays
        self.assertFalse((programs / "Gone Test").exists())
        self.assertFalse((user_folder(self.s, "Desktop") / "Preview Gone Test.lnk").exists())
        self.assertIsNone(self.s.reg_read(UNINSTALL_KEY + "\\Gone Test", "DisplayName"))
        self.assertEqual(self.s.reg_values(SETTINGS + "\\Gone Test"), {})
        self.assertIsNone(self.s.reg_read(SETTINGS + "\\Gone Test\\PlayList", "Count"))
        self.assertEqual(self.s.reg_read(SETTINGS + "\\Other Title", "Seconds"), 7)

    def test_a_second_uninstall_says_the_saver_was_not_found(self):
        folder, uninstaller = self.install("Twice Test", "Twice")
        spare = self.s.state.scratch / "twice-uninstaller.exe"
        shutil.copyfile(uninstaller, spare)
        self.confirm(uninstaller, "Twice Test")
        done = self.s.inspect(title=APPLICATION_TITLE, cls="#32770", timeout=60)
        self.assertIn("Twice Test has been successfully removed from your computer.",
                      [c["text"] for c in done["controls"]])
        self.s.click_control(find_control(done, text="OK"))
        self.assertTrue(self.s.window_gone(title=APPLICATION_TITLE, cls="#32770", timeout=20))

        self.confirm(spare, "Twice Test")
        again = self.s.inspect(title=APPLICATION_TITLE, cls="#32770", timeout=60)
        self.assertIn("Twice Test was not found on this computer. Nothing was removed.",
                      [c["text"] for c in again["controls"]])
        self.s.click_control(find_control(again, text="OK"))
        self.assertTrue(wait_for(lambda: not spare.exists(), timeout=30, what="the second uninstaller deleted"))

    def test_no_removes_nothing(self):
        folder, uninstaller = self.install("Kept Test", "KeptTest")
        process = self.s.start(uninstaller)
        question = self.s.inspect(title="Kept Test Uninstall", cls="#32770", timeout=30)
        self.s.click_control(find_control(question, text="&No"))
        self.assertEqual(process.wait(timeout=30), 0)
        self.assertTrue((folder / "KeptTest.scr").is_file())
        self.assertTrue(uninstaller.is_file())
        self.assertEqual(self.s.reg_read(UNINSTALL_KEY + "\\Kept Test", "DisplayName"), "Kept Test")

    def test_delfile_with_a_missing_file_ends_at_once(self):
        result = self.s.run(self.s.bin("setup"), ["-delfile", "C:\\no-such-uninstaller.exe"], timeout=30)
        self.assertEqual(result.returncode, 0)
        self.assertFalse([w for w in self.s.windows() if w["title"] == APPLICATION_TITLE and w["visible"]])

    def confirm(self, uninstaller, title):
        process = self.s.start(uninstaller)
        question = self.s.inspect(title=title + " Uninstall", cls="#32770", timeout=30)
        self.s.click_control(find_control(question, text="&Yes"))
        self.assertEqual(process.wait(timeout=30), 0)

    def test_a_title_with_a_double_quote_gets_no_success_message(self):
        # The title goes into the cleanup copy's quoted message argument; its quote ends the quoting
        # early, the blank after it splits the message, the copy gets more than four arguments and
        # stays silent, but it still deletes the uninstaller.
        title = 'Joe"s Saver'
        folder, uninstaller = self.install("JoeXs Saver", "JoeSaver",
                                           {"programs_group": False, "desktop_shortcut": False, "readme": None},
                                           record_title=title)
        self.assertEqual(self.s.reg_read(UNINSTALL_KEY + "\\" + title, "DisplayName"), title)
        self.confirm(uninstaller, title)
        self.assertTrue(wait_for(lambda: not uninstaller.exists(), timeout=30, what="the uninstaller deleted"))
        boxes = []
        try:
            boxes.append(self.s.inspect(title=APPLICATION_TITLE, cls="#32770", timeout=5))
        except AssertionError:
            pass
        for box in boxes:
            self.s.click_control(find_control(box, text="OK"))
        self.assertEqual([[c["text"] for c in box["controls"]] for box in boxes], [])
        self.assertEqual(sorted(p.name for p in folder.iterdir()), [])
        self.assertIsNone(self.s.reg_read(UNINSTALL_KEY + "\\" + title, "DisplayName"))

    def test_flags_off_leave_same_named_entries_alone(self):
        title = "Flagless Test"
        folder, uninstaller = self.install(title, "Flagless", {
            "uninstall_entry": False, "programs_group": False, "desktop_shortcut": False})
        # Entries of the same names that this installation did not make.
        programs = user_folder(self.s, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs")
        group = programs / title
        group.mkdir()
        self.addCleanup(shutil.rmtree, group, True)
        for name in ("Preview " + title + ".lnk", "Readme.lnk", "Uninstall " + title + ".lnk"):
            (group / name).write_bytes(b"not ours")
        desktop_link = user_folder(self.s, "Desktop") / ("Preview " + title + ".lnk")
        desktop_link.write_bytes(b"not ours")
        self.addCleanup(desktop_link.unlink, True)
        self.s.reg_write(UNINSTALL_KEY + "\\" + title, "DisplayName", "REG_SZ", "Another program")
        self.addCleanup(self.s.reg_delete_key, UNINSTALL_KEY + "\\" + title)

        self.confirm(uninstaller, title)
        done = self.s.inspect(title=APPLICATION_TITLE, cls="#32770", timeout=60)
        self.assertIn(title + " has been successfully removed from your computer.",
                      [c["text"] for c in done["controls"]])
        self.s.click_control(find_control(done, text="OK"))
        self.assertEqual(sorted(p.name for p in folder.iterdir()), [])
        self.assertEqual(sorted(p.name for p in group.iterdir()),
                         sorted(["Preview " + title + ".lnk", "Readme.lnk", "Uninstall " + title + ".lnk"]))
        self.assertTrue(desktop_link.exists())
        self.assertEqual(self.s.reg_read(UNINSTALL_KEY + "\\" + title, "DisplayName"), "Another program")


if __name__ == "__main__":
    main()
