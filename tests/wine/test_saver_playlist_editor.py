#!/usr/bin/env python3
"""The own-playlist editor under Wine: opened from the Sound tab it shows the registry's list
(empty values left out, nothing read behind a gap), its buttons move, remove and select as the
list's rules say, Add appends what the open dialog returns, Play on a missing file says so, and closing writes the list back (the value after
the last entry deleted, later ones untouched)."""

import subprocess

from harness import WineTestCase, find_control, main, wait_for
from saver_fixture import control, make_saver, settings_key

TITLE = "Playlist Test"
KEY = settings_key(TITLE) + "\\PlayList"
EDITOR = "My Playlist"
ACTIONS = ["btnMelodyDelete", "btnMelodyDelAll", "btnMelodyUp", "btnMelodyDown", "btnPlay", "btnStop"]


class PlaylistEditorTest(WineTestCase):
    def setUp(self):
        super().setUp()
        self.s.reg_delete_key(settings_key(TITLE))
        scratch = self.s.state.scratch
        scratch.mkdir(parents=True, exist_ok=True)
        self.tune = scratch / "editor-tune.wav"
        subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", str(self.tune), "synth", "0.3", "sine", "440",
                        "vol", "0.1"], check=True)
        self.a = self.s.windows_path(self.tune)
        self.missing = "C:\\no such folder\\missing.wav"

    def open_editor(self):
        saver = make_saver(self.s, Title=TITLE, Melodies=1)
        process = self.s.start(saver, ["/c"])
        box = self.s.inspect(title=TITLE, cls="TSSWindow", timeout=20)
        tabs = control(box, "PageControl")
        self.s.click_at(tabs["screen"]["left"] + 8 + 76 * 3 + 38, tabs["screen"]["top"] + 12)
        wait_for(lambda: control(self.s.inspect(title=TITLE, cls="TSSWindow"), "PageControl")["selected"] == 3,
                 what="the Sound tab")
        self.s.click_control(control(self.s.inspect(title=TITLE, cls="TSSWindow"), "btnPlaylistEditor"))
        return process, self.s.inspect(title=EDITOR, timeout=10)

    def editor(self):
        return self.s.inspect(title=EDITOR)

    def listed(self):
        lb = control(self.editor(), "lbMelodies")
        return lb["items"], lb["selected"]

    def click(self, name):
        self.s.click_control(control(self.editor(), name))

    def test_editing_round_trip(self):
        for name, value in [("item0", self.a), ("item1", ""), ("item2", self.missing), ("item3", "C:\\b.wav"),
                            ("item5", "C:\\behind the gap.wav")]:
            self.s.reg_write(KEY, name, "REG_SZ", value)
        process, editor = self.open_editor()
        self.assertEqual(editor["client"]["width"], 486)
        self.assertEqual(editor["client"]["height"], 320)
        self.assertEqual(self.listed(), ([self.a, self.missing, "C:\\b.wav"], [0]))
        for name in ACTIONS:
            self.assertTrue(control(editor, name)["enabled"], name)
        self.assertEqual(control(editor, "btnMelodyAdd")["text"], "Add")
        self.assertEqual(control(editor, "lblSoundPreview")["text"], "Sound Preview")

        self.click("btnMelodyUp")  # the first entry: nothing moves
        self.assertEqual(self.listed(), ([self.a, self.missing, "C:\\b.wav"], [0]))
        self.click("btnMelodyDown")
        wait_for(lambda: self.listed() == ([self.missing, self.a, "C:\\b.wav"], [1]), what="Down")
        self.click("btnMelodyDelete")
        wait_for(lambda: self.listed() == ([self.missing, "C:\\b.wav"], [1]), what="Remove")
        self.click("btnMelodyDelete")  # the last entry: the new last one is selected
        wait_for(lambda: self.listed() == ([self.missing], [0]), what="Remove of the last")

        self.click("btnPlay")
        message = self.s.inspect(title=TITLE, cls="#32770", timeout=10)
        find_control(message, text="Specified file does not exist.")
        self.s.key("Return")
        self.assertTrue(self.s.window_gone(title=TITLE, cls="#32770", timeout=10))

        self.click("PlaylistClose")
        self.assertTrue(self.s.window_gone(title=EDITOR, timeout=10))
        values = self.s.reg_values(KEY)
        self.assertEqual(values["item0"][1], self.missing)
        self.assertNotIn("item1", values)  # the value after the last entry
        self.assertEqual(values["item2"][1], self.missing)  # behind the end: left, never read
        self.assertEqual(values["item5"][1], "C:\\behind the gap.wav")

        # Reopened: the saved list; Remove All disables the six buttons and saves an empty list.
        self.click_box_editor()
        self.assertEqual(self.listed(), ([self.missing], [0]))
        self.click("btnMelodyDelAll")
        wait_for(lambda: self.listed() == ([], []), what="Remove All")
        editor = self.editor()
        for name in ACTIONS:
            self.assertFalse(control(editor, name)["enabled"], name)
        self.s.close_window(title=EDITOR)  # closed by its caption: saved all the same
        self.assertTrue(self.s.window_gone(title=EDITOR, timeout=10))
        self.assertNotIn("item0", self.s.reg_values(KEY))

        self.s.click_control(control(self.s.inspect(title=TITLE, cls="TSSWindow"), "btnClose"))
        self.assertEqual(process.wait(timeout=15), 0)

    def test_add_appends_the_chosen_files_in_order(self):
        second = self.tune.with_name("editor-tune2.wav")
        second.write_bytes(self.tune.read_bytes())
        self.s.reg_write(KEY, "item0", "REG_SZ", "C:\\first.wav")
        self.s.reg_write(KEY, "item1", "REG_SZ", "C:\\second.wav")
        process, _ = self.open_editor()
        self.click("btnMelodyDown")
        wait_for(lambda: self.listed()[1] == [1], what="the second row selected")
        self.click("btnMelodyAdd")
        dialog = self.s.inspect(title="Open", timeout=10)
        self.assertIn("Audio Files (*.mid;*.mp3;*.wma;*.wav)", self.filter_names(dialog))
        # The folder first, then two names of it at once.
        self.s.type_text(self.s.windows_path(self.tune.parent))
        self.s.key("Return")
        self.s.type_text('"editor-tune2.wav" "editor-tune.wav"')
        self.s.key("Return")
        self.assertTrue(self.s.window_gone(title="Open", timeout=10))
        folder = self.s.windows_path(self.tune.parent)
        wait_for(lambda: self.listed() == (["C:\\second.wav", "C:\\first.wav", folder + "\\editor-tune2.wav",
                                            folder + "\\editor-tune.wav"], [1]), what="the added files")
        self.click("PlaylistClose")
        self.assertTrue(self.s.window_gone(title=EDITOR, timeout=10))
        self.assertEqual(self.s.reg_values(KEY)["item3"][1], folder + "\\editor-tune.wav")
        self.s.click_control(control(self.s.inspect(title=TITLE, cls="TSSWindow"), "btnClose"))
        self.assertEqual(process.wait(timeout=15), 0)

    def filter_names(self, dialog) -> list:
        for c in dialog["controls"]:
            if c.get("class") == "ComboBox" and any("Audio Files" in (i or "") for i in c.get("items", [])):
                return c["items"]
        return []

    def click_box_editor(self):
        self.s.click_control(control(self.s.inspect(title=TITLE, cls="TSSWindow"), "btnPlaylistEditor"))
        self.s.inspect(title=EDITOR, timeout=10)


if __name__ == "__main__":
    main()
