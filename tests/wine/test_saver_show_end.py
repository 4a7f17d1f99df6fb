#!/usr/bin/env python3
"""How a show ends under Wine, looked at while the exit link's browser is open (a recording
program that stays running until the test lets it go): however the show was ended (the
stand-alone show's Close button, WM_CLOSE from outside during a transition, a key), the music and
the enter sounds have stopped and their files are gone, and every window of the show, the second
monitor's too, is hidden. The browser fallback is the explorer of the Windows folder, never a
program of that name beside the show or in its current folder."""

import tempfile
import time
from pathlib import Path

from browser_recorder import Recorder
from harness import TwoMonitorTestCase, WineTestCase, main, wait_for
from leftovers import leftover_files
from slideshow_fixture import PALETTE, build_saver, closest_item, picture, wav

CURRENT_VERSION = r"HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion"
SOUND_PREFIXES = ("SSSND", "SSESND")  # the melody's and the enter sound's extracted files
SECOND_CLASS = "TSecondMonitorForm"
LINK = "http://example.com/after"


class BrowserSession:
    """Points the session's program folder at a scratch folder whose Internet Explorer is a
    recorder, and gives the old value back afterwards."""

    @classmethod
    def install_browser(cls, s) -> None:
        cls.folder = Path(tempfile.mkdtemp(prefix="show-end-", dir=s.state.scratch))
        cls.browser = Recorder(s.bin("urlrecord"), cls.folder / "programs" / "Internet Explorer" / "iexplore.exe")
        cls.saved_program_files = s.reg_read(CURRENT_VERSION, "ProgramFilesDir")
        s.reg_write(CURRENT_VERSION, "ProgramFilesDir", "REG_SZ", s.windows_path(cls.folder / "programs"))

    @classmethod
    def remove_browser(cls, s) -> None:
        cls.browser.release()
        if cls.saved_program_files is not None:
            s.reg_write(CURRENT_VERSION, "ProgramFilesDir", "REG_SZ", cls.saved_program_files)

    def visible_show_windows(self, title: str) -> list[dict]:
        return [w for w in self.s.windows()
                if w["visible"] and (w["title"] == title or w["class"] == SECOND_CLASS)]


class ShowEndTest(BrowserSession, WineTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.install_browser(cls.s)
        # Short melodies on a loop: a player left running moves on to the next one (extracting
        # it again) many times a second.
        cls.melodies = [wav(cls.folder / f"melody{i}.wav", 0.3, 440 + 110 * i) for i in range(3)]
        cls.enter = wav(cls.folder / "enter.wav", 0.2, 880)

    @classmethod
    def tearDownClass(cls):
        cls.remove_browser(cls.s)
        super().tearDownClass()

    def setUp(self):
        super().setUp()
        self.browser.log.unlink(missing_ok=True)
        self.s.mouse_move(100, 100)

    def tearDown(self):
        self.browser.release()
        super().tearDown()

    def sound_files(self) -> list[str]:
        return [str(p.relative_to(self.s.drive_c)) for p in (self.s.drive_c / "users").rglob("*")
                if p.name.upper().startswith(SOUND_PREFIXES) and p.is_file()]

    def build(self, title: str, ext: str = ".scr", saver: dict | None = None, defaults: dict | None = None) -> Path:
        items = [{"file": picture(self.s, PALETTE[i], f"end{i}.bmp"), "enter_sound": 0} for i in range(2)]
        return build_saver(self.s, title, items, saver={"exit_link": LINK, **(saver or {})},
                           defaults={"seconds": 1, "loop": True, **(defaults or {})},
                           melodies=self.melodies, sounds=[self.enter], ext=ext)

    def assert_show_over_while_the_browser_is_open(self, title: str, process):
        """With the browser held open: nothing of the show plays, waits in a file or shows."""
        wait_for(lambda: self.browser.calls(), timeout=20, what="the exit link's browser")
        self.assertEqual(self.browser.calls(), [[LINK]])
        seen = set()
        end = time.monotonic() + 3.0
        while time.monotonic() < end:  # long enough for several melodies and slide ticks
            seen.update(self.sound_files())
            time.sleep(0.02)
        self.assertEqual(seen, set(), "a melody or an enter sound played on after the show ended")
        self.assertEqual(self.visible_show_windows(title), [])
        self.assertTrue(process.running, "the saver waits for its browser")
        self.browser.release()
        self.assertEqual(process.wait(timeout=20), 0)

    def wait_for_music(self):
        wait_for(lambda: any(Path(f).name.upper().startswith("SSSND") for f in self.sound_files()), timeout=20,
                 what="the music")

    def test_close_button_of_the_stand_alone_show_stops_the_music_before_the_link(self):
        title = "End Close Button"
        before = leftover_files(self.s)
        path = self.build(title, ext=".exe", saver={"allow_standalone": True})
        process = self.s.start(path, [])
        self.s.inspect(title=title, timeout=30)
        self.wait_for_music()

        self.s.mouse_move(400, 300)  # the media bar appears

        def panel():
            controls = self.s.inspect(title=title)["controls"]
            return next((c for c in controls if c["class"] == "TPresPanel" and c["visible"]), None)

        bar = wait_for(panel, timeout=5, what="the media bar")["screen"]
        self.browser.hold()
        # Close is the last of the five 40-pixel buttons, 10 pixels in and 8 apart.
        self.s.click_at(bar["left"] + 10 + 4 * 48 + 20, bar["top"] + 30)
        self.assert_show_over_while_the_browser_is_open(title, process)
        self.assertEqual(leftover_files(self.s) - before, set())

    def test_close_from_outside_during_a_transition_stops_the_show_before_the_link(self):
        title = "End Close Message"
        before = leftover_files(self.s)
        # Speed 1 on a 1024-pixel screen: each transition runs for seconds.
        path = self.build(title, saver={"effects": [1]}, defaults={"effect_speed": 1})
        process = self.s.start(path, ["/s"])
        window = self.s.inspect(title=title, timeout=30)
        rect = window["rect"]
        corner = (rect["left"] + 2, rect["top"] + 2)
        self.wait_for_music()
        # The second item slides in from the top left.
        wait_for(lambda: closest_item(self.s.grab().pixel(*corner)) == 1, timeout=20, what="a transition")
        self.browser.hold()
        self.s.close_window(title=title)
        self.assert_show_over_while_the_browser_is_open(title, process)
        self.assertEqual(leftover_files(self.s) - before, set())

    def test_browser_fallback_is_the_explorer_of_the_windows_folder(self):
        title = "End Explorer"
        path = self.build(title)
        # Programs named explorer.exe beside the show and in its current folder.
        impostors = [Recorder(self.s.bin("urlrecord"), path.parent / "explorer.exe")]
        current = Path(tempfile.mkdtemp(prefix="cwd-", dir=self.folder))
        impostors.append(Recorder(self.s.bin("urlrecord"), current / "explorer.exe"))
        browser = self.browser.path
        hidden = browser.with_name("iexplore.away")
        browser.rename(hidden)  # no Internet Explorer: the fallback starts
        try:
            process = self.s.start(path, ["/s"], cwd=current)
            self.s.inspect(title=title, timeout=30)
            self.s.key("a")
            # Wine's own explorer does not open a window for an address and ends.
            self.assertEqual(process.wait(timeout=30), 0)
        finally:
            hidden.rename(browser)
        for impostor in impostors:
            self.assertEqual(impostor.calls(), [], impostor.path)


class ShowEndTwoMonitorsTest(BrowserSession, TwoMonitorTestCase):
    NESTED_NAME = "show-end"

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.install_browser(cls.s)

    @classmethod
    def tearDownClass(cls):
        cls.remove_browser(cls.s)
        super().tearDownClass()

    def tearDown(self):
        self.browser.release()
        super().tearDown()

    def test_second_monitor_is_free_when_the_link_opens(self):
        title = "End Two Monitors"
        self.s.mouse_move(100, 100)
        items = [{"file": picture(self.s, PALETTE[i], f"two{i}.bmp")} for i in range(2)]
        path = build_saver(self.s, title, items, saver={"exit_link": LINK}, defaults={"seconds": 30})
        process = self.s.start(path, ["/s"])
        self.s.inspect(title=title, timeout=30)
        second = wait_for(lambda: [w for w in self.s.windows() if w["class"] == SECOND_CLASS and w["visible"]],
                          timeout=20, what="the second monitor's window")
        self.assertEqual(len(second), 1)
        self.browser.hold()
        self.s.key("a")
        wait_for(lambda: self.browser.calls(), timeout=20, what="the exit link's browser")
        self.assertEqual(self.visible_show_windows(title), [], "a show window covers a monitor as the browser opens")
        self.assertTrue(process.running)
        self.browser.release()
        self.assertEqual(process.wait(timeout=20), 0)


if __name__ == "__main__":
    main()
