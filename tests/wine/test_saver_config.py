#!/usr/bin/env python3
"""The configuration box under Wine: its layout and designed state, the settings it shows and
writes back, the rules that couple its controls, hidden parts, translation and the About window."""

import time

from harness import WineTestCase, main, wait_for
from saver_fixture import IDS, bmp_bytes, control, make_saver, png_bytes, settings_key

TITLE = "Config Test"
KEY = settings_key(TITLE)
READ_FAILURE = ("The screen saver can not run because of one of the following reasons:\r\n\r\n"
                "* The file is corrupted\r\n* Your computer is out of resources\r\n* Windows error")

# Frame controls of the box, relative to the client area of a box without banner (the banner
# strip, when shown, moves them 69 pixels down).
FRAME = {
    "btnAbout": ("About...", (418, 28, 83, 25)),
    "btnClose": ("Close", (418, 263, 83, 25)),
    "PageControl": ("", (10, 7, 399, 281)),
}
# Designed captions, decorations included.
CAPTIONS = {
    "lblDisplayEach": "&Display each image for", "lblSeconds": "seconds", "rbSequential": "&Sequential",
    "rbRandom": "&Random", "rbMixed": "&Shuffle", "cbDesktop": "S&tart image painting on Desktop",
    "rbSizeResize": "&Resize to fit screen *", "rbSizeResizeBig": "Resize &only if too big to fit screen *",
    "rbSizeStretch": "&Stretch to fit screen", "rbSizeNone": "&Do not change size", "rbPosCenter": "&Center",
    "rbPosRandom": "R&andom position", "lblKeepsAspect": "* Maintains aspect ratio", "btnSelectAll": "Select All",
    "btnSelectNone": "Select None", "lblSmooth": "Smooth", "lblFast": "Fast", "cbMute": "&Mute sounds",
    "rbPlayBuiltIn": "&Use built-in playlist", "rbPlayMyOwn": "Us&e my own playlist",
    "btnPlaylistEditor": "Edit My Playlist...", "cbLoop": "&Repeat playlist",
    "cbShuffle": "&Shuffle playlist item order", "cbPlayOneRandom": "S&elect and play just one random playlist item",
    "cbExitMouseMove": "&Mouse Move", "cbExitMouseButton": "Mouse &Button Click",
    "cbExitKeyboard": "&Keyboard Button", "cbExitEscape": "&ESC Button", "gbDualMonitor": "Dual Monitor Support",
    "cbDisableDualMonitor": "&Disable Dual Monitor Support", "Link": "This screen saver was created with Lumivista",
}
NO_PACKAGE = ("This is the slideshow screen saver engine on its own: it has no pictures yet.\r\n\r\n"
              "To make a screen saver from your photos, use scrpack, which comes with it:\r\n\r\n"
              "    scrpack init \"My Photos\"\r\n"
              "    scrpack build screensaver.toml -o \"My Photos.scr\"\r\n\r\n"
              "Then right-click \"My Photos.scr\" and choose Install, or run scrpack setup to make an installer.")
TABS = ["General", "Position", "Effects", "Sound", "Behavior"]
INTEGER_VALUES = ["Seconds", "Stretch", "DisplayOrder", "DesktopStart", "Loop", "Mute", "ShuffleMelody", "EffectSpeed",
                  "PlayOneRandom", "ExitMouseMove", "ExitMouseButton", "ExitKeyboard", "ExitESC",
                  "UseCustomPlaylist", "DisableTwoMonitors"]


def rect_of(c: dict) -> tuple:
    r = c["rect"]
    return (r["left"], r["top"], r["width"], r["height"])


class ConfigBoxTest(WineTestCase):
    def setUp(self):
        self.s.reg_delete_key(KEY)

    def open_box(self, saver, *args, title=TITLE):
        process = self.s.start(saver, list(args))
        return process, self.s.inspect(title=title, timeout=20)

    def close_box(self, process, window):
        self.s.click_control(control(window, "btnClose"))
        self.assertEqual(process.wait(timeout=15), 0)

    def stored(self):
        return self.s.reg_values(KEY)

    def select_tab(self, window, index):
        tabs = control(window, "PageControl")
        left, top = tabs["screen"]["left"], tabs["screen"]["top"]
        self.s.click_at(left + 8 + 76 * index + 38, top + 12)
        wait_for(lambda: control(self.s.inspect(title=TITLE), "PageControl")["selected"] == index,
                 what=f"tab {index} to be selected")

    def click(self, name):
        window = self.s.inspect(title=TITLE)
        self.s.click_control(control(window, name))

    def checked(self, name):
        return control(self.s.inspect(title=TITLE), name)["checked"]

    def test_layout_defaults_and_the_written_settings(self):
        saver = make_saver(self.s, Title=TITLE, Effects="1,2,120", Seconds=12, EffectSpeed=7, Stretch=1,
                           DisplayOrder=2, Melodies=2)
        process, window = self.open_box(saver, "/c")
        self.assertEqual((window["client"]["width"], window["client"]["height"]), (513, 381 - 69))
        self.assertIn("WS_CAPTION", window["styles"])
        for name, (text, rect) in FRAME.items():
            with self.subTest(control=name):
                c = control(window, name)
                self.assertEqual((c["text"], rect_of(c), c["visible"]), (text, rect, True))
        self.assertFalse(control(window, "btnWebsite")["visible"])  # no Website in the package
        link = control(window, "Link")
        self.assertEqual((link["rect"]["left"], link["rect"]["top"]), (12, 292))
        for name, text in CAPTIONS.items():
            with self.subTest(caption=name):
                self.assertEqual(control(window, name)["text"], text)
        tabs = control(window, "PageControl")
        self.assertEqual((tabs["items"], tabs["selected"]), (TABS, 0))

        # Package defaults shown.
        self.assertEqual(control(window, "edSeconds")["text"], "12")
        self.assertEqual(control(window, "edSecondsSpin")["range"], [1, 60])
        speed = control(window, "tbEffectSpeed")
        self.assertEqual((speed["pos"], speed["range"]), (7, [1, 10]))
        effects = control(window, "lbEffects")
        self.assertEqual(effects["count"], 120)
        self.assertEqual([i for i, item in enumerate(effects["items"]) if item["checked"]], [0, 1, 119])
        self.assertEqual([control(window, n)["checked"] for n in ("rbSequential", "rbRandom", "rbMixed")], [0, 0, 1])
        self.assertEqual(control(window, "rbSizeStretch")["checked"], 1)
        self.assertFalse(control(window, "gbPosition")["enabled"])
        self.assertEqual(control(window, "rbPlayBuiltIn")["checked"], 1)

        self.close_box(process, window)
        stored = self.stored()
        self.assertEqual(len(stored), 16, stored)
        for name in INTEGER_VALUES:
            self.assertEqual(stored[name][0], "REG_DWORD", name)
        self.assertEqual(stored["Effect"], ("REG_SZ", "\x01\x02\x78"))
        self.assertEqual({n: stored[n][1] for n in ("Seconds", "Stretch", "DisplayOrder", "EffectSpeed", "Loop",
                                                      "UseCustomPlaylist", "ExitKeyboard", "ExitESC")},
                         {"Seconds": 12, "Stretch": 1, "DisplayOrder": 2, "EffectSpeed": 7, "Loop": 1,
                          "UseCustomPlaylist": 0, "ExitKeyboard": 1, "ExitESC": 0})

        # Reopened with changed stored values (no argument, then the Display Properties form).
        self.s.reg_write(KEY, "Seconds", "REG_DWORD", 33)
        self.s.reg_write(KEY, "DisplayOrder", "REG_DWORD", 1)
        for args in ([], ["/c:1234"]):
            with self.subTest(args=args):
                process, window = self.open_box(saver, *args)
                self.assertEqual(control(window, "edSeconds")["text"], "33")
                self.assertEqual(control(window, "rbRandom")["checked"], 1)
                self.close_box(process, window)

    def test_display_properties_is_disabled_while_the_box_is_open(self):
        saver = make_saver(self.s, Title=TITLE)
        self.s.start(self.s.bin("saverhost"), ["Display Properties"])
        self.assertTrue(self.s.inspect(title="Display Properties", timeout=20)["enabled"])
        for args, disables in ((["/c:1234"], True), (["/C"], True), ([], False)):
            with self.subTest(args=args):
                process, window = self.open_box(saver, *args)
                self.assertEqual(self.s.inspect(title="Display Properties")["enabled"], not disables)
                self.close_box(process, window)
                self.assertTrue(self.s.inspect(title="Display Properties")["enabled"])

    def test_stored_values_drive_the_box(self):
        saver = make_saver(self.s, Title=TITLE, Effects="5")
        for name, value in [("Stretch", 5), ("Seconds", 90), ("ExitMouseMove", 0), ("ExitMouseButton", 0),
                            ("ExitKeyboard", 0), ("ExitESC", 0)]:
            self.s.reg_write(KEY, name, "REG_DWORD", value)
        self.s.reg_write(KEY, "Effect", "REG_SZ", "")
        process, window = self.open_box(saver, "/c")
        self.assertEqual(control(window, "rbSizeResizeBig")["checked"], 1)
        self.assertEqual(control(window, "rbPosRandom")["checked"], 1)
        self.assertTrue(control(window, "gbPosition")["enabled"] and control(window, "rbPosRandom")["enabled"])
        self.assertEqual(control(window, "edSeconds")["text"], "60")
        self.assertFalse(any(item["checked"] for item in control(window, "lbEffects")["items"]))
        # Loading the four exit boxes as off leaves the last one that changed on.
        exits = [control(window, n)["checked"] for n in ("cbExitMouseMove", "cbExitMouseButton", "cbExitKeyboard",
                                                         "cbExitEscape")]
        self.assertEqual(exits, [0, 0, 1, 0])
        self.close_box(process, window)
        stored = self.stored()
        self.assertEqual((stored["Seconds"][1], stored["Stretch"][1], stored["Effect"][1]), (60, 5, ""))

        for code in (7, -1):
            with self.subTest(stretch=code):
                self.s.reg_write(KEY, "Stretch", "REG_DWORD", code & 0xFFFFFFFF)
                process, window = self.open_box(saver, "/c")
                self.assertEqual(control(window, "rbSizeResize")["checked"], 1)
                self.assertEqual(control(window, "rbPosCenter")["checked"], 1)
                self.assertFalse(control(window, "gbPosition")["enabled"])
                self.close_box(process, window)

    def test_opening_and_closing_keeps_the_stored_exit_conditions(self):
        saver = make_saver(self.s, Title=TITLE)
        names = ("cbExitMouseMove", "cbExitMouseButton", "cbExitKeyboard", "cbExitEscape")
        values = ("ExitMouseMove", "ExitMouseButton", "ExitKeyboard", "ExitESC")
        for combination in ((0, 0, 0, 1), (0, 1, 0, 0), (1, 0, 0, 1)):
            with self.subTest(stored=combination):
                for name, value in zip(values, combination):
                    self.s.reg_write(KEY, name, "REG_DWORD", value)
                process, window = self.open_box(saver, "/c")
                self.assertEqual(tuple(control(window, n)["checked"] for n in names), combination)
                self.close_box(process, window)
                stored = self.stored()
                self.assertEqual(tuple(stored[v][1] for v in values), combination)

    def test_typed_seconds_outside_the_range_are_pulled_into_it(self):
        saver = make_saver(self.s, Title=TITLE, Seconds=12)
        for typed, kept in (("99", 60), ("0", 1), ("45", 45)):
            with self.subTest(typed=typed):
                process, window = self.open_box(saver, "/c")
                self.s.click_control(control(window, "edSeconds"))
                self.s.key("End", "BackSpace", "BackSpace", "BackSpace")
                self.s.type_text(typed)
                wait_for(lambda: control(self.s.inspect(title=TITLE), "edSeconds")["text"] == typed,
                         what="the typed seconds")
                self.close_box(process, window)
                self.assertEqual(self.stored()["Seconds"][1], kept)

    def test_a_value_of_the_wrong_type_ends_with_the_message(self):
        saver = make_saver(self.s, Title=TITLE)
        self.s.reg_write(KEY, "Seconds", "REG_SZ", "5")
        process = self.s.start(saver, ["/c"])
        box = self.s.inspect(title="Screen Saver", cls="#32770", timeout=20)
        self.assertIn(READ_FAILURE, [c["text"] for c in box["controls"]])
        self.s.key("Return")
        self.assertEqual(process.wait(timeout=15), 0)
        self.assertTrue(self.s.window_gone(title=TITLE, timeout=5))
        self.assertEqual(self.stored()["Seconds"], ("REG_SZ", "5"))  # nothing written

    def test_an_engine_without_package_says_how_to_make_a_screen_saver(self):
        # Double-clicked as it comes (saver.exe, the stand-alone start) or as a bare .scr (the
        # configuration box's start): the same explanation instead of "the file is corrupted".
        folder = self.s.state.scratch / "bare"
        folder.mkdir(parents=True, exist_ok=True)
        for name in ("saver.exe", "bare.scr"):
            with self.subTest(name=name):
                bare = folder / name
                bare.write_bytes(self.s.bin("saver").read_bytes())
                process = self.s.start(bare, [])
                box = self.s.inspect(title="Screen Saver", cls="#32770", timeout=20)
                texts = [c["text"] for c in box["controls"]]
                self.assertIn(NO_PACKAGE, texts)
                self.assertNotIn(READ_FAILURE, texts)
                self.s.key("Return")
                self.assertEqual(process.wait(timeout=15), 0)

    def test_coupled_controls(self):
        saver = make_saver(self.s, Title=TITLE)
        process, window = self.open_box(saver, "/c")
        self.select_tab(window, 1)
        self.click("rbSizeNone")
        wait_for(lambda: control(self.s.inspect(title=TITLE), "gbPosition")["enabled"], what="position group on")
        self.click("rbPosRandom")
        self.click("rbSizeResize")
        window = wait_for(lambda: (w := self.s.inspect(title=TITLE)) and not control(w, "rbPosRandom")["enabled"]
                          and w, what="position group off")
        self.assertEqual(control(window, "rbPosRandom")["checked"], 1)  # kept, only disabled

        self.select_tab(window, 4)
        behavior = self.s.inspect(title=TITLE)
        self.assertTrue(control(behavior, "cbExitKeyboard")["visible"])  # the Behavior page is showing...
        self.assertFalse(control(behavior, "gbDualMonitor")["visible"])  # ...without the group: one monitor
        for name in ("cbExitMouseMove", "cbExitMouseButton", "cbExitKeyboard"):
            self.click(name)
        wait_for(lambda: self.checked("cbExitKeyboard") == 1, what="the last exit condition to stay checked")
        self.assertEqual([self.checked(n) for n in ("cbExitMouseMove", "cbExitMouseButton", "cbExitEscape")],
                         [0, 0, 0])
        self.s.key("Escape")  # closes and saves like the Close button
        self.assertEqual(process.wait(timeout=15), 0)
        stored = self.stored()
        self.assertEqual((stored["Stretch"][1], stored["ExitKeyboard"][1], stored["ExitMouseMove"][1]), (0, 1, 0))

    def test_hidden_tabs_banner_and_website(self):
        banner = self.s.state.scratch / "banner.bmp"
        banner.write_bytes(bmp_bytes(100, 40, lambda x, y: (255, 0, 0)))
        # A banner link that names a program instead of a web address.
        not_web = self.s.windows_path(self.s.bin("saverhost"))
        saver = make_saver(self.s, Title=TITLE, HideSoundTab=1, HideEffectsTab=1, ConfigBanner=banner,
                           Website="http://example.com/", Mute=0, BannerLink=not_web)
        self.s.reg_write(KEY, "Mute", "REG_DWORD", 1)
        process, window = self.open_box(saver, "/c")
        self.assertEqual(window["client"]["height"], 381)
        self.assertEqual(control(window, "PageControl")["items"], ["General", "Position", "Behavior"])
        self.assertTrue(control(window, "BannerPlaceHolderPanel")["visible"])
        self.assertEqual(rect_of(control(window, "btnClose")), (418, 263 + 69, 83, 25))
        self.assertTrue(control(window, "btnWebsite")["visible"])
        picture = control(window, "imgBanner")
        centre = self.s.grab(picture["screen"]).crop(184, 10, 284, 50)
        self.assertGreater(centre.fraction((255, 0, 0)), 0.95)
        self.s.click_control(picture)
        time.sleep(3)
        self.assertNotIn("Preview Host", [w["title"] for w in self.s.windows()])  # never started
        self.close_box(process, window)
        self.assertEqual(self.stored()["Mute"][1], 1)  # the hidden tab's value, saved unchanged

    def test_banner_pictures_by_format(self):
        cases = {
            "png": (png_bytes(60, 30, (0, 160, 0, 255)), (0, 160, 0)),
            "not a picture": (b"plain text, not a picture" * 4, None),
        }
        for name, (data, colour) in cases.items():
            with self.subTest(banner=name):
                banner = self.s.state.scratch / "banner.bin"
                banner.write_bytes(data)
                process, window = self.open_box(make_saver(self.s, Title=TITLE, ConfigBanner=banner), "/c")
                self.assertEqual(window["client"]["height"], 381)  # a section, picture or not, shows the strip
                picture = control(window, "imgBanner")["screen"]
                centre = self.s.grab((picture["left"] + 214, picture["top"] + 20, picture["left"] + 254,
                                      picture["top"] + 40))
                if colour:
                    self.assertGreater(centre.fraction(colour), 0.95)
                else:
                    self.assertEqual(len(centre.colours()), 1)  # an empty frame
                self.close_box(process, window)

    def test_translated_captions_keep_their_decorations(self):
        language = self.s.state.scratch / "language.txt"
        language.write_bytes(b"Screen Saver\r\nAbout=Info\r\n&Resize to fit screen=&Passend\r\nGeneral=Allgemein\r\n"
                             b"Edit My Playlist...=Liste...\r\nClose=Schliessen\r\n")
        saver = make_saver(self.s, Title=TITLE, Language=language)
        process, window = self.open_box(saver, "/c")
        self.assertEqual(control(window, "btnAbout")["text"], "Info...")
        self.assertEqual(control(window, "rbSizeResize")["text"], "&Passend *")
        self.assertEqual(control(window, "btnPlaylistEditor")["text"], "Liste...")
        self.assertEqual(control(window, "PageControl")["items"][0], "Allgemein")
        self.assertEqual(control(window, "rbSizeResizeBig")["text"], "Resize &only if too big to fit screen *")

        self.s.click_control(control(window, "btnAbout"))
        about = self.s.inspect(title="Info", timeout=10)
        self.assertEqual((about["client"]["width"], about["client"]["height"]), (354, 211))
        texts = {c["id"]: c["text"] for c in about["controls"]}
        self.assertEqual(texts[IDS["Title"]], TITLE)
        self.assertEqual(texts[IDS["Text"]], "Version 1.0")
        self.assertEqual(texts[IDS["AboutClose"]], "Schliessen")
        self.assertFalse(control(about, "AboutLink")["visible"])
        self.s.key("Return")
        self.assertTrue(self.s.window_gone(title="Info", timeout=10))
        self.s.close_window(title=TITLE)  # the close box saves too
        self.assertEqual(process.wait(timeout=15), 0)
        self.assertEqual(len(self.stored()), 16)

    def test_about_window_shows_the_package_texts(self):
        saver = make_saver(self.s, Title=TITLE, AboutText="Pictures of the sea", Website="http://example.com/")
        process, window = self.open_box(saver, "/c")
        self.s.click_control(control(window, "btnAbout"))
        about = self.s.inspect(title="About", timeout=10)
        self.assertEqual(control(about, "Text")["text"], "Pictures of the sea")
        link = control(about, "AboutLink")
        self.assertEqual((link["text"], link["visible"], link["rect"]["left"], link["rect"]["top"]),
                         ("http://example.com/", True, 64, 136))
        self.assertEqual(rect_of(control(about, "AboutClose")), (264, 176, 82, 25))
        self.s.key("Escape")
        self.assertTrue(self.s.window_gone(title="About", timeout=10))
        self.close_box(process, window)


if __name__ == "__main__":
    main()
