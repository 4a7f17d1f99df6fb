#!/usr/bin/env python3
"""The configuration box's effect preview under Wine: a click on an effect plays it in the
preview frame from one sample picture to the other, alternating; Select All and Select None play
nothing; the two list positions that share the name "Quarter Clock To Up Left" play different
effects."""

import time

from harness import WineTestCase, main, wait_for
from saver_fixture import control, make_saver, settings_key
from xgrab import FastGrabber

TITLE = "Preview Test"
EFFECTS_TAB = 2
RECORD_SECONDS = 1.2  # a preview takes 32 frames of at least 10 ms; Wine adds its round trips
QUIET_SECONDS = 0.6


class EffectPreviewTest(WineTestCase):
    def setUp(self):
        self.s.reg_delete_key(settings_key(TITLE))
        self.grabber = FastGrabber(self.s.display)
        self.addCleanup(self.grabber.close)
        self.process = self.s.start(make_saver(self.s, Title=TITLE), ["/c"])
        window = self.s.inspect(title=TITLE, timeout=20)
        tabs = control(window, "PageControl")["screen"]
        self.s.click_at(tabs["left"] + 8 + 76 * EFFECTS_TAB + 38, tabs["top"] + 12)
        self.window = wait_for(lambda: (w := self.s.inspect(title=TITLE))
                               and control(w, "PageControl")["selected"] == EFFECTS_TAB and w,
                               what="the Effects tab")
        self.area = control(self.window, "ImgPreviewTrans")["screen"]

    def tearDown(self):
        self.s.click_control(control(self.s.inspect(title=TITLE), "btnClose"))
        self.assertEqual(self.process.wait(timeout=15), 0)

    def shot(self):
        return self.grabber.grab(self.area).data

    def record(self, action):
        """Runs `action` and returns (picture before, pictures grabbed after it, picture at the end)."""
        before = self.shot()
        action()
        shots = [data for _, data in self.grabber.record(self.area, RECORD_SECONDS)]
        return before, shots, self.settled()

    def settled(self):
        """The preview area once it has not changed for QUIET_SECONDS."""
        last, since = self.shot(), time.monotonic()
        deadline = since + 20
        while time.monotonic() - since < QUIET_SECONDS:
            self.assertLess(time.monotonic(), deadline, "the preview never came to rest")
            time.sleep(0.02)
            now = self.shot()
            if now != last:
                last, since = now, time.monotonic()
        return last

    def click_item(self, index):
        """Clicks a list item in the first visible rows (the list is scrolled to the top)."""
        items = control(self.window, "lbEffects")["screen"]
        row = 17  # Tahoma 8 rows are 16 to 19 pixels high: the middle of the first two rows is safe
        self.s.click_at(items["left"] + 60, int(items["top"] + 2 + row * (index + 0.5)))

    def test_a_click_plays_the_effect_from_one_sample_to_the_other_alternating(self):
        second_sample = self.settled()
        first_before, first_shots, first_sample = self.record(lambda: self.click_item(0))
        self.assertEqual(first_before, second_sample)
        self.assertNotEqual(first_sample, second_sample, "the first preview must end on the other sample")
        between = {data for data in first_shots if data not in (first_sample, second_sample)}
        self.assertGreaterEqual(len(between), 2, "the preview should animate through several frames")

        _, second_shots, end = self.record(lambda: self.click_item(1))
        self.assertEqual(end, second_sample, "the second preview goes back to the second sample")
        self.assertTrue(any(data not in (first_sample, second_sample) for data in second_shots))

    def test_select_all_and_select_none_play_nothing(self):
        shown = self.settled()
        for button in ("btnSelectAll", "btnSelectNone"):
            with self.subTest(button=button):
                _, shots, end = self.record(lambda: self.s.click_control(control(self.window, button)))
                self.assertTrue(all(data == shown for data in shots + [end]))
        items = control(self.s.inspect(title=TITLE), "lbEffects")["items"]
        self.assertFalse(any(item["checked"] for item in items))

    def revealed_masks(self, before, shots, end):
        """For each frame between the pictures: the set of pixels that already show the end picture."""
        pixels = range(0, len(end), 3)
        changing = [i for i in pixels if before[i:i + 3] != end[i:i + 3]]
        masks = []
        for data in shots:
            if data in (before, end):
                continue
            masks.append(frozenset(i for i in changing if data[i:i + 3] == end[i:i + 3]))
        return masks

    def test_positions_89_and_90_play_different_effects(self):
        for number in (89, 90):
            has = self.s.run(self.s.bin("transplay"), ["--has-effect", number]).stdout.strip()
            if has != "1":
                self.skipTest(f"effect {number} is not in this build's catalogue")
        self.click_item(0)
        self.settled()
        self.s.xdotool("key", "--delay", "15", *["Down"] * 88)  # position 89
        self.settled()
        # Previews alternate their direction, so compare the two effects going the same way:
        # 90 first, then 89 after two previews in between.
        previews = {}
        for key, position in (("Down", 90), ("Up", 89), ("Up", 88), ("Down", 89)):
            previews[position] = self.record(lambda: self.s.key(key))
            selected = control(self.s.inspect(title=TITLE), "lbEffects")["selected"]
            self.assertEqual(selected, [position - 1])
        masks = {position: self.revealed_masks(*previews[position]) for position in (89, 90)}
        for position, found in masks.items():
            self.assertTrue(found, f"the effect at position {position} showed no frame between the pictures")
        # The same effect reveals along one growing shape, so its frames nest; two different
        # effects reveal regions where neither contains the other.
        margin = 20
        crossing = any(len(a - b) >= margin and len(b - a) >= margin for a in masks[89] for b in masks[90])
        self.assertTrue(crossing, "positions 89 and 90 revealed the picture the same way")


if __name__ == "__main__":
    main()
