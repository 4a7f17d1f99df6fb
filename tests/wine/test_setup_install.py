#!/usr/bin/env python3
"""The installer under Wine, built by `scrpack setup`: the wizard's pages and buttons, what Install
writes (saver file, readme, uninstaller, uninstall entry, shortcuts), an unusable folder, the licence
page, the silent installation, the Flash control check and damaged installers."""

import struct

from harness import WineTestCase, find_control, main, wait_for
from setup_fixture import (APPLICATION_TITLE, CORRUPTED, DESKTOP_KEY, PROGRAMS, UNINSTALL_KEY, close_started_savers,
                           control, inspect_json, link_target, make_installer, patch_installer, user_folder,
                           windows_appearing)

NOT_IN_CODE_PAGE = ("The directory name holds characters that the uninstaller cannot store. "
                    "Please select a different directory.")

class SetupWizard(WineTestCase):
    def focus(self, window):
        """Keys go to the focused window: click the wizard's header first."""
        self.s.click_control(control(window, "lbDescription"))

    def open_wizard(self, installer, caption):
        process = self.s.start(installer)
        return process, self.s.inspect(title=caption, timeout=30)

    def wait_page(self, caption, title):
        def page():
            window = self.s.inspect(title=caption, timeout=10)
            return window if control(window, "lbTitle")["text"] == title else None
        return wait_for(page, timeout=60, what=f"the page {title!r}")

    def test_install_writes_everything_and_ends_on_finished(self):
        installer = make_installer(self.s, "Wine Test", {
            "file_name": "WineTest.scr", "base_directory": "<Program Files>", "sub_directory": "\\Wine Test\\",
            "link": "https://example.org/", "desktop_shortcut": True})
        layout = inspect_json(self.s, installer)
        self.assertEqual(layout["kind"], "installer")
        self.assertEqual(layout["record"]["Title"], "Wine Test")
        self.assertTrue(layout["embedded_saver"]["valid"])

        process, wizard = self.open_wizard(installer, "Wine Test Setup")
        self.assertEqual(control(wizard, "lbTitle")["text"], "Select Destination Directory")
        self.assertEqual(control(wizard, "btnNext")["text"], "Install")
        self.assertTrue(control(wizard, "btnNext")["enabled"])
        self.assertFalse(control(wizard, "btnBack")["visible"])
        self.assertEqual(control(wizard, "edDirectory")["text"], "C:\\Program Files\\Wine Test\\")
        self.assertEqual(control(wizard, "Link")["text"], "https://example.org/")
        self.assertEqual((wizard["client"]["width"], wizard["client"]["height"]), (481, 339))

        self.s.click_control(control(wizard, "btnNext"))
        finished = self.wait_page("Wine Test Setup", "Finish")  # no readme: straight to Finished
        self.assertEqual(control(finished, "btnNext")["text"], "Finish")
        self.assertFalse(control(finished, "btnCancel")["enabled"])

        folder = self.s.drive_c / "Program Files" / "Wine Test"
        data = installer.read_bytes()
        saver = layout["layout"]["saver_file"]
        self.assertEqual((folder / "WineTest.scr").read_bytes(), data[saver["offset"]:saver["offset"] + saver["size"]])
        self.assertFalse(list(folder.glob("*Readme.txt")))
        self.assertTrue(close_started_savers(self.s, "Wine Test"))

        uninstaller = folder / "uninstall WineTest.exe"
        self.assertEqual(uninstaller.read_bytes()[-10:], b"QuenUninst")
        record = inspect_json(self.s, uninstaller)
        self.assertEqual(record["kind"], "uninstaller")
        self.assertEqual(record["record"]["FileName"].lower(), "c:\\program files\\wine test\\winetest.scr")
        self.assertEqual(uninstaller.stat().st_size, layout["layout"]["program_image"]["size"] + 930)

        key = UNINSTALL_KEY + "\\Wine Test"
        self.assertEqual(self.s.reg_read(key, "DisplayName"), "Wine Test")
        self.assertEqual(self.s.reg_read(key, "UninstallString").lower(),
                         '"c:\\program files\\wine test\\uninstall winetest.exe"')

        group = user_folder(self.s, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs",
                            "Wine Test")
        self.assertEqual(link_target(group / "Preview Wine Test.lnk").lower(),
                         "c:\\program files\\wine test\\winetest.scr")
        self.assertEqual(link_target(group / "Uninstall Wine Test.lnk").lower(),
                         "c:\\program files\\wine test\\uninstall winetest.exe")
        self.assertFalse((group / "Readme.lnk").exists())
        desktop = user_folder(self.s, "Desktop")
        self.assertEqual(link_target(desktop / "Preview Wine Test.lnk").lower(),
                         "c:\\program files\\wine test\\winetest.scr")

        self.s.click_control(control(finished, "btnNext"))
        self.assertEqual(process.wait(timeout=20), 0)

    def test_readme_page_follows_and_the_readme_is_written_with_crlf(self):
        installer = make_installer(self.s, "Readme Test", {
            "file_name": "Readme.scr", "base_directory": "C:\\Readme Test", "sub_directory": "",
            "programs_group": True,
            "desktop_shortcut": False, "uninstall_entry": False, "readme": "readme.txt"},
            texts={"readme.txt": b"First line\nSecond line\rThird"})
        process, wizard = self.open_wizard(installer, "Readme Test Setup")
        self.s.click_control(control(wizard, "btnNext"))
        readme_page = self.wait_page("Readme Test Setup", "Information")
        self.assertTrue(close_started_savers(self.s, "Readme Test"))
        self.assertEqual(control(readme_page, "edReadme")["text"], "First line\r\nSecond line\r\nThird")
        self.assertEqual(control(readme_page, "btnNext")["text"], "Next >")
        folder = self.s.drive_c / "Readme Test"
        self.assertEqual((folder / "Readme Test Readme.txt").read_bytes(), b"First line\r\nSecond line\r\nThird\r\n")
        group = user_folder(self.s, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs",
                            "Readme Test")
        self.assertEqual(link_target(group / "Readme.lnk").lower(), "c:\\readme test\\readme test readme.txt")
        self.assertIsNone(self.s.reg_read(UNINSTALL_KEY + "\\Readme Test", "DisplayName"))

        self.focus(readme_page)
        self.s.key("Escape")  # Cancel is disabled here, so Escape acts as Next
        finished = self.wait_page("Readme Test Setup", "Finish")
        self.s.click_control(control(finished, "btnNext"))
        self.assertEqual(process.wait(timeout=20), 0)

    def test_unusable_folder_returns_to_the_directory_page(self):
        blocker = self.s.state.scratch / "a-file-not-a-folder"
        blocker.parent.mkdir(parents=True, exist_ok=True)
        blocker.write_bytes(b"x")
        installer = make_installer(self.s, "Blocked", {
            "file_name": "Blocked.scr", "base_directory": self.s.windows_path(blocker), "sub_directory": "inside"})
        process, wizard = self.open_wizard(installer, "Blocked Setup")
        self.s.click_control(control(wizard, "btnNext"))
        box = self.s.inspect(title=APPLICATION_TITLE, cls="#32770", timeout=30)
        self.assertIn("Unable to create the directory. Please select a different directory.",
                      [c["text"] for c in box["controls"]])
        self.s.click_control(find_control(box, text="OK"))
        self.assertTrue(self.s.window_gone(title=APPLICATION_TITLE, timeout=10))
        wizard = self.wait_page("Blocked Setup", "Select Destination Directory")
        self.assertEqual(control(wizard, "btnNext")["text"], "Install")
        self.assertTrue(control(wizard, "btnNext")["visible"])
        self.assertTrue(control(wizard, "edDirectory")["visible"])
        self.assertFalse((blocker.parent / "inside").exists())
        self.assertTrue(control(wizard, "btnCancel")["enabled"])  # nothing was written: Cancel cancels
        self.focus(wizard)
        self.s.key("Escape")
        self.assertEqual(process.wait(timeout=20), 0)

    def test_a_folder_outside_the_code_page_is_refused_on_the_directory_page(self):
        parent = self.s.state.scratch / "wizard-codepage"
        parent.mkdir(parents=True, exist_ok=True)
        installer = make_installer(self.s, "Code Page", {
            "file_name": "CodePage.scr", "base_directory": self.s.windows_path(parent), "sub_directory": "Fotos"})
        process, wizard = self.open_wizard(installer, "Code Page Setup")
        # A letter the Western code page lacks ("S" by best fit). xdotool maps it onto a spare key
        # first, and Wine may miss the first press after that change: type again until it arrives.
        def typed():
            window = self.s.inspect(title="Code Page Setup")
            return window if control(window, "edDirectory")["text"].endswith("\u015c") else None

        for _ in range(5):
            self.s.click_control(control(wizard, "edDirectory"))
            self.s.key("End")
            self.s.type_text("\u015c")
            try:
                wizard = wait_for(typed, timeout=5, what="the letter typed")
                break
            except AssertionError:
                pass
        else:
            self.fail("the letter never reached the folder field")
        self.s.click_control(control(wizard, "btnNext"))
        box = self.s.inspect(title=APPLICATION_TITLE, cls="#32770", timeout=30)
        self.assertIn(NOT_IN_CODE_PAGE, [c["text"] for c in box["controls"]])
        self.s.click_control(find_control(box, text="OK"))
        wizard = self.wait_page("Code Page Setup", "Select Destination Directory")
        self.assertEqual(control(wizard, "btnNext")["text"], "Install")
        self.assertTrue(control(wizard, "edDirectory")["text"].endswith("\u015c"))
        self.assertEqual(sorted(p.name for p in parent.iterdir()), [])
        self.assertIsNone(self.s.reg_read(UNINSTALL_KEY + "\\Code Page", "DisplayName"))
        self.s.close_window(title="Code Page Setup")
        self.assertEqual(process.wait(timeout=20), 0)

    def test_licence_page_comes_first_and_holds_next_until_accepted(self):
        installer = make_installer(self.s, "Licence Test", {
            "file_name": "Licence.scr", "base_directory": "C:\\Licence Test", "sub_directory": "",
            "licence": "licence.txt"},
            texts={"licence.txt": b"You may enjoy this.\nTerms apply."})
        process, wizard = self.open_wizard(installer, "Licence Test Setup")
        self.assertEqual(control(wizard, "lbTitle")["text"], "License Agreement")
        self.assertEqual(control(wizard, "edLicense")["text"], "You may enjoy this.\r\nTerms apply.")
        self.assertEqual(control(wizard, "btnNext")["text"], "Next >")
        self.assertFalse(control(wizard, "btnNext")["enabled"])
        self.assertEqual(control(wizard, "rbNotAccept")["checked"], 1)
        self.s.click_control(control(wizard, "rbAccept"))
        wizard = wait_for(lambda: (lambda w: w if control(w, "btnNext")["enabled"] else None)(
            self.s.inspect(title="Licence Test Setup")), timeout=20, what="Next enabled")
        self.s.click_control(control(wizard, "btnNext"))
        wizard = self.wait_page("Licence Test Setup", "Select Destination Directory")
        self.assertEqual(control(wizard, "btnNext")["text"], "Install")
        self.s.close_window(title="Licence Test Setup")
        self.assertEqual(process.wait(timeout=20), 0)
        self.assertFalse((self.s.drive_c / "Licence Test").exists())


class SilentAndDamaged(WineTestCase):
    def test_silent_install_and_its_exit_codes(self):
        installer = make_installer(self.s, "Silent Test", {"file_name": "Silent.scr", "base_directory": "C:\\Unused"})
        target = self.s.state.scratch / "silent-target"
        result = self.s.run(installer, ["/S", "/D=" + self.s.windows_path(target)], timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue((target / "Silent.scr").is_file())
        self.assertEqual((target / "uninstall Silent.exe").read_bytes()[-10:], b"QuenUninst")
        self.assertFalse((self.s.drive_c / "Unused").exists())
        self.assertFalse([w for w in self.s.windows() if w["title"] == "Silent Test Setup"])

        blocker = self.s.state.scratch / "silent-blocker"
        blocker.write_bytes(b"x")
        result = self.s.run(installer, ["/S", "/D=" + self.s.windows_path(blocker / "sub")], timeout=60)
        self.assertEqual(result.returncode, 2)

    def test_silent_install_makes_the_saver_the_users_and_opens_no_window(self):
        installer = make_installer(self.s, "Quiet Test", {"file_name": "Quiet.scr", "desktop_shortcut": False})
        target = self.s.state.scratch / "quiet-target"
        self.s.reg_delete_value(DESKTOP_KEY, "SCRNSAVE.EXE")
        before = {w["hwnd"] for w in self.s.windows()}
        result = self.s.run(installer, ["/S", "/D=" + self.s.windows_path(target)], timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.s.reg_read(DESKTOP_KEY, "SCRNSAVE.EXE"), self.s.windows_path(target / "Quiet.scr"))
        self.assertEqual(self.s.reg_read(DESKTOP_KEY, "ScreenSaveActive"), "1")
        # The shell's "install" verb would start the saver (its configuration box under Wine).
        self.assertEqual(windows_appearing(self.s, before, 15), [])

    def test_silent_install_refuses_a_folder_outside_the_code_page(self):
        # Best fit would turn the folder into "Fotos S", and the record would name that one.
        installer = make_installer(self.s, "Fotos Test", {"file_name": "Fotos.scr", "desktop_shortcut": False})
        parent = self.s.state.scratch / "silent-codepage"
        parent.mkdir(parents=True, exist_ok=True)
        result = self.s.run(installer, ["/S", "/D=" + self.s.windows_path(parent) + "\\Fotos \u015c"], timeout=60)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(sorted(p.name for p in parent.iterdir()), [])
        self.assertIsNone(self.s.reg_read(UNINSTALL_KEY + "\\Fotos Test", "DisplayName"))
        self.assertFalse((user_folder(self.s, *PROGRAMS) / "Fotos Test").exists())

    def test_stored_paths_are_the_full_paths_of_the_files_written(self):
        parent = self.s.state.scratch / "full-paths"
        parent.mkdir(parents=True, exist_ok=True)
        installer = make_installer(self.s, "Full Path", {"file_name": "Full.scr", "programs_group": False,
                                                         "desktop_shortcut": False})
        cases = {  # /D= text, how it is run, the folder written
            "dotdot": (self.s.windows_path(parent) + "\\a\\..\\b", None, parent / "b"),
            "relative": ("rel\\dir", parent, parent / "rel" / "dir"),
        }
        for name, (folder, cwd, written) in cases.items():
            with self.subTest(folder=name):
                result = self.s.run(installer, ["/S", "/D=" + folder], timeout=60, cwd=cwd)
                self.assertEqual(result.returncode, 0, result.stderr)
                uninstaller = written / "uninstall Full.exe"
                self.assertTrue(uninstaller.is_file())
                self.assertEqual(self.s.reg_read(UNINSTALL_KEY + "\\Full Path", "UninstallString"),
                                 '"' + self.s.windows_path(uninstaller) + '"')
                self.assertEqual(inspect_json(self.s, uninstaller)["record"]["FileName"],
                                 self.s.windows_path(written / "Full.scr"))
        self.assertFalse((parent / "a").exists())

    def test_a_language_file_that_climbs_out_writes_nothing_outside_the_folder(self):
        # scrpack refuses such a language file, so the installer is patched afterwards.
        installer = make_installer(self.s, "Lang Test", {"file_name": "Lang.scr", "readme": "readme.txt",
                                                         "language": "lang.txt", "desktop_shortcut": False},
                                   texts={"readme.txt": b"Read me\n",
                                          "lang.txt": b"Setup\r\nReadme=Xx_Xx_Xx_escaped\r\nUninstall=Xx_Xx_Xx_unesc\r\n"})
        patch_installer(installer, b"Xx_Xx_Xx_", b"..\\..\\..\\", 2)
        root = self.s.state.scratch / "lang4"
        folder = root / "a" / "b"
        result = self.s.run(installer, ["/S", "/D=" + self.s.windows_path(folder)], timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(sorted(p.name for p in folder.iterdir()),
                         ["Lang Test Readme.txt", "Lang.scr", "uninstall Lang.exe"])  # the English words
        self.assertEqual([p.name for p in (root / "a").iterdir()], ["b"])
        self.assertEqual([p.name for p in root.iterdir()], ["a"])
        self.assertEqual(self.s.reg_read(UNINSTALL_KEY + "\\Lang Test", "UninstallString"),
                         '"' + self.s.windows_path(folder / "uninstall Lang.exe") + '"')
        programs = user_folder(self.s, *PROGRAMS)
        self.assertEqual(sorted(p.name for p in (programs / "Lang Test").iterdir()),
                         ["Preview Lang Test.lnk", "Readme.lnk", "Uninstall Lang Test.lnk"])
        users = self.s.drive_c / "users"
        for tree in (self.s.state.scratch, users):
            self.assertEqual([p for p in tree.rglob("*") if "escaped" in p.name or "unesc" in p.name], [])

    def test_a_dot_dot_title_is_refused_as_corrupted_and_writes_nothing(self):
        parent = self.s.state.scratch / "dotdot-title"
        parent.mkdir(parents=True, exist_ok=True)
        installer = make_installer(self.s, "Tt", {"file_name": "Dots.scr", "base_directory": self.s.windows_path(parent),
                                                  "sub_directory": "inner"})
        data = installer.read_bytes()
        record = len(data) - 930
        self.assertEqual(data[record + 260:record + 263], b"Tt\0")
        installer.write_bytes(data[:record + 260] + b".." + data[record + 262:])
        programs = user_folder(self.s, *PROGRAMS)
        start_menu = {folder: sorted(p.name for p in folder.iterdir()) for folder in (programs, programs.parent)}
        result = self.s.run(installer, ["/S"], timeout=60, answers_by_exit_code=True)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(sorted(p.name for p in parent.iterdir()), [])
        for folder, names in start_menu.items():
            self.assertEqual(sorted(p.name for p in folder.iterdir()), names)
        self.assertFalse((self.s.drive_c / "__.scr").exists())
        self.assertFalse((self.s.drive_c / "Dots.scr").exists())

    def test_flash_needed_but_not_carried_fails_and_leaves_nothing(self):
        # The package carries no Flash control and Wine has none: the administrator's registration
        # has nothing to register, so the installation fails and the saver file goes again.
        installer = make_installer(self.s, "Flash Test", {"file_name": "Flash.scr", "needs_flash": True})
        target = self.s.state.scratch / "flash-target"
        result = self.s.run(installer, ["/S", "/D=" + self.s.windows_path(target)], timeout=60)
        self.assertEqual(result.returncode, 3)
        self.assertEqual(sorted(p.name for p in target.iterdir()), [])
        self.assertIsNone(self.s.reg_read(UNINSTALL_KEY + "\\Flash Test", "DisplayName"))

    def test_damaged_installers_show_the_corrupted_message_and_end(self):
        good = make_installer(self.s, "Damage", {"file_name": "Damage.scr"}).read_bytes()

        def with_int(data, offset, value):
            at = len(data) - 930 + offset
            return data[:at] + struct.pack("<i", value) + data[at + 4:]

        damages = {
            "wrong marker": good[:-1] + b"y",
            "negative readme size": with_int(good, 404, -1),
            "sizes do not add up": with_int(good, 412, 5),
            "embedded size beyond the file": with_int(good, 0, len(good) + 1),
        }
        for name, data in damages.items():
            with self.subTest(damage=name):
                path = self.s.state.scratch / ("damaged-" + name.replace(" ", "-") + ".exe")
                path.write_bytes(data)
                process = self.s.start(path)
                box = self.s.inspect(title=APPLICATION_TITLE, cls="#32770", timeout=30)
                self.assertIn(CORRUPTED, [c["text"] for c in box["controls"]])
                self.s.key("Return")
                self.assertEqual(process.wait(timeout=20), 1)
                self.assertFalse([w for w in self.s.windows() if w["title"] == "Damage Setup"])


FLASH_KEY = r"HKCR\CLSID\{D27CDB6E-AE6D-11CF-96B8-444553540000}"
ADMINISTRATOR_MESSAGE = ("This screen saver must be installed by user with administrator rights"
                         "\r\n\r\nPlease log on to administrator account and restart setup.")


class FlashControl(WineTestCase):
    """Installers that need the Flash control and carry a test control (tests/winprog/flash_stub),
    installed silently; the Wine prefix has no control of that class until a test registers one."""

    def setUp(self):
        self.forget_control()
        self.addCleanup(self.forget_control)

    def system_control(self):
        """The system folder's FLASH.OCX, whatever the case of its name; None when absent."""
        system = self.s.drive_c / "windows" / "system32"
        return next((p for p in system.iterdir() if p.name.lower() == "flash.ocx"), None)

    def forget_control(self):
        self.s.reg_delete_key(FLASH_KEY)
        if (path := self.system_control()) is not None:
            path.unlink()

    def install(self, title, stub):
        control_bytes = self.s.bin(stub).read_bytes()
        installer = make_installer(self.s, title, {"file_name": "Flash.scr", "needs_flash": True},
                                   texts={"control.ocx": control_bytes}, saver={"flash_control": "control.ocx"})
        target = self.s.state.scratch / (title.replace(" ", "-") + "-target")
        result = self.s.run(installer, ["/S", "/D=" + self.s.windows_path(target)], timeout=120)
        return result, target, control_bytes

    def test_a_usable_control_is_left_alone(self):
        registered = self.s.state.scratch / "registered-flash" / "flash_stub.dll"
        registered.parent.mkdir(parents=True, exist_ok=True)
        registered.write_bytes(self.s.bin("flash_stub.dll").read_bytes())
        self.s.reg_write(FLASH_KEY + "\\InprocServer32", "", "REG_SZ", self.s.windows_path(registered))
        self.s.reg_write(FLASH_KEY + "\\InprocServer32", "ThreadingModel", "REG_SZ", "Apartment")

        result, target, _ = self.install("Flash Usable", "flash_stub.dll")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue((target / "Flash.scr").is_file())
        self.assertIsNone(self.system_control())
        # regsvr32 did not run: the control's own registration would name FLASH.OCX.
        self.assertEqual(self.s.reg_read(FLASH_KEY + "\\InprocServer32", ""), self.s.windows_path(registered))

    def test_an_administrator_gets_the_control_registered_and_the_installation_continues(self):
        result, target, control_bytes = self.install("Flash Registered", "flash_stub.dll")
        self.assertEqual(result.returncode, 0, result.stderr)
        written = self.system_control()
        self.assertIsNotNone(written, "FLASH.OCX not written to the system folder")
        self.assertEqual(written.read_bytes(), control_bytes)
        server = self.s.reg_read(FLASH_KEY + "\\InprocServer32", "")
        self.assertIsNotNone(server, "regsvr32 did not register the control")
        self.assertTrue(server.lower().endswith("\\system32\\flash.ocx"), server)
        self.assertTrue((target / "Flash.scr").is_file())
        self.assertEqual((target / "uninstall Flash.exe").read_bytes()[-10:], b"QuenUninst")
        self.assertEqual(self.s.reg_read(UNINSTALL_KEY + "\\Flash Registered", "DisplayName"), "Flash Registered")

    def test_a_control_without_registration_is_written_but_the_installation_fails(self):
        result, target, control_bytes = self.install("Flash Unregistered", "flash_stub_noreg.dll")
        self.assertEqual(result.returncode, 3)
        written = self.system_control()
        self.assertIsNotNone(written, "FLASH.OCX not written to the system folder")
        self.assertEqual(written.read_bytes(), control_bytes)
        self.assertIsNone(self.s.reg_values(FLASH_KEY))
        self.assertEqual(sorted(p.name for p in target.iterdir()), [])
        self.assertIsNone(self.s.reg_read(UNINSTALL_KEY + "\\Flash Unregistered", "DisplayName"))

    def test_the_wizard_without_a_control_shows_the_administrator_message_and_fails(self):
        target = self.s.state.scratch / "flash-wizard-target"
        installer = make_installer(self.s, "Flash Wizard", {
            "file_name": "Flash.scr", "needs_flash": True, "base_directory": self.s.windows_path(target),
            "sub_directory": ""})
        process = self.s.start(installer)
        wizard = self.s.inspect(title="Flash Wizard Setup", timeout=30)
        self.s.click_control(control(wizard, "btnNext"))
        box = self.s.inspect(title=APPLICATION_TITLE, cls="#32770", timeout=60)
        texts = [c["text"].replace("\r\n", "\n") for c in box["controls"]]
        self.assertIn(ADMINISTRATOR_MESSAGE.replace("\r\n", "\n"), texts)
        self.s.click_control(find_control(box, text="OK"))
        # Then the failure message, captioned like the wizard: two windows of that title.
        wait_for(lambda: len([w for w in self.s.windows() if w["title"] == "Flash Wizard Setup" and w["visible"]]) == 2,
                 timeout=30, what="the failure message")
        self.s.key("Return")
        self.assertEqual(process.wait(timeout=30), 0)
        self.assertFalse([w for w in self.s.windows() if w["title"] == "Flash Wizard Setup" and w["visible"]])
        self.assertEqual(sorted(p.name for p in target.iterdir()), [])
        self.assertIsNone(self.s.reg_read(UNINSTALL_KEY + "\\Flash Wizard", "DisplayName"))


if __name__ == "__main__":
    main()
